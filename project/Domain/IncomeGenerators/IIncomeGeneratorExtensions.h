#pragma once
#include <memory>

#include "common/BigNumbers/BigDouble.h"
#include "platform/rx/Observable.h"
#include "project/Domain/IncomeGenerators/IIncomeGenerator.h"

namespace Qor::Falvenor::IncomeGenerators {

// Rates of an income generator as streams; each keeps the generator alive while subscribed and
// delivers its current value at subscription.
struct IIncomeGeneratorExtensions final {
    IIncomeGeneratorExtensions() = delete;

    // The latest income per tick times the latest ticks per second, recomputed when either
    // changes.
    static Platform::Rx::Observable<BigDouble> GetIncomeGeneratedPerSecond(
        std::shared_ptr<IIncomeGenerator> incomeGenerator);
    // That value times 60.
    static Platform::Rx::Observable<BigDouble> GetIncomeGeneratedPerMinute(
        std::shared_ptr<IIncomeGenerator> incomeGenerator);
    // The seconds between payouts: 1 / ticks per second, and 0 (not infinite) while the rate is 0.
    static Platform::Rx::Observable<float> GetTimeBetweenIncomeTicks(
        std::shared_ptr<IIncomeGenerator> incomeGenerator);
};

}  // namespace Qor::Falvenor::IncomeGenerators
