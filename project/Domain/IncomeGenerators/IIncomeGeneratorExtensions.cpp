/*
 * Derives per-second, per-minute and interval streams from a generator's two observable values,
 * the amount of a payout and the payout rate. The per-minute stream builds on the per-second one.
 */
#include "project/Domain/IncomeGenerators/IIncomeGeneratorExtensions.h"

#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/rx/Operators.h"

namespace Qor::Falvenor::IncomeGenerators {

namespace {

using Amount = Platform::Rx::IReadOnlyReactiveProperty<BigDouble>;

// The returned pointer shares ownership of the generator but points at its property, so holding
// the property keeps the generator alive. A null generator throws at the call, before anyone
// subscribes.
std::shared_ptr<Amount> IncomeOf(const std::shared_ptr<IIncomeGenerator>& generator) {
    if (!generator) throw Platform::ArgumentNullException("incomeGenerator");
    return std::shared_ptr<Amount>(generator, &generator->IncomePerTick());
}
std::shared_ptr<Amount> RateOf(const std::shared_ptr<IIncomeGenerator>& generator) {
    if (!generator) throw Platform::ArgumentNullException("incomeGenerator");
    return std::shared_ptr<Amount>(generator, &generator->IncomeTicksPerSecond());
}

}  // namespace

Platform::Rx::Observable<BigDouble> IIncomeGeneratorExtensions::GetIncomeGeneratedPerSecond(
    std::shared_ptr<IIncomeGenerator> incomeGenerator) {
    // Values arrive in argument order, income first: 5 per tick at 2 ticks per second gives 10.
    return Platform::Rx::Select(
        Platform::Rx::CombineLatest(IncomeOf(incomeGenerator), RateOf(incomeGenerator)),
        [](const std::vector<BigDouble>& values) { return values[0] * values[1]; });
}

Platform::Rx::Observable<BigDouble> IIncomeGeneratorExtensions::GetIncomeGeneratedPerMinute(
    std::shared_ptr<IIncomeGenerator> incomeGenerator) {
    return Platform::Rx::Select(GetIncomeGeneratedPerSecond(std::move(incomeGenerator)),
                                [](const BigDouble& perSecond) { return perSecond * 60.0; });
}

Platform::Rx::Observable<float> IIncomeGeneratorExtensions::GetTimeBetweenIncomeTicks(
    std::shared_ptr<IIncomeGenerator> incomeGenerator) {
    return Platform::Rx::Select(RateOf(incomeGenerator), [](const BigDouble& rate) {
        // Tested first to avoid dividing by zero; a rate of 4 gives 0.25 s.
        if (rate == BigDouble::Zero) return 0.0f;
        return static_cast<float>((BigDouble(1.0) / rate).ToDouble());
    });
}

}  // namespace Qor::Falvenor::IncomeGenerators
