#pragma once
#include <memory>
#include <string>

#include "common/BigNumbers/BigDouble.h"
#include "common/Inventory/IInventory.h"
#include "common/ProcessingPipelines/IProcessingPipeline.h"
#include "common/Ticks/ITickable.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "project/Domain/IncomeGenerators/IIncomeGenerator.h"

namespace Qor::Falvenor::IncomeGenerators {

// An income generator over two pipelines: IncomePerTick is the income pipeline's result for 0,
// IncomeTicksPerSecond the frequency pipeline's, each computed at construction and again at every
// update of its pipeline. The level upgrade is only kept for the upgrade screen.
//
// Tick(delta), each frame: while the rate is 0 (or below) nothing accumulates; otherwise delta
// seconds are added to TimeSinceLastIncomeTick, and once that reaches the payout interval
// (1 / rate, as a 32-bit float) the interval is taken off it, IncomePerTick of "soft-currency" is
// added to the inventory (no faucet text) and published on OnIncomeTick. At most one payout per
// tick: time beyond one interval pays out on the following ticks.
class IncomeGenerator final : public IIncomeGenerator, public Ticks::ITickable {
public:
    using Pipeline = ProcessingPipelines::IProcessingPipeline<BigDouble>;

    // Null pipelines or inventory: ArgumentNullException.
    IncomeGenerator(std::string id, std::shared_ptr<LevelUpgrades::ILevelUpgrade> levelUpgrade,
                    std::shared_ptr<Pipeline> incomePipeline,
                    std::shared_ptr<Pipeline> incomeFrequencyPipeline,
                    std::shared_ptr<Items::IInventory> inventory);
    ~IncomeGenerator() override;

    const std::string& Id() const override { return id; }
    const std::shared_ptr<LevelUpgrades::ILevelUpgrade>& LevelUpgrade() const override {
        return levelUpgrade;
    }
    Platform::TimeSpan TimeSinceLastIncomeTick() const override { return timeSinceLastIncomeTick; }
    Platform::Rx::Observable<BigDouble> OnIncomeTick() override;
    Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& IncomePerTick() override {
        return incomePerTick;
    }
    Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& IncomeTicksPerSecond() override {
        return incomeTicksPerSecond;
    }

    void Tick(float deltaTimeInSeconds) override;

private:
    std::shared_ptr<Items::IInventory> inventory;
    std::string id;
    std::shared_ptr<LevelUpgrades::ILevelUpgrade> levelUpgrade;
    Platform::TimeSpan timeSinceLastIncomeTick;
    Platform::Rx::Subject<BigDouble> onIncomeTick;
    Platform::Rx::ReactiveProperty<BigDouble> incomePerTick;
    Platform::Rx::ReactiveProperty<BigDouble> incomeTicksPerSecond;
    std::shared_ptr<Pipeline> incomePipeline;
    std::shared_ptr<Pipeline> incomeFrequencyPipeline;
    Platform::Rx::CompositeDisposable pipelineUpdates;
};

}  // namespace Qor::Falvenor::IncomeGenerators
