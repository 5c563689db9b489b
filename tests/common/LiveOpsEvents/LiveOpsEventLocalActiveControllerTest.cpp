/*
 * Drives the controller that switches a live-ops event on and off from a local schedule, using a
 * fake clock and hand-stepped engine frames. A test sets the time, builds the controller with
 * `Make`, calls `EarlyInitialize` and then alternates `SetNow` and `Frame`. The feature writes the
 * calls it receives into a journal together with the value of `IsActive` at that moment, so the
 * tests pin the order of calls and state changes. The parameterized part at the end covers
 * schedules that cannot run.
 */
#include "common/LiveOpsEvents/LiveOpsEventLocalActiveController.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/FeatureUnlockCondition/UnlockedByDefaultFeatureUnlockCondition.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "tests/common/LiveOpsEvents/LiveOpsTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::LiveOpsEvents::Tests {
namespace {

using Platform::TimeSpan;

constexpr std::int64_t Start = 1'700'000'000;  // 2023-11-14T22:13:20Z
constexpr std::int64_t Window = 3600;
constexpr std::int64_t Wait = 600;
// One cycle is a window and the wait after it, 3600 + 600 = 4200 s, so window n opens at Start + n
// * 4200 and closes 3600 s later.
constexpr std::int64_t Cycle = Window + Wait;

// The defaults give window 0 from Start to Start + 3600. `restart` decides whether further windows
// follow it after `wait` seconds.
LiveOpsEventLocalConfig Schedule(bool restart, std::int64_t start = Start,
                                 std::int64_t end = Start + Window, std::int64_t wait = Wait) {
    return {"wheel", start, end, restart, wait};
}

class LocalScheduleTest : public ::testing::Test {
protected:
    // `index` is the saved restart cycle the controller begins with. Nothing is scheduled here:
    // the caller still has to call `EarlyInitialize`, which lets a test look at the controller
    // before its life cycle starts.
    std::shared_ptr<LiveOpsEventLocalActiveController> Make(LiveOpsEventLocalConfig config,
                                                            std::int32_t index = 0) {
        feature = std::make_shared<JournalFeature>(journal);
        controller = std::make_shared<LiveOpsEventLocalActiveController>(
            std::move(config), feature, clock,
            std::make_shared<FeatureUnlockConditions::UnlockedByDefaultFeatureUnlockCondition>(),
            index);
        // Set once `controller` is assigned, because the probe reads that member at the time of
        // each journaled call and would otherwise dereference null.
        feature->probe = [this] {
            return std::string("active=") + (controller->IsActive().Value() ? "true" : "false");
        };
        return controller;
    }
    // Moves the clock without running any update; a change of window that depends on an update
    // shows up after the next `Frame`.
    void SetNow(std::int64_t seconds) { clock->SetFakeNow(Unix(seconds)); }
    // Runs one engine step so that pending updates can look at the clock. The length of the step
    // does not move the schedule, which follows `SetNow`.
    void Frame() { engine.Step(1.0f / 60.0f); }

    Platform::Engine::Engine engine;
    std::shared_ptr<TimeProviders::FakeTimeProvider> clock =
        std::make_shared<TimeProviders::FakeTimeProvider>();
    // Declared before `feature`, which keeps a reference to it: members are destroyed in reverse
    // order, so the vector outlives the fixture's own hold on the feature.
    std::vector<std::string> journal;
    std::shared_ptr<JournalFeature> feature;
    std::shared_ptr<LiveOpsEventLocalActiveController> controller;
};

// No frame is stepped here: a start inside window 0 enables the feature synchronously. The journal
// shows `active=false` because `IsActive` rises after the handler has run. With 10 s of the window
// gone, 3600 - 10 = 3590 s remain.
TEST_F(LocalScheduleTest, InsideTheFirstWindowItIsEnabledBeforeEarlyInitializeReturns) {
    SetNow(Start + 10);
    Make(Schedule(false))->EarlyInitialize();
    EXPECT_EQ(journal, (std::vector<std::string>{"enable active=false"}));
    EXPECT_TRUE(controller->IsActive().Value());
    EXPECT_EQ(controller->GetTimeUntilInActive(), TimeSpan::FromSeconds(Window - 10));
}

// The start second belongs to the window, yet reaching it on the clock is not enough: the journal
// stays empty until a frame runs.
TEST_F(LocalScheduleTest, BeforeTheFirstWindowItWaitsForTheFirstUpdateAtTheStart) {
    SetNow(Start - 5);
    Make(Schedule(false))->EarlyInitialize();
    Frame();
    EXPECT_TRUE(journal.empty());
    SetNow(Start);
    EXPECT_TRUE(journal.empty());
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"enable active=false"}));
    EXPECT_TRUE(controller->IsActive().Value());
}

// The end second no longer belongs to the window, so at Start + 3600 one frame disables the
// feature. `disable active=true` shows that the handler of window 0 runs while `IsActive` is still
// true.
TEST_F(LocalScheduleTest, TheFirstWindowTellsTheFeatureBeforeIsActiveFalls) {
    SetNow(Start);
    Make(Schedule(false))->EarlyInitialize();
    SetNow(Start + Window);
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"enable active=false", "disable active=true"}));
    EXPECT_FALSE(controller->IsActive().Value());
    EXPECT_EQ(controller->GetTimeUntilInActive(), TimeSpan::Zero);
}

// A window missed entirely brings neither an enable nor a disable call, and the time left reads
// zero instead of a negative span.
TEST_F(LocalScheduleTest, AfterTheFirstWindowWithoutRestartsNothingHappens) {
    SetNow(Start + Window + 1);
    Make(Schedule(false))->EarlyInitialize();
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(controller->IsActive().Value());
    EXPECT_EQ(controller->GetTimeUntilInActive(), TimeSpan::Zero);
}

// At Start + 3 * 4200 + 100 = Start + 12700 the windows 0, 1 and 2 are over. Each gives one
// restart call without an enable or disable, which takes the index from 0 to 3. Unlike in window
// 0, enabling then waits for a frame, although the clock is already 100 s into window 3; 3600 -
// 100 = 3500 s remain.
TEST_F(LocalScheduleTest, ThreeElapsedCyclesAreCaughtUpInEarlyInitialize) {
    SetNow(Start + 3 * Cycle + 100);  // inside the fourth window
    Make(Schedule(true))->EarlyInitialize();
    EXPECT_EQ(journal, (std::vector<std::string>{"restart active=false", "restart active=false",
                                                 "restart active=false"}));
    EXPECT_EQ(controller->CurrentRestartCycleIndex().Value(), 3);
    EXPECT_FALSE(controller->IsActive().Value());
    Frame();
    EXPECT_EQ(journal.back(), "enable active=false");
    EXPECT_TRUE(controller->IsActive().Value());
    EXPECT_EQ(controller->CurrentStartTime(), Unix(Start + 3 * Cycle));
    EXPECT_EQ(controller->GetTimeUntilInActive(), TimeSpan::FromSeconds(Window - 100));
}

// Window 0 and the later ones differ in order: the first disable sees `active=true`, the second
// `active=false`. Code in a disable handler therefore cannot rely on `IsActive`. In both cases the
// restart call follows in the same frame, and the index goes up when a window ends, not when the
// next one opens.
TEST_F(LocalScheduleTest, LaterWindowsLetIsActiveFallBeforeTheFeatureIsTold) {
    SetNow(Start);
    Make(Schedule(true))->EarlyInitialize();
    SetNow(Start + Window);
    Frame();  // the first window ends, and the saved index 0 names that same window
    EXPECT_EQ(journal, (std::vector<std::string>{"enable active=false", "disable active=true",
                                                 "restart active=false"}));
    EXPECT_EQ(controller->CurrentRestartCycleIndex().Value(), 1);
    // Between windows the time left runs to the end of the next window.
    EXPECT_EQ(controller->GetTimeUntilInActive(), TimeSpan::FromSeconds(Cycle));
    SetNow(Start + Cycle);
    Frame();
    SetNow(Start + Cycle + Window);
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"enable active=false", "disable active=true",
                                                 "restart active=false", "enable active=false",
                                                 "disable active=false", "restart active=false"}));
    EXPECT_EQ(controller->CurrentRestartCycleIndex().Value(), 2);
}

// The clock stands at Start + 7805, and window 2 opens at Start + 8400. Because the saved index
// already names that window, there is no cycle to catch up on and no restart call, just the enable
// once its start is reached.
TEST_F(LocalScheduleTest, ASavedIndexInTheFutureWaitsForItsWindow) {
    SetNow(Start + Cycle + Window + 5);  // after window 1, before window 2
    Make(Schedule(true), 2)->EarlyInitialize();
    Frame();
    EXPECT_TRUE(journal.empty());
    SetNow(Start + 2 * Cycle);
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"enable active=false"}));
    EXPECT_EQ(controller->CurrentRestartCycleIndex().Value(), 2);
}

// Disposing stops the schedule without winding it down: ten cycles later there is no disable or
// restart call, and `IsActive` keeps the value true it had at that moment.
TEST_F(LocalScheduleTest, DisposeInsideAWindowNeverDisables) {
    SetNow(Start + 1);
    Make(Schedule(true))->EarlyInitialize();
    controller->Dispose();
    SetNow(Start + 10 * Cycle);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"enable active=false"}));
    EXPECT_TRUE(controller->IsActive().Value());
}

// The exception from the enable handler does not leave `EarlyInitialize`; it is logged instead.
// `IsActive` stays false because it would rise after the handler, and five cycles later neither a
// second log entry nor a disable call has appeared.
TEST_F(LocalScheduleTest, AFailingHandlerEndsTheLifeCycleAndIsLogged) {
    class Throwing final : public ILiveOpsEventController {
    public:
        Platform::Rx::IReadOnlyReactiveProperty<bool>& IsNotificationActive() override {
            return flag;
        }
        bool ShowInDefaultEventsUI() const override { return false; }
        const std::string& Title() const override { return title; }
        const Platform::UI::Sprite& Icon() const override { return icon; }
        void OnEventEnable() override { throw Platform::InvalidOperationException("broken"); }
        void OnEventRestarted() override {}
        void OnEventDisable() override { ++disables; }
        void OpenEvent() override {}
        Platform::Rx::ReactiveProperty<bool> flag{false};
        std::string title;
        Platform::UI::Sprite icon;
        int disables = 0;
    };
    // Created ahead of `EarlyInitialize`, since the handler throws during that call.
    Platform::LogCapture log;
    SetNow(Start);
    auto throwing = std::make_shared<Throwing>();
    auto made = std::make_shared<LiveOpsEventLocalActiveController>(
        Schedule(true), throwing, clock,
        std::make_shared<FeatureUnlockConditions::UnlockedByDefaultFeatureUnlockCondition>(), 0);
    made->EarlyInitialize();
    SetNow(Start + 5 * Cycle);
    Frame();
    EXPECT_EQ(log.Messages(Platform::LogLevel::Exception), (std::vector<std::string>{"broken"}));
    EXPECT_FALSE(made->IsActive().Value());
    EXPECT_EQ(throwing->disables, 0);
}

// Works without `EarlyInitialize`, so forwarding does not depend on a running schedule. The title
// ends in a space because the feature was made without a name.
TEST_F(LocalScheduleTest, ForwardsTheFeaturesMembers) {
    Make(Schedule(false));
    EXPECT_EQ(controller->Title(), "title of ");
    EXPECT_TRUE(controller->ShowInDefaultEventsUI());
    // Compares addresses: the controller has to hand out the feature's own property, not a copy
    // that could drift from it.
    EXPECT_EQ(&controller->IsNotificationActive(), &feature->notification);
    EXPECT_TRUE(controller->FeatureUnlockCondition()->IsFeatureUnlocked().Value());
    EXPECT_EQ(controller->FeatureUnlockCondition()->GetLockedFeedbackText(), "");
    controller->OpenEvent();
    EXPECT_EQ(journal, (std::vector<std::string>{"open active=false"}));
    EXPECT_EQ(controller->GetTimeUntilInActive(), TimeSpan::Zero);
}

TEST_F(LocalScheduleTest, RefusesMissingParts) {
    auto condition =
        std::make_shared<FeatureUnlockConditions::UnlockedByDefaultFeatureUnlockCondition>();
    auto made = std::make_shared<JournalFeature>(journal);
    // Runs a constructor call and returns the parameter name its null check reports. The fallback
    // text makes a constructor that accepts null fail the comparison, while another type of
    // exception escapes and fails the test.
    auto paramOf = [](auto&& make) -> std::string {
        try {
            make();
        } catch (const Platform::ArgumentNullException& error) {
            return error.ParamName();
        }
        return "nothing thrown";
    };
    EXPECT_EQ(paramOf([&] {
                  LiveOpsEventLocalActiveController(Schedule(false), nullptr, clock, condition, 0);
              }),
              "eventController");
    EXPECT_EQ(paramOf([&] {
                  LiveOpsEventLocalActiveController(Schedule(false), made, nullptr, condition, 0);
              }),
              "timeProvider");
    EXPECT_EQ(paramOf([&] {
                  LiveOpsEventLocalActiveController(Schedule(false), made, clock, nullptr, 0);
              }),
              "featureUnlockCondition");
}

// Schedules that cannot run stay inactive, with one error line, and never call the feature.
struct UnrunnableCase {
    // Becomes the suffix of the test's name, so it must be unique and hold just letters, digits or
    // underscores.
    const char* name;
    LiveOpsEventLocalConfig config;
    std::int32_t index;
    std::int64_t now;
    const char* error;
    // The journal expected at the end. It is empty except where a schedule runs for a while before
    // it finds no further window.
    std::vector<std::string> calls;
};

// Takes the parameter through `WithParamInterface` because `LocalScheduleTest` already derives
// from `Test`; `TestWithParam` would add a second `Test` base.
class UnrunnableScheduleTest : public LocalScheduleTest,
                               public ::testing::WithParamInterface<UnrunnableCase> {};

TEST_P(UnrunnableScheduleTest, StaysInactiveWithAnError) {
    const UnrunnableCase& c = GetParam();
    Platform::LogCapture log;
    SetNow(c.now);
    Make(c.config, c.index)->EarlyInitialize();
    for (int i = 0; i < 3; ++i) Frame();
    // Comparing the whole list means the error must appear once, not again on each of the three
    // frames.
    EXPECT_EQ(log.Messages(Platform::LogLevel::Error), (std::vector<std::string>{c.error}));
    EXPECT_TRUE(log.Messages(Platform::LogLevel::Exception).empty());
    EXPECT_EQ(journal, c.calls);
    EXPECT_FALSE(controller->IsActive().Value());
}

// As a Unix time this is 9999-12-31T23:59:59Z, the upper end of the date range in these cases.
constexpr std::int64_t MaxSeconds = 253'402'300'799;

// The cycle lengths come from window plus wait: 0 + 0 = 0 and 10 - 20 = -10 are refused, and 1
// plus the largest 64-bit value does not fit. Index 2000000000 times 4200 s lies far beyond the
// last date. In the last case the cycle is 40 s: window 0 is over, one restart leads to cycle 1,
// which ends at MaxSeconds - 20 and is over too, and cycle 2 would end at MaxSeconds + 20, past
// the range.
INSTANTIATE_TEST_SUITE_P(
    Schedules, UnrunnableScheduleTest,
    ::testing::Values(
        UnrunnableCase{"ZeroCycle",
                       Schedule(true, Start, Start, 0),
                       0,
                       Start + 10,
                       "The live-ops event 'wheel' stays inactive: its restart cycle of 0 s is "
                       "not above zero",
                       {}},
        UnrunnableCase{"NegativeCycle",
                       Schedule(true, Start, Start + 10, -20),
                       0,
                       Start + 5,
                       "The live-ops event 'wheel' stays inactive: its restart cycle of -10 s "
                       "is not above zero",
                       {}},
        UnrunnableCase{"EndBeforeStart",
                       Schedule(false, Start, Start - 1),
                       0,
                       Start - 10,
                       "The live-ops event 'wheel' stays inactive: its end (1699999999) is "
                       "before its start (1700000000)",
                       {}},
        UnrunnableCase{"TimestampOutOfRange",
                       Schedule(false, Start, std::numeric_limits<std::int64_t>::max()),
                       0,
                       Start,
                       "The live-ops event 'wheel' stays inactive: a timestamp is outside the "
                       "date range (start 1700000000, end 9223372036854775807)",
                       {}},
        UnrunnableCase{"WaitOverflowsTheCycle",
                       Schedule(true, Start, Start + 1, std::numeric_limits<std::int64_t>::max()),
                       0,
                       Start + 5,
                       "The live-ops event 'wheel' stays inactive: its restart cycle is too "
                       "long (wait 9223372036854775807 s)",
                       {}},
        UnrunnableCase{"SavedIndexPastTheDateRange",
                       Schedule(true),
                       2'000'000'000,
                       Start + Window + 1,
                       "The live-ops event 'wheel' stays inactive: the window of cycle "
                       "2000000000 is outside the date range",
                       {}},
        UnrunnableCase{"NoWindowAfterTheLast",
                       Schedule(true, MaxSeconds - 100, MaxSeconds - 60, 0),
                       0,
                       MaxSeconds - 10,
                       "The live-ops event 'wheel' stays inactive: there is no window after "
                       "cycle 1",
                       {"restart active=false"}}),
    [](const ::testing::TestParamInfo<UnrunnableCase>& info) { return info.param.name; });

}  // namespace
}  // namespace Qor::LiveOpsEvents::Tests
