#pragma once
#include <memory>
#include <optional>

#include "common/Initalizables/IInitializable.h"
#include "common/Shop/IPurchaseOptionRequirement.h"
#include "common/TimeProvider/ITimeProvider.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/CancellationSource.h"

namespace Qor::Shop {

// Usable once per local calendar day: unfulfilled from a use until the next local midnight.
// Initialize and each use evaluate: IsFulfilled false; the running wait cancelled; fulfilled at
// once when the last use is not dated today, else after a wait of the time until midnight in
// scaled frame time (a paused game therefore flips later than the wall clock). Dispose cancels the
// wait for good.
class DailyPurchaseOptionRequirement final : public IPurchaseOptionRequirement,
                                             public IInitializable,
                                             public Platform::Rx::IDisposable {
public:
    // A null time provider is an ArgumentNullException "timeProvider".
    DailyPurchaseOptionRequirement(std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
                                   Platform::DateTimeOffset lastPurchasedTimestamp);
    ~DailyPurchaseOptionRequirement() override;

    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsFulfilled() override { return *isFulfilled; }
    Platform::Rx::IReadOnlyReactiveProperty<Platform::DateTimeOffset>& LastPurchasedTimestamp() {
        return lastPurchasedTimestamp;
    }
    void OnPurchaseOptionUsed() override;
    void Initialize() override;
    void Dispose() override;

private:
    void Evaluate();

    std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> isFulfilled;
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider;
    Platform::Rx::ReactiveProperty<Platform::DateTimeOffset> lastPurchasedTimestamp;
    std::optional<Platform::Tasks::CancellationSource> cancellationTokenSource;
};

}  // namespace Qor::Shop
