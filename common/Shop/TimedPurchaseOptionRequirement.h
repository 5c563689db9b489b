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

// Usable again a fixed number of minutes after each use. Initialize and each use evaluate:
// IsFulfilled false; the running wait cancelled; fulfilled at once when now has reached the next
// available time (equal counts as reached), else after a wait of the remaining time in scaled
// frame time. A use sets the next available time to now plus the cooldown. Dispose cancels the
// wait for good.
class TimedPurchaseOptionRequirement final : public IPurchaseOptionRequirement,
                                             public IInitializable,
                                             public Platform::Rx::IDisposable {
public:
    // A null time provider is an ArgumentNullException "timeProvider".
    TimedPurchaseOptionRequirement(std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
                                   float timeUntilAvailableMinutes,
                                   Platform::DateTimeOffset nextAvailableTimestamp);
    ~TimedPurchaseOptionRequirement() override;

    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsFulfilled() override { return *isFulfilled; }
    Platform::Rx::IReadOnlyReactiveProperty<Platform::DateTimeOffset>& NextAvailableTimestamp() {
        return nextAvailableTimestamp;
    }
    void OnPurchaseOptionUsed() override;
    void Initialize() override;
    void Dispose() override;

private:
    void Evaluate();

    std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> isFulfilled;
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider;
    Platform::Rx::ReactiveProperty<Platform::DateTimeOffset> nextAvailableTimestamp;
    float timeUntilAvailableMinutes;
    std::optional<Platform::Tasks::CancellationSource> cancellationTokenSource;
};

}  // namespace Qor::Shop
