#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "common/Ads/IRewardedAdProvider.h"
#include "common/Initalizables/IInitializable.h"
#include "platform/kits/Ads/AdMediationKit.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/CancellationSource.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/MainThreadDispatcher.h"

namespace Qor::Platform::Engine {
class IFrameSource;
}
namespace Qor::Platform::Kits::CrashReporting {
class ICrashReporter;
}

namespace Qor::AdMediationAdapters {

// The rewarded-advertisement provider over the mediation kit. It turns the kit's callbacks, which
// may come on any thread and in either order, into one show result per show, and reloads failed
// loads with a growing pause.
//
// Every callback is first moved to the main thread (through the dispatcher, so it is handled at
// the start of a later frame). Then, for ad unit U:
//   - load failed: the unit's failure count n rises by 1; from the third failure of a series on,
//     the error "Ad U failed to load for n attempts! <code>, <message>, <failure info>" is
//     logged; after 2^min(6, n) seconds of game time the unit is loaded again. Only a fresh
//     LoadRewardedAd starts the count at 0 again.
//   - loaded: U's display failure is forgotten.
//   - reward received: the pending show of U will give Success (the only way to Success).
//   - hidden: one frame later (a reward that comes just after still counts) the pending show of U
//     ends with its result; after a display failure of U it ends with Failure, if still pending.
//   - display failed: the pending show of U ends with Failure, the crash reporter's log gets
//     "Ad U failed to display: <code>, <message>", and U remembers the failure until it loads.
//   - revenue paid: RevenuePaidData(network, U, "USD", revenue) on OnRevenuePaid.
// A show: watching is true; the kit is asked to show; when it ends, its duration (device clock)
// and its placement are reported, watching is false and the result given. A second show of a unit
// whose show is still pending fails at once (ArgumentException "An item with the same key has
// already been added. Key: U"). Callbacks for a unit with no pending show change nothing.
//
// Initialize registers the eight handlers; Dispose removes them and stops the reload pauses.
// Make it with std::make_shared (posted work holds it weakly). Main thread only.
class MediationAdProvider final : public Ads::IRewardedAdProvider,
                                  public IInitializable,
                                  public Platform::Rx::IDisposable,
                                  public std::enable_shared_from_this<MediationAdProvider> {
public:
    static constexpr std::int32_t MaxLoadRetryCount = 3;
    static constexpr const char* RevenueCurrency = "USD";

    // Null arguments: ArgumentNullException.
    MediationAdProvider(
        std::shared_ptr<Platform::Kits::Ads::AdMediationKit> kit,
        std::shared_ptr<Platform::Kits::CrashReporting::ICrashReporter> crashReporter,
        std::shared_ptr<Platform::Tasks::MainThreadDispatcher> mainThread,
        std::shared_ptr<Platform::Engine::IFrameSource> clock);
    ~MediationAdProvider() override;

    bool IsRewardedAdReady(const std::string& adId) override;
    void LoadRewardedAd(const std::string& adId) override;
    Platform::Tasks::Task<Ads::IRewardedAd::ShowResult> ShowRewardedAd(
        const std::string& adId, const std::string& placement) override;
    Platform::Rx::Observable<Ads::RevenuePaidData> OnRevenuePaid() override {
        return onRevenuePaid;
    }
    Platform::Rx::Observable<std::string> OnAdShown() override { return onAdShown; }
    Platform::Rx::Observable<Platform::TimeSpan> OnAdShownDuration() override {
        return onAdShownDuration;
    }
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> IsWatchingAd() override {
        return isWatchingAd;
    }

    void Initialize() override;
    void Dispose() override;

    // The consecutive load failures of an ad unit (0 when none).
    std::int32_t LoadRetryCount(const std::string& adId) const;

private:
    using Kit = Platform::Kits::Ads::AdMediationKit;
    using HandlerId = std::uint64_t;

    // Runs `work` on the main thread at the next frame, while the provider lives.
    void OnMainThread(std::function<void(MediationAdProvider&)> work);
    void OnLoadFailed(const std::string& adId, const Platform::Kits::Ads::ErrorInfo& error);
    void OnHidden(const std::string& adId);
    void OnDisplayFailed(const std::string& adId, const Platform::Kits::Ads::ErrorInfo& error);
    void Complete(const std::string& adId, Ads::IRewardedAd::ShowResult result);
    static Platform::Tasks::Task<void> ReloadAfter(std::weak_ptr<MediationAdProvider> weak,
                                                   std::string adId, double seconds,
                                                   Platform::Tasks::CancellationToken token);
    static Platform::Tasks::Task<void> CompleteNextFrame(std::weak_ptr<MediationAdProvider> weak,
                                                         std::string adId,
                                                         Platform::Tasks::CancellationToken token);
    static Platform::Tasks::Task<Ads::IRewardedAd::ShowResult> AwaitShow(
        std::weak_ptr<MediationAdProvider> weak, std::string adId, std::string placement,
        Platform::Tasks::Task<Ads::IRewardedAd::ShowResult> pending, double startedAt);

    std::shared_ptr<Kit> kit;
    std::shared_ptr<Platform::Kits::CrashReporting::ICrashReporter> crashReporter;
    std::shared_ptr<Platform::Tasks::MainThreadDispatcher> mainThread;
    std::shared_ptr<Platform::Engine::IFrameSource> clock;

    std::map<std::string, Platform::Tasks::CompletionSource<Ads::IRewardedAd::ShowResult>>
        watchTaskCompletionSource;
    std::map<std::string, Ads::IRewardedAd::ShowResult> watchResults;
    std::map<std::string, std::int32_t> loadRetryCount;
    // Per ad unit: its last show failed to display and it has not loaded since.
    std::map<std::string, bool> lastAdFailedToDisplay;
    Platform::Rx::Subject<Ads::RevenuePaidData> onRevenuePaid;
    Platform::Rx::Subject<std::string> onAdShown;
    Platform::Rx::Subject<Platform::TimeSpan> onAdShownDuration;
    std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> isWatchingAd =
        std::make_shared<Platform::Rx::ReactiveProperty<bool>>(false);
    Platform::Tasks::CancellationSource lifetime;
    bool handlersRegistered = false;
    HandlerId loaded = 0, loadFailed = 0, displayed = 0, clicked = 0, revenuePaid = 0, hidden = 0,
              displayFailed = 0, rewardReceived = 0;
};

}  // namespace Qor::AdMediationAdapters
