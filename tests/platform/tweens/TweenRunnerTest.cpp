/*
 * Checks how a TweenRunner handles several tweens at once, above all when setters and hooks change
 * the set of tweens in the middle of a step. Callbacks kill, complete or create tweens while Step
 * is running, and a log or a list of values shows who got a turn and in what order. Other tests
 * cover exceptions thrown by setters, ending tweens by target and what ActiveCount counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/tweens/TweenHandle.h"
#include "platform/tweens/TweenRunner.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Tweens {
namespace {

// The first tween's setter kills the second, which was added later and so has not had its turn.
// Its OnKill hook runs inside that call, and its setter does not run at all.
TEST(TweenRunner, AKillDuringAStepStopsTheVictimBeforeItsTurn) {
    TweenRunner runner;
    std::vector<std::string> log;
    TweenHandle second;
    runner.FromTo(0.0f, 1.0f, 1.0f, [&](float) {
        log.push_back("first");
        second.Kill();
    });
    second = runner.FromTo(0.0f, 1.0f, 1.0f, [&](float) { log.push_back("second"); }).OnKill([&] {
        log.push_back("second killed");
    });
    runner.Step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second killed"}));
    EXPECT_EQ(runner.ActiveCount(), 1);
}

TEST(TweenRunner, ATweenMadeDuringAStepPlaysFromTheNextStep) {
    TweenRunner runner;
    std::vector<float> made;
    bool spawned = false;
    runner.FromTo(0.0f, 1.0f, 0.25f, [&](float) {
        if (spawned) return;
        spawned = true;
        runner.FromTo(0.0f, 1.0f, 1.0f, [&](float v) { made.push_back(v); });
    });
    // This step uses up the first tween's whole 0.25 s. The new tween gets none of that time, so
    // its first value after the next step is 0.25 and not 0.5.
    runner.Step(0.25f);
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(runner.ActiveCount(), 1);  // the first has ended, the new one waits
    runner.Step(0.25f);
    EXPECT_EQ(made, std::vector<float>{0.25f});
}

// The calls nest: the step ends a, whose hook completes b with 4.9 s still to play, whose hook
// kills everything, and then a is killed again. Each hook must still run only once.
TEST(TweenRunner, TweensEndingTheirSelvesAndEachOtherFromHooksAreSafe) {
    TweenRunner runner;
    std::vector<std::string> log;
    TweenHandle a;
    TweenHandle b;
    a = runner.FromTo(0.0f, 1.0f, 0.1f, [](float) {}).OnComplete([&] {
        log.push_back("a complete");
        b.Complete();
        a.Kill();  // already ended: nothing
    });
    b = runner.FromTo(0.0f, 1.0f, 5.0f, [](float) {}).OnComplete([&] {
        log.push_back("b complete");
        runner.KillAll();
    });
    runner.Step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a complete", "b complete"}));
    EXPECT_EQ(runner.ActiveCount(), 0);
}

// An exception from a setter does not leave Step: it is logged, its tween is killed and the next
// tween still gets its turn.
TEST(TweenRunner, AFaultySetterIsLoggedAndKilledWhileOthersGoOn) {
    TweenRunner runner;
    LogCapture capture;
    float other = 0.0f;
    TweenHandle faulty =
        runner.FromTo(0.0f, 1.0f, 1.0f, [](float) { throw std::runtime_error("setter broke"); });
    runner.FromTo(0.0f, 1.0f, 1.0f, [&](float v) { other = v; });
    runner.Step(0.5f);
    EXPECT_TRUE(faulty.IsKilled());
    EXPECT_FLOAT_EQ(other, 0.5f);
    EXPECT_EQ(capture.Lines(), std::vector<std::string>{"exception: setter broke"});
    // The line count stays at one because the killed tween's setter is not called again.
    runner.Step(0.25f);
    EXPECT_EQ(capture.Lines().size(), 1u);
}

// The inner Step throws inside the setter, so the outer step logs it like any other setter
// exception.
TEST(TweenRunner, CannotBeSteppedFromItsOwnStep) {
    TweenRunner runner;
    LogCapture capture;
    runner.FromTo(0.0f, 1.0f, 1.0f, [&](float) { runner.Step(0.1f); });
    runner.Step(0.1f);
    EXPECT_EQ(capture.Lines(),
              std::vector<std::string>{
                  "exception: A tween runner cannot be stepped during its own step."});
}

TEST(TweenRunner, KillsOrCompletesTheTweensOfATarget) {
    TweenRunner runner;
    auto button = std::make_shared<int>(0);
    auto label = std::make_shared<int>(0);
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    runner.FromTo(0.0f, 1.0f, 1.0f, [&](float v) { a = v; }).SetTarget(button);
    runner.FromTo(0.0f, 1.0f, 1.0f, [&](float v) { b = v; }).SetTarget(button);
    runner.FromTo(0.0f, 1.0f, 1.0f, [&](float v) { c = v; }).SetTarget(label);
    runner.Step(0.5f);
    // With true the tweens are completed, so both jump from 0.5 to 1; the default stops them where
    // they stand. The result is the number of tweens ended, and tweens that have already ended are
    // not counted again.
    EXPECT_EQ(runner.KillTweensOf(button, true), 2);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    EXPECT_EQ(runner.KillTweensOf(button), 0);
    EXPECT_EQ(runner.KillTweensOf(label), 1);
    EXPECT_FLOAT_EQ(c, 0.5f);
    EXPECT_EQ(runner.ActiveCount(), 0);
}

// A tween appended to a sequence no longer counts by itself, so the three tweens make two entries.
// The sequence plays its parts one after the other and needs 1 + 1 = 2 s, which is 0.5 + 1.5.
TEST(TweenRunner, CountsOnlyLiveTopLevelTweens) {
    TweenRunner runner;
    auto& sequence = runner.CreateSequence();
    sequence.Append(runner.FromTo(0.0f, 1.0f, 1.0f, [](float) {}));
    sequence.Append(runner.FromTo(0.0f, 1.0f, 1.0f, [](float) {}));
    runner.FromTo(0.0f, 1.0f, 0.5f, [](float) {});
    EXPECT_EQ(runner.ActiveCount(), 2);
    runner.Step(0.5f);
    EXPECT_EQ(runner.ActiveCount(), 1);
    runner.Step(1.5f);
    EXPECT_EQ(runner.ActiveCount(), 0);
}

}  // namespace
}  // namespace Qor::Platform::Tweens
