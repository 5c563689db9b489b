#pragma once
#include <cstdint>
#include <memory>

#include "common/Ads/IRewardedAd.h"
#include "common/BigNumbers/BigDouble.h"
#include "common/Initalizables/IInitializable.h"
#include "common/Inventory/IInventory.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "common/SessionManagement/ISessionProvider.h"
#include "common/TimeProvider/ITimeProvider.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/engine/IFrameSource.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/SerialDisposable.h"
#include "project/Domain/IdleIncome/IIdleIncomeController.h"
#include "project/Domain/IdleIncome/IdleIncomeConfig.h"

namespace Qor::Falvenor::IdleIncome {

// Pays the time away at the combined income rate, capped at MaxIdleTimeSeconds.
//
// Initialize waits 10 frames (at the frame source's Update ticks), then follows the session
// count, skipping its current value, and runs the check once; every later new session runs it
// again. The check: nothing while the pop-up is open; CurrentIdleTime = now (UTC) minus
// LastClaimedTime; below MinIdleTimeSeconds nothing else happens (the away time keeps growing);
// above MaxIdleTime it is capped; LastClaimedTime becomes now; LastIdleReward = rate x the idle
// seconds; a reward above 0 opens the pop-up (a zero reward opens nothing, the claim time has
// still moved on).
//
// Closing the pop-up (after a claim or a watched doubling) sets LastClaimedTime to now, unloads
// the pop-up and sets LastIdleReward to 0, so the time the pop-up stayed open is not paid later.
//
// Make it with std::make_shared (an advertisement in progress holds it weakly).
class IdleIncomeController final : public IIdleIncomeController,
                                   public IInitializable,
                                   public Platform::Rx::IDisposable,
                                   public std::enable_shared_from_this<IdleIncomeController> {
public:
    static constexpr std::int32_t FramesBeforeFirstCheck = 10;
    static constexpr const char* PopUpNotLoaded = "Idle pop up is not loaded";

    // Null arguments: ArgumentNullException.
    IdleIncomeController(
        std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
        std::shared_ptr<SessionManagement::ISessionProvider> sessionProvider,
        std::shared_ptr<SceneManagement::ISceneLoader> idlePopUpLoader,
        std::shared_ptr<const IdleIncomeConfig> config,
        std::shared_ptr<Items::IInventory> playerInventory,
        Platform::DateTimeOffset lastClaimedTime, std::shared_ptr<Ads::IRewardedAd> doubleIncomeAd,
        std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<BigDouble>> idleIncomePerSecond,
        std::shared_ptr<Platform::Engine::IFrameSource> frames);
    ~IdleIncomeController() override;

    Platform::Rx::IReadOnlyReactiveProperty<Platform::DateTimeOffset>& LastClaimedTime() override {
        return lastClaimedTime;
    }
    BigDouble LastIdleReward() const override { return lastIdleReward; }
    Platform::TimeSpan CurrentIdleTime() const override { return currentIdleTime; }
    Platform::TimeSpan MaxIdleTime() const override;
    void ClaimIdleReward() override;
    Platform::Tasks::Task<bool> WatchDoubleIncomeAd() override;

    void Initialize() override;
    void Dispose() override;

    bool IsPopUpLoaded() const { return isPopUpLoaded.Value(); }

private:
    static Platform::Tasks::Task<bool> WatchAd(std::weak_ptr<IdleIncomeController> weak,
                                               std::shared_ptr<Ads::IRewardedAd> ad);
    void CheckIdleIncome();
    void ClosePopUp();

    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider;
    std::shared_ptr<SessionManagement::ISessionProvider> sessionProvider;
    std::shared_ptr<SceneManagement::ISceneLoader> idlePopUpLoader;
    std::shared_ptr<const IdleIncomeConfig> config;
    std::shared_ptr<Items::IInventory> playerInventory;
    std::shared_ptr<Ads::IRewardedAd> doubleIncomeAd;
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<BigDouble>> idleIncomePerSecond;
    std::shared_ptr<Platform::Engine::IFrameSource> frames;
    Platform::Rx::ReactiveProperty<Platform::DateTimeOffset> lastClaimedTime;
    Platform::Rx::ReactiveProperty<bool> isPopUpLoaded{false};
    BigDouble lastIdleReward;
    Platform::TimeSpan currentIdleTime;
    Platform::Rx::SerialDisposable firstFrames;
    Platform::Rx::CompositeDisposable disposables;
};

}  // namespace Qor::Falvenor::IdleIncome
