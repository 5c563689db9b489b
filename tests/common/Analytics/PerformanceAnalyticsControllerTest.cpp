/*
 * Drives a performance controller through an engine whose frames last exactly as long as each test
 * says, and checks the events it sends. The fixture owns the engine, a recording analytics service
 * and a settable memory figure, and Make builds and initializes the controller over them. Each
 * engine step gives the controller a frame to sample, and once the interval's seconds are used up
 * an event lands in the recorder, where the tests read its parameters back by name. A memory
 * figure has to be set before the step that is meant to sample it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Analytics/PerformanceAnalyticsController.h"
#include "platform/engine/Engine.h"
#include "tests/support/Assertions.h"

namespace Qor::Analytics {
namespace {

using Parameters = Platform::Kits::IAnalyticsService::Parameters;

// Keeps every map event it is sent.
class EventRecorder final : public Platform::Kits::NullAnalyticsService {
public:
    using NullAnalyticsService::LogEvent;
    // Stores copies, so an event can still be examined after later intervals have been reported.
    void LogEvent(const std::string& name, const Parameters& parameters) override {
        events.emplace_back(name, parameters);
    }
    std::vector<std::pair<std::string, Parameters>> events;
};

// The parameter must exist, since the result of Find is dereferenced directly. std::get throws
// when the value has another type, so each read also checks that it was sent as a float.
float FloatOf(const Parameters& parameters, const std::string& name) {
    return std::get<float>(*parameters.Find(name));
}
std::string TextOf(const Parameters& parameters, const std::string& name) {
    return std::get<std::string>(*parameters.Find(name));
}

class PerformanceAnalytics : public ::testing::Test {
protected:
    // The memory callback captures the fixture and reads the field at each call, so a test can
    // change the reported usage between steps.
    void Make(std::int32_t targetFrameRate = 60, std::int32_t interval = 1) {
        controller = std::make_unique<PerformanceAnalyticsController>(
            analytics, targetFrameRate, interval, engine.Handle(), [this] { return memory; });
        controller->Initialize();
    }
    // The controller is null in a test that never stores one, and where the test has disposed it
    // already this is a second Dispose.
    void TearDown() override {
        if (controller) controller->Dispose();
    }

    // Members are destroyed in reverse order, so the controller goes before the memory field, the
    // recorder and the engine it was built on.
    Platform::Engine::Engine engine;
    std::shared_ptr<EventRecorder> analytics = std::make_shared<EventRecorder>();
    std::int64_t memory = 0;
    std::unique_ptr<PerformanceAnalyticsController> controller;
};

TEST_F(PerformanceAnalytics, ReportsTheIntervalOnTheFrameItsTimeIsReachedAndStartsAgain) {
    Make(60, 1);
    // Two frames are sampled at 2 MB and two at 4 MB, which gives an average of (2 + 2 + 4 + 4) /
    // 4 = 3 MB and a maximum of 4 MB.
    memory = 2 * 1024 * 1024;
    engine.Step(0.25f);
    engine.Step(0.25f);
    memory = 4 * 1024 * 1024;
    engine.Step(0.25f);
    EXPECT_TRUE(analytics->events.empty());
    // The fourth quarter brings the sum to exactly 1 s. 0.25 has an exact binary form, so rounding
    // cannot move the report to another frame.
    engine.Step(0.25f);
    ASSERT_EQ(analytics->events.size(), 1u);
    const auto& [name, parameters] = analytics->events[0];
    EXPECT_EQ(name, "performance_analytics_data");
    std::vector<std::string> keys;
    for (const auto& [key, value] : parameters) keys.push_back(key);
    // Comparing vectors checks the order of the parameters as well as their names.
    EXPECT_EQ(keys, (std::vector<std::string>{"averageFrameTime", "framesOverTargetTimePercent",
                                              "maxFrameTime", "averageUsedMemoryMB",
                                              "maxUsedMemoryMB", "performanceCriticalScenes"}));
    EXPECT_FLOAT_EQ(FloatOf(parameters, "averageFrameTime"), 0.25f);
    // Despite its name the value is a fraction of one: 4 slow frames / 4 frames = 1.0, not 100.
    EXPECT_FLOAT_EQ(FloatOf(parameters, "framesOverTargetTimePercent"), 1.0f)
        << "four slow frames of four sampled, on the first interval too";
    EXPECT_FLOAT_EQ(FloatOf(parameters, "maxFrameTime"), 0.25f);
    EXPECT_FLOAT_EQ(FloatOf(parameters, "averageUsedMemoryMB"), 3.0f);
    EXPECT_FLOAT_EQ(FloatOf(parameters, "maxUsedMemoryMB"), 4.0f);
    // The next interval starts from nothing.
    memory = 1024 * 1024;
    // 64 frames of 1/64 s again add up to exactly 1 s. Each lasts about 15.6 ms, short enough not
    // to count as slow, so the share is 0 and no scene is listed.
    for (int frame = 0; frame < 64; ++frame) engine.Step(1.0f / 64.0f);
    ASSERT_EQ(analytics->events.size(), 2u);
    const auto& next = analytics->events[1].second;
    EXPECT_FLOAT_EQ(FloatOf(next, "framesOverTargetTimePercent"), 0.0f);
    EXPECT_FLOAT_EQ(FloatOf(next, "maxFrameTime"), 1.0f / 64.0f);
    EXPECT_FLOAT_EQ(FloatOf(next, "maxUsedMemoryMB"), 1.0f);
    EXPECT_EQ(TextOf(next, "performanceCriticalScenes"), "");
}

struct SlowFrameCase {
    float seconds;
    bool slow;
};

class SlowFrames : public PerformanceAnalytics,
                   public ::testing::WithParamInterface<SlowFrameCase> {};

TEST_P(SlowFrames, AtSixtyFramesASecondAFrameIsSlowOverAbout19Point6Milliseconds) {
    Make(60, 1);
    // The two frames together pass the 1 s interval. If this one is slow the share is 2 / 2 = 1.0,
    // otherwise only the closing frame counts and it is 1 / 2 = 0.5.
    engine.Step(GetParam().seconds);
    engine.Step(1.0f);  // ends the interval, itself a slow frame
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_FLOAT_EQ(FloatOf(analytics->events[0].second, "framesOverTargetTimePercent"),
                    GetParam().slow ? 1.0f : 0.5f);
}

// The cases lie on either side of the limit: 20 ms is slow and 19 ms is not, although both exceed
// the 16.7 ms of an even sixty frames a second.
INSTANTIATE_TEST_SUITE_P(Cases, SlowFrames,
                         ::testing::Values(SlowFrameCase{0.020f, true},
                                           SlowFrameCase{0.019f, false}));

TEST_F(PerformanceAnalytics, NamesTheScenesLoadedDuringSlowFramesInTheOrderSeen) {
    Make(60, 1);
    engine.CreateScene("s_Game");
    engine.Step(0.01f);
    engine.CreateScene("s_TopBar");
    // The steps add up to 0.01 + 0.5 + 0.5 = 1.01 s, so the event is sent on the last one. Both
    // scenes are loaded by the time of the first slow frame.
    engine.Step(0.5f);
    engine.Step(0.5f);
    ASSERT_EQ(analytics->events.size(), 1u);
    const std::string scenes = TextOf(analytics->events[0].second, "performanceCriticalScenes");
    // Only the beginning is compared, because the engine's persistent scene may follow in the
    // text.
    EXPECT_EQ(scenes.substr(0, std::string("s_Game,s_TopBar").size()), "s_Game,s_TopBar");
}

struct ScenesTextCase {
    std::size_t nameLength;  // one scene of this length besides the persistent one
    std::size_t sentLength;
};

class ScenesText : public PerformanceAnalytics,
                   public ::testing::WithParamInterface<ScenesTextCase> {};

TEST_P(ScenesText, AJoinedTextOf100CharactersOrMoreIsCutTo99) {
    Make(60, 1);
    const auto persistent = engine.LoadedScenes();
    std::string own;
    // Joins the names already loaded with commas, to learn how much of the reported text they will
    // take up.
    for (const auto& scene : persistent) own += (own.empty() ? "" : ",") + scene.Name();
    // The joined text: the new scene's name first (loaded before the persistent one).
    const std::size_t length = GetParam().nameLength - (own.empty() ? 0 : own.size() + 1);
    // The names already there and one comma are subtracted, so nameLength is the length of the
    // whole joined text. With 20 characters present, a total of 100 leaves 100 - 21 = 79 for the
    // new name.
    engine.CreateScene(std::string(length, 'x'));
    engine.Step(1.0f);
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(TextOf(analytics->events[0].second, "performanceCriticalScenes").size(),
              GetParam().sentLength);
}

// 99 is the longest text sent whole and 100 the shortest that is cut.
INSTANTIATE_TEST_SUITE_P(Cases, ScenesText,
                         ::testing::Values(ScenesTextCase{99, 99}, ScenesTextCase{100, 99},
                                           ScenesTextCase{150, 99}, ScenesTextCase{50, 50}));

TEST_F(PerformanceAnalytics, NothingIsSampledBeforeInitializeOrAfterDispose) {
    // Built without Make, which would initialize it at once.
    controller = std::make_unique<PerformanceAnalyticsController>(analytics, 60, 1, engine.Handle(),
                                                                  [] { return 0; });
    // Two seconds are well past the 1 s interval, so a controller that was sampling would have
    // sent an event here.
    engine.Step(2.0f);
    EXPECT_TRUE(analytics->events.empty());
    controller->Initialize();
    controller->Dispose();
    engine.Step(2.0f);
    EXPECT_TRUE(analytics->events.empty());
}

TEST_F(PerformanceAnalytics, RefusesMissingInputsAndATargetThatIsNotPositive) {
    EXPECT_THROW(PerformanceAnalyticsController(nullptr, 60, 1, engine.Handle()),
                 Platform::ArgumentNullException);
    EXPECT_THROW(PerformanceAnalyticsController(analytics, 60, 1, nullptr),
                 Platform::ArgumentNullException);
    EXPECT_THROW(PerformanceAnalyticsController(analytics, 0, 1, engine.Handle()),
                 Platform::ArgumentOutOfRangeException);
    EXPECT_GT(PerformanceAnalyticsController::ProcessUsedMemoryBytes(), 0);
}

}  // namespace
}  // namespace Qor::Analytics
