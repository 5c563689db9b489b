/*
 * Checks the text for a duration, the countdown that keeps it current, and the view that shows the
 * time until the next local day. The fixture drives the engine's real time and the view's device
 * clock from one manual clock, so a test can state the exact moment of a text change. The
 * countdown first waits out the fraction of a second and then updates once per second. The last
 * tests set the process's time zone to Berlin and feed the same view through a fake time provider.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "common/TimeProvider/FakeTimeProvider.h"
#include "common/UI/TimeSpanUntilNextDayView.h"
#include "common/UI/TimeSpanView.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/ui/Label.h"

namespace Qor::UI {
namespace {

using Platform::TimeSpan;

struct DurationCase {
    const char* name;
    TimeSpan span;
    const char* text;
};

class DurationText : public ::testing::TestWithParam<DurationCase> {};

TEST_P(DurationText, FollowsTheDurationsMagnitude) {
    EXPECT_EQ(TimeSpanView::DurationText(GetParam().span), GetParam().text);
}

// The largest unit that fits decides the form, with the next smaller one beside it, and the rest
// is cut, not rounded. A span of -90 s is below the day, hour and minute limits, so only its
// seconds part of -30 is left, shown without the sign.
INSTANTIATE_TEST_SUITE_P(
    Magnitudes, DurationText,
    ::testing::Values(DurationCase{"OneDay", TimeSpan(1, 0, 0, 0), "1d 0h"},
                      DurationCase{"DayAndAHalfHour", TimeSpan(1, 2, 30, 0), "1d 2h"},
                      DurationCase{"ThreeAndAHalfDays", TimeSpan::FromDays(3.5), "3d 12h"},
                      DurationCase{"JustUnderADay", TimeSpan(23, 59, 59), "23h 59m"},
                      DurationCase{"OneHour", TimeSpan(1, 0, 0), "1h 0m"},
                      DurationCase{"HoursMinutes", TimeSpan(2, 5, 10), "2h 5m"},
                      DurationCase{"OneMinute", TimeSpan(0, 1, 0), "1m 0s"},
                      DurationCase{"MinutesSeconds", TimeSpan(0, 5, 3), "5m 3s"},
                      DurationCase{"NotRoundedUp", TimeSpan::FromSeconds(59.9), "59s"},
                      DurationCase{"Seconds", TimeSpan::FromSeconds(42.7), "42s"},
                      DurationCase{"HalfASecond", TimeSpan::FromSeconds(0.5), "0s"},
                      DurationCase{"Zero", TimeSpan::Zero, "0s"},
                      DurationCase{"NegativeFallsToSeconds", TimeSpan::FromSeconds(-90), "30s"}),
    [](const auto& info) { return std::string(info.param.name); });

// A label on an engine whose real time and device clock move together, frame by frame, 64 frames
// a second (a step that adds up exactly, so the waits end on the very frame they are due).
class TimeSpanViewTest : public ::testing::Test {
protected:
    static constexpr float Dt = 1.0f / 64.0f;

    TimeSpanViewTest() {
        Platform::Engine::Node& node = scene.CreateRoot("Timer");
        label = &node.AddComponent<Platform::UI::Label>();
        view = &node.AddComponent<TimeSpanView>();
        // Reads the fixture's start time on each call, so a test that changes it also moves the
        // view's clock.
        view->SetDeviceClock([this] { return DeviceNow(); });
    }
    Platform::DateTimeOffset DeviceNow() const {
        // A tick is 100 ns, so a second has 1e7 of them; one frame of 1/64 s is exactly 156250.
        // Adding 0.5 rounds to the nearest tick before the cast cuts the fraction.
        return start.AddTicks(static_cast<std::int64_t>(clock->Seconds() * 1e7 + 0.5));
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // The clock moves before the engine steps, so whatever runs in that step already sees
            // the new time.
            clock->Advance(Dt);
            engine.Step(Dt);
        }
    }
    // Runs frames until the label reads `text`; the real time at which it first did, or -1.
    double When(const std::string& text, int maxFrames = 2000) {
        // The text is tested before each frame, so a label that already matches returns the
        // present time without moving the clock.
        for (int i = 0; i < maxFrames; ++i) {
            if (label->Text() == text) return clock->Seconds();
            Frames(1);
        }
        return -1.0;
    }
    // Runs frames until the countdown has ended; the real time then, or -1.
    double WhenEnded(int maxFrames = 4000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (!view->IsCountingDown()) return clock->Seconds();
            Frames(1);
        }
        return -1.0;
    }

    Platform::DateTimeOffset start = Platform::DateTimeOffset(2024, 5, 1, 10, 0, 0, TimeSpan::Zero);
    std::shared_ptr<Platform::Tasks::ManualRealTimeClock> clock =
        std::make_shared<Platform::Tasks::ManualRealTimeClock>();
    Platform::Engine::Engine engine{clock};
    Platform::Engine::Scene scene = engine.CreateScene("Main");
    Platform::UI::Label* label = nullptr;
    TimeSpanView* view = nullptr;
};

TEST_F(TimeSpanViewTest, ACountdownEndsWhenItsDurationIsOverNotEarlier) {
    view->SetAutoTickDown(true);
    Frames(1);
    const double begin = clock->Seconds();
    // The first update comes after 0.5 s with 5.0 s left and still reads 5s, so 4s appears only at
    // 1.5 s.
    view->SetTimespan(TimeSpan::FromSeconds(5.5));
    EXPECT_EQ(label->Text(), "5s");
    // The half second is waited first; from then on the text changes on whole seconds left.
    EXPECT_DOUBLE_EQ(When("4s") - begin, 1.5);
    EXPECT_DOUBLE_EQ(When("1s") - begin, 4.5);
    EXPECT_DOUBLE_EQ(When("0s") - begin, 5.5);  // on time: 5.5 s after the start
    EXPECT_DOUBLE_EQ(WhenEnded() - begin, 5.5);
    Frames(120);
    EXPECT_EQ(label->Text(), "0s");
}

TEST_F(TimeSpanViewTest, AWholeNumberOfSecondsStartsItsUpdatesAtOnce) {
    view->SetAutoTickDown(true);
    Frames(1);
    const double begin = clock->Seconds();
    view->SetTimespan(TimeSpan::FromSeconds(3));
    EXPECT_EQ(label->Text(), "3s");
    Frames(1);  // a wait of zero: the first update at the next frame
    // One frame later 2.98 s are left, which is cut to 2. Further updates come a second apart, so
    // the one frame stays as an offset and the countdown ends at 3 s plus a frame.
    EXPECT_EQ(label->Text(), "2s");
    EXPECT_DOUBLE_EQ(When("1s") - begin, 1.0 + Dt);
    EXPECT_DOUBLE_EQ(WhenEnded() - begin, 3.0 + Dt);
    EXPECT_EQ(label->Text(), "0s");
}

TEST_F(TimeSpanViewTest, AZeroCountdownShowsZeroAfterOneFrame) {
    view->SetAutoTickDown(true);
    // The third argument asks for a countdown for this call; 0.25 s reads 0s at once because the
    // fraction is cut.
    view->SetTimespan(TimeSpan::FromSeconds(0.25), "", true);
    EXPECT_EQ(label->Text(), "0s");
    view->SetTimespan(TimeSpan::Zero);
    Frames(1);
    EXPECT_EQ(label->Text(), "0s");
    // Accepts a countdown that has ended as well as one still running, as long as a running one
    // shows 0s.
    EXPECT_FALSE(view->IsCountingDown() && label->Text() != "0s");
}

TEST_F(TimeSpanViewTest, WithoutItsFlagTheShortFormDoesNotCount) {
    view->SetTimespan(TimeSpan(0, 2, 0));
    Frames(200);
    EXPECT_EQ(label->Text(), "2m 0s");
    EXPECT_FALSE(view->IsCountingDown());
}

TEST_F(TimeSpanViewTest, ASecondRequestLeavesOnlyItsOwnCountdown) {
    view->SetAutoTickDown(true);
    view->SetTimespan(TimeSpan::FromSeconds(10));
    view->SetTimespan(TimeSpan(0, 1, 30));
    // 130 frames are 2.03 s, just past the third update of the 90 s countdown, which has 87.98 s
    // left. If the 10 s countdown were still running, it would write its own text to the same
    // label.
    Frames(64 * 2 + 2);  // a little over 2 s
    EXPECT_EQ(label->Text(), "1m 27s");
}

TEST_F(TimeSpanViewTest, ExtraArgumentsFillTheSlotsAfterTheDuration) {
    // The duration takes slot 0 and the extra arguments follow from slot 1.
    view->SetTimespan(TimeSpan(1, 0, 0), "Ends in {0} ({1})", false, {"Summer event"});
    EXPECT_EQ(label->Text(), "Ends in 1h 0m (Summer event)");
    EXPECT_EQ(view->Format(), "Ends in {0} ({1})");
    EXPECT_EQ(view->FormatArgumentCount(), 2);
}

TEST_F(TimeSpanViewTest, WithoutArgumentsTheLabelsOwnFormatIsUsed) {
    view->SetFormatFromSceneData("Refill {0}");
    // With no extra arguments the format passed here is not used; the one from the scene data
    // stays in force.
    view->SetTimespan(TimeSpan(0, 5, 0), "ignored {0}", false);
    EXPECT_EQ(label->Text(), "Refill 5m 0s");
}

TEST_F(TimeSpanViewTest, AnInactiveLabelShowsTheTextAndCountsOnceEnabled) {
    view->GetNode().SetActive(false);
    view->SetAutoTickDown(true);
    view->SetTimespan(TimeSpan::FromSeconds(30));
    EXPECT_EQ(label->Text(), "30s");
    EXPECT_FALSE(view->IsCountingDown());
    view->GetNode().SetActive(true);
    EXPECT_TRUE(view->IsCountingDown());
    // Exactly 2 s, one frame short of the third update. The latest one came after 65 frames with
    // 28.98 s left.
    Frames(64 * 2);
    EXPECT_EQ(label->Text(), "28s");
}

TEST_F(TimeSpanViewTest, EnablingAgainResumesFromTheTimeLeft) {
    view->SetAutoTickDown(true);
    view->SetTimespan(TimeSpan(0, 1, 0));
    Frames(64 * 10);  // 10 s: 50.98 s left at the last update
    EXPECT_EQ(label->Text(), "50s");
    view->GetNode().SetActive(false);
    Frames(64 * 20);  // hidden for 20 s
    EXPECT_EQ(label->Text(), "50s");
    view->GetNode().SetActive(true);
    EXPECT_EQ(label->Text(), "30s");  // 30 s left, not the minute again
    // Absolute time, since the clock began at zero. Resuming at 30 s with a whole 30 s left means
    // the first wait is zero again, which adds one frame to the end.
    EXPECT_DOUBLE_EQ(WhenEnded(), 60.0 + Dt);
    EXPECT_EQ(label->Text(), "0s");
    view->GetNode().SetActive(false);
    view->GetNode().SetActive(true);
    EXPECT_EQ(label->Text(), "0s");  // over is over
}

TEST_F(TimeSpanViewTest, StopCounterKeepsTheText) {
    view->SetAutoTickDown(true);
    view->SetTimespan(TimeSpan::FromSeconds(9));
    // Goes past the updates after 1 and 65 frames, so the countdown is well under way when it is
    // stopped.
    Frames(70);
    view->StopCounter();
    const std::string shown = label->Text();
    Frames(200);
    EXPECT_EQ(label->Text(), shown);
}

// The process's time zone while the test runs, restored afterwards.
class BerlinNextDay : public TimeSpanViewTest {
protected:
    void SetUp() override {
        hadZone = std::getenv("TZ") != nullptr;
        // Copied into a string, because the pointer from getenv may no longer be valid once setenv
        // changes the variable.
        if (hadZone) previous = std::getenv("TZ");
        setenv("TZ", "Europe/Berlin", 1);
        // Makes the C library read the changed variable; the zone applies to the whole process.
        tzset();
    }
    void TearDown() override {
        // A variable that was unset is removed again, because an empty TZ is not the same setting
        // as none.
        if (hadZone)
            setenv("TZ", previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // The text the until-next-day view gives at local time `now` (its own device clock running
    // from there).
    std::string ShownAt(const char* now) {
        auto provider = std::make_shared<TimeProviders::FakeTimeProvider>();
        provider->SetFakeNow(Platform::DateTimeOffset::Parse(now));
        // The start is the device time at clock zero, so the view's clock equals the given time
        // only if no frames have run before this call.
        start = provider->GetNow();
        auto asset = std::make_shared<TimeProviders::TimeProviderReactiveAsset>("time");
        asset->ResetValue();
        asset->Set(provider);
        Platform::Engine::Node& node = scene.CreateRoot("Next Day");
        node.SetActive(false);
        auto& nextDay = node.AddComponent<TimeSpanUntilNextDayView>();
        nextDay.timeProvider = asset;
        nextDay.timeSpanView = Platform::Engine::WeakRef<TimeSpanView>(*view);
        // Switching the node on hands the time span to the fixture's view, so the label can be
        // read right away.
        node.SetActive(true);
        return label->Text();
    }

    bool hadZone = false;
    std::string previous;
};

// The offset at the coming midnight can differ from the current one. For 31 March, 00:30 at +01:00
// is 23:30 UTC and the next midnight at +02:00 is 22:00 UTC, which leaves 22.5 h.
TEST_F(BerlinNextDay, ShowsTheRealTimeLeftAcrossDaylightSavingChanges) {
    EXPECT_EQ(ShownAt("2024-05-01T18:30:00+02:00"), "5h 30m");
    EXPECT_EQ(ShownAt("2024-03-31T00:30:00+01:00"), "22h 30m");  // the clocks skip an hour
    EXPECT_EQ(ShownAt("2024-10-27T00:30:00+02:00"), "1d 0h");    // and go back one: 24.5 h
}

TEST_F(BerlinNextDay, CountsDownAcrossMidnightAndStops) {
    // Must come before ShownAt, since the span is set there and this flag decides whether it
    // counts down.
    view->SetAutoTickDown(true);
    EXPECT_EQ(ShownAt("2024-05-01T23:59:57.5+02:00"), "2s");
    const double begin = clock->Seconds();
    EXPECT_DOUBLE_EQ(When("1s") - begin, 1.5);
    EXPECT_DOUBLE_EQ(WhenEnded() - begin, 2.5);  // at midnight
    // Runs on past midnight: the view stays at 0s and does not begin a countdown to the following
    // day.
    Frames(200);
    EXPECT_EQ(label->Text(), "0s");
}

}  // namespace
}  // namespace Qor::UI
