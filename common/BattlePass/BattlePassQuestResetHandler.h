#pragma once
#include <memory>
#include <vector>

#include "common/BattlePass/IBattlePassController.h"
#include "common/BattlePass/IBattlePassQuestResetHandler.h"
#include "common/Initalizables/IInitializable.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/TimeProvider/ITimeProvider.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/IFrameTickSource.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"

namespace Qor::BattlePass {

// The holder asset of the reset handler of the active battle pass.
class BattlePassQuestResetHandlerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IBattlePassQuestResetHandler>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

// Resets a battle pass's quests by their reset mode. Make it with std::make_shared. Main thread.
//
// Initialize starts, from the next frame on, a test once a frame (daily first, then weekly);
// a calendar date is the date of a date-time in its own offset, and now is the time provider's
// local now:
//   daily: when the last daily reset's date is before now's date, the date becomes now, every
//     Daily quest is reset in list order and OnDailyQuestReset is raised;
//   weekly: when the last weekly reset's date plus 6 days is before now's date (the seventh day
//     after it or later), the same for Weekly quests and OnWeeklyQuestReset.
// A date in the future (the clock was set back) resets nothing until now passes it. On the
// battle pass's restart both dates become now (read twice), the BattlePass quests are reset and
// both events are raised, daily first. Whenever the active-pass observable holds this handler's
// battle pass, the handler becomes the value of the active-handler holder.
class BattlePassQuestResetHandler final
    : public IBattlePassQuestResetHandler,
      public IInitializable,
      public Platform::Rx::IDisposable,
      public std::enable_shared_from_this<BattlePassQuestResetHandler> {
public:
    using BattlePassObservable =
        Platform::Rx::IReadOnlyReactiveProperty<std::shared_ptr<IBattlePassController>>;

    // ArgumentNullException "battlePassController", "timeProvider", "activeBattlePassController",
    // "activeQuestResetHandler" or "frameTicks" for a missing one.
    BattlePassQuestResetHandler(
        Platform::DateTimeOffset lastDailyQuestReset, Platform::DateTimeOffset lastWeeklyQuestReset,
        std::vector<std::shared_ptr<IBattlePassQuestController>> quests,
        std::shared_ptr<IBattlePassController> battlePassController,
        std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
        std::shared_ptr<BattlePassObservable> activeBattlePassController,
        std::shared_ptr<BattlePassQuestResetHandlerReactiveAsset> activeQuestResetHandler,
        std::shared_ptr<Platform::Rx::IFrameTickSource> frameTicks);
    ~BattlePassQuestResetHandler() override;

    Platform::Rx::IReadOnlyReactiveProperty<Platform::DateTimeOffset>& LastDailyQuestReset()
        override {
        return lastDailyQuestReset;
    }
    Platform::Rx::IReadOnlyReactiveProperty<Platform::DateTimeOffset>& LastWeeklyQuestReset()
        override {
        return lastWeeklyQuestReset;
    }
    Platform::Rx::IObservable<Platform::Rx::Unit>& OnDailyQuestReset() override {
        return onDailyQuestReset;
    }
    Platform::Rx::IObservable<Platform::Rx::Unit>& OnWeeklyQuestReset() override {
        return onWeeklyQuestReset;
    }
    Platform::TimeSpan GetTimeUntilNextDailyQuestReset() const override;
    Platform::TimeSpan GetTimeUntilNextWeeklyQuestReset() const override;

    void Initialize() override;
    void Dispose() override;

private:
    void TestDailyReset();
    void TestWeeklyReset();
    void OnBattlePassRestarted();
    void ResetQuests(BattlePassQuestConfig::ResetMode mode);

    Platform::Rx::ReactiveProperty<Platform::DateTimeOffset> lastDailyQuestReset;
    Platform::Rx::ReactiveProperty<Platform::DateTimeOffset> lastWeeklyQuestReset;
    Platform::Rx::Subject<Platform::Rx::Unit> onDailyQuestReset;
    Platform::Rx::Subject<Platform::Rx::Unit> onWeeklyQuestReset;
    std::vector<std::shared_ptr<IBattlePassQuestController>> quests;
    std::shared_ptr<IBattlePassController> battlePassController;
    std::shared_ptr<BattlePassObservable> activeBattlePassController;
    std::shared_ptr<BattlePassQuestResetHandlerReactiveAsset> activeQuestResetHandler;
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider;
    std::shared_ptr<Platform::Rx::IFrameTickSource> frameTicks;
    Platform::Rx::CompositeDisposable disposables;
};

}  // namespace Qor::BattlePass
