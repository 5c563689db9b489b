/*
 * Decides when quests start over by comparing calendar day numbers rather than elapsed hours. The
 * constructor only stores its inputs; Initialize makes three subscriptions that drive the resets
 * until Dispose or the destructor clears them. The two last-reset dates are the shared state: the
 * frame tests and a pass restart set them, and the time-until methods count from them.
 */
#include "common/BattlePass/BattlePassQuestResetHandler.h"

#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::BattlePass {

namespace {

using Platform::DateTimeOffset;
using Platform::TimeSpan;

// The number of the calendar day of `date` in its own offset.
std::int64_t DayNumber(const DateTimeOffset& date) { return date.Ticks() / TimeSpan::TicksPerDay; }

// Midnight can pass before the next frame's test moves the date, which would otherwise give a
// negative wait.
TimeSpan NotNegative(TimeSpan span) { return span < TimeSpan::Zero ? TimeSpan::Zero : span; }

}  // namespace

BattlePassQuestResetHandler::BattlePassQuestResetHandler(
    DateTimeOffset lastDailyQuestReset, DateTimeOffset lastWeeklyQuestReset,
    std::vector<std::shared_ptr<IBattlePassQuestController>> quests,
    std::shared_ptr<IBattlePassController> battlePassController,
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
    std::shared_ptr<BattlePassObservable> activeBattlePassController,
    std::shared_ptr<BattlePassQuestResetHandlerReactiveAsset> activeQuestResetHandler,
    std::shared_ptr<Platform::Rx::IFrameTickSource> frameTicks)
    : lastDailyQuestReset(lastDailyQuestReset),
      lastWeeklyQuestReset(lastWeeklyQuestReset),
      quests(std::move(quests)),
      battlePassController(
          Platform::NotNull(std::move(battlePassController), "battlePassController")),
      activeBattlePassController(
          Platform::NotNull(std::move(activeBattlePassController), "activeBattlePassController")),
      activeQuestResetHandler(
          Platform::NotNull(std::move(activeQuestResetHandler), "activeQuestResetHandler")),
      timeProvider(Platform::NotNull(std::move(timeProvider), "timeProvider")),
      frameTicks(Platform::NotNull(std::move(frameTicks), "frameTicks")) {}

// The subscribed lambdas hold a raw this, so the subscriptions must end before the members they
// use are destroyed.
BattlePassQuestResetHandler::~BattlePassQuestResetHandler() { disposables.Clear(); }

void BattlePassQuestResetHandler::Initialize() {
    disposables.Add(frameTicks->EveryFrame().Subscribe([this](const Platform::Rx::FrameTick&) {
        TestDailyReset();
        TestWeeklyReset();
    }));
    disposables.Add(battlePassController->OnReset().Subscribe(
        [this](const Platform::Rx::Unit&) { OnBattlePassRestarted(); }));
    disposables.Add(activeBattlePassController->Subscribe(
        [this](const std::shared_ptr<IBattlePassController>& active) {
            // Passes are compared by pointer; when another one becomes active, the holder is left
            // as it is.
            if (active == battlePassController)
                activeQuestResetHandler->SetValue(shared_from_this());
        }));
}

void BattlePassQuestResetHandler::Dispose() { disposables.Clear(); }

void BattlePassQuestResetHandler::TestDailyReset() {
    const DateTimeOffset now = timeProvider->GetNow();
    // After a reset on day 100 at 23:50, the next is due on day 101 at 00:00, ten minutes later.
    if (DayNumber(lastDailyQuestReset.Value()) >= DayNumber(now)) return;
    // The date moves first, so quests and listeners see the new one; jumping to now turns several
    // missed days into one reset.
    lastDailyQuestReset.Set(now);
    ResetQuests(BattlePassQuestConfig::ResetMode::Daily);
    onDailyQuestReset.OnNext(Platform::Rx::Unit{});
}

void BattlePassQuestResetHandler::TestWeeklyReset() {
    const DateTimeOffset now = timeProvider->GetNow();
    // With a last reset on day 100, day 106 still returns (106 >= 106) and day 107 resets.
    if (DayNumber(lastWeeklyQuestReset.Value()) + 6 >= DayNumber(now)) return;
    lastWeeklyQuestReset.Set(now);
    ResetQuests(BattlePassQuestConfig::ResetMode::Weekly);
    onWeeklyQuestReset.OnNext(Platform::Rx::Unit{});
}

void BattlePassQuestResetHandler::OnBattlePassRestarted() {
    // With both dates at now, the frame tests count their days from the restart.
    lastDailyQuestReset.Set(timeProvider->GetNow());
    lastWeeklyQuestReset.Set(timeProvider->GetNow());
    ResetQuests(BattlePassQuestConfig::ResetMode::BattlePass);
    onDailyQuestReset.OnNext(Platform::Rx::Unit{});
    onWeeklyQuestReset.OnNext(Platform::Rx::Unit{});
}

void BattlePassQuestResetHandler::ResetQuests(BattlePassQuestConfig::ResetMode mode) {
    for (const auto& quest : quests)
        if (quest->Config()->Reset == mode) quest->Reset();
}

TimeSpan BattlePassQuestResetHandler::GetTimeUntilNextDailyQuestReset() const {
    const DateTimeOffset next = DateTimeOffset::NextLocalMidnight(lastDailyQuestReset.Value());
    return NotNegative(next - timeProvider->GetNow());
}

TimeSpan BattlePassQuestResetHandler::GetTimeUntilNextWeeklyQuestReset() const {
    DateTimeOffset next = DateTimeOffset::NextLocalMidnight(lastWeeklyQuestReset.Value());
    // For a reset on day 100 the call above gives day 101 and these six reach 107, matching
    // TestWeeklyReset. Stepping by midnights stays right when a local day lasts 23 or 25 hours.
    for (int day = 1; day < 7; ++day) next = DateTimeOffset::NextLocalMidnight(next);
    return NotNegative(next - timeProvider->GetNow());
}

}  // namespace Qor::BattlePass
