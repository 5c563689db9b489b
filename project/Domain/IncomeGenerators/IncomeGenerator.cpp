/*
 * Pays soft currency at intervals set by a rate. Two pipelines feed two observable properties, the
 * amount and the rate, and Tick reads their current values while it accumulates frame time. Tick
 * pays at most once per call and carries the remainder over.
 */
#include "project/Domain/IncomeGenerators/IncomeGenerator.h"

#include <cmath>
#include <exception>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/rx/Operators.h"
#include "project/Domain/Constants/ItemIds.h"

namespace Qor::Falvenor::IncomeGenerators {

IncomeGenerator::IncomeGenerator(std::string id,
                                 std::shared_ptr<LevelUpgrades::ILevelUpgrade> levelUpgrade,
                                 std::shared_ptr<Pipeline> incomePipeline,
                                 std::shared_ptr<Pipeline> incomeFrequencyPipeline,
                                 std::shared_ptr<Items::IInventory> inventory)
    : inventory(Platform::NotNull(std::move(inventory), "inventory")),
      id(std::move(id)),
      levelUpgrade(std::move(levelUpgrade)),
      incomePipeline(Platform::NotNull(std::move(incomePipeline), "incomePipeline")),
      incomeFrequencyPipeline(
          Platform::NotNull(std::move(incomeFrequencyPipeline), "incomeFrequencyPipeline")) {
    // Both values are computed before subscribing, so the properties hold real results without
    // waiting for an update. The member is named through this because the parameter has been moved
    // from.
    incomePerTick.Set(this->incomePipeline->ProcessValue(BigDouble::Zero));
    incomeTicksPerSecond.Set(this->incomeFrequencyPipeline->ProcessValue(BigDouble::Zero));
    pipelineUpdates.Add(
        this->incomePipeline->OnUpdated().Subscribe([this](const Platform::Rx::Unit&) {
            incomePerTick.Set(this->incomePipeline->ProcessValue(BigDouble::Zero));
        }));
    pipelineUpdates.Add(
        this->incomeFrequencyPipeline->OnUpdated().Subscribe([this](const Platform::Rx::Unit&) {
            incomeTicksPerSecond.Set(this->incomeFrequencyPipeline->ProcessValue(BigDouble::Zero));
        }));
}

IncomeGenerator::~IncomeGenerator() {
    try {
        // The callbacks capture this, and the shared pipelines may outlive the generator, so the
        // subscriptions must end here.
        pipelineUpdates.Dispose();
    } catch (...) {
        Platform::Log::Exception(std::current_exception(), "IncomeGenerator");
    }
}

Platform::Rx::Observable<BigDouble> IncomeGenerator::OnIncomeTick() {
    return Platform::Rx::AsObservable(onIncomeTick);
}

void IncomeGenerator::Tick(float deltaTimeInSeconds) {
    const BigDouble rate = incomeTicksPerSecond.Value();
    // A rate of 0 pays nothing; a negative one (a broken configuration) would pay every frame.
    if (rate <= BigDouble::Zero) return;
    timeSinceLastIncomeTick += Platform::TimeSpan::FromSeconds(deltaTimeInSeconds);
    // Computed from the current rate at each tick, so a changed rate also applies to time already
    // accumulated.
    const auto interval = static_cast<float>((BigDouble(1.0) / rate).ToDouble());
    if (timeSinceLastIncomeTick.TotalSeconds() < interval) return;
    // Subtracting keeps the remainder. At rate 4 the interval is 0.25 s: a tick of 0.6 s pays once
    // and leaves 0.35, enough for another payout on the next tick.
    timeSinceLastIncomeTick -= Platform::TimeSpan::FromSeconds(interval);
    // Read once, so the inventory and the subscribers get the same amount even if the addition
    // leads to a pipeline update.
    const BigDouble amount = incomePerTick.Value();
    inventory->Add(std::string(ItemIds::Currencies::SoftCurrency), amount);
    onIncomeTick.OnNext(amount);
}

}  // namespace Qor::Falvenor::IncomeGenerators
