/*
 * Exercises sequences, which place tweens, intervals and callbacks on one timeline and play them
 * as the runner is stepped. A test creates a runner, chains items onto a sequence, steps by hand
 * and compares what the callbacks and setters recorded. Items have to be added before the first
 * step that plays them, since a started tween can no longer join and a started sequence can no
 * longer change. The tests also cover long steps, loops, early completion, killing and targets
 * that die.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/tweens/TweenHandle.h"
#include "platform/tweens/TweenRunner.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Tweens {
namespace {

constexpr float Frame = 1.0f / 60.0f;

using Log = std::vector<std::string>;

TEST(Sequence, RunsItsStepsAndCallbacksAtTheirTimes) {
    // The won-slot animation: wait 0.8 s, scale up in 0.5 s, hold 0.75 s, scale down in 0.3 s;
    // mark the slot won at 2.05 s and push the others at 2.2 s.
    TweenRunner runner;
    // The callbacks capture this by reference, so an event records the number of the step during
    // which it ran.
    int frame = 0;
    Vector3 scale = Vector3::Uniform(1.0f);
    std::vector<std::pair<std::string, int>> events;
    // The tweens read the scale through this getter, so the second can begin from the 1.4 left by
    // the first, although both are built while the scale is still 1.
    auto getScale = [&] { return scale; };
    auto setScale = [&](Vector3 v) { scale = v; };
    auto& sequence = runner.CreateSequence();
    sequence.AppendInterval(0.8f)
        .Append(runner.To<Vector3>(getScale, setScale, Vector3::Uniform(1.4f), 0.5f)
                    .SetEase(Ease::OutBack)
                    .OnComplete([&] {
                        events.push_back({"scaled up", frame});
                    }))
        .AppendInterval(0.75f)
        .Append(runner.To<Vector3>(getScale, setScale, Vector3::Uniform(1.0f), 0.3f)
                    .SetEase(Ease::OutBack))
        .InsertCallback(0.8f + 0.5f + 0.75f,
                        [&] {
                            events.push_back({"won", frame});
                        })
        .InsertCallback(2.05f + 0.3f * 0.5f,
                        [&] {
                            events.push_back({"push others", frame});
                        })
        .OnComplete([&] {
            events.push_back({"sequence", frame});
        });
    // 0.8 + 0.5 + 0.75 + 0.3 = 2.35. The inserted callbacks, at 2.05 and 2.2, lie inside that span
    // and add nothing to it. The tolerance allows for the float inputs.
    EXPECT_NEAR(sequence.CycleDuration(), 2.35, 1e-6);
    while (frame < 200) {
        // Counted before the step, so callbacks that run inside it see the current number.
        ++frame;
        runner.Step(Frame);
        // Frame 47 is at 47 / 60 = 0.783 s, just before the first tween begins.
        if (frame == 47) {
            EXPECT_EQ(scale, Vector3::Uniform(1.0f));  // still waiting before 0.8 s
        }
        // Frame 100 is at 1.667 s, inside the hold from 1.3 s to 2.05 s.
        if (frame == 100) {
            EXPECT_EQ(scale, Vector3::Uniform(1.4f));  // holding
        }
    }
    // These are the times multiplied by 60: 1.3 gives 78, 2.05 gives 123, 2.2 gives 132 and 2.35
    // gives 141. Float rounding must not push an event into the next frame.
    const std::vector<std::pair<std::string, int>> expected{
        {"scaled up", 78}, {"won", 123}, {"push others", 132}, {"sequence", 141}};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(scale, Vector3::Uniform(1.0f));
}

TEST(Sequence, JoinInsertAndIntervalsPlaceItems) {
    TweenRunner runner;
    Log log;
    // The name is captured by value because the parameter is gone by the time the returned
    // callback runs; the log outlives the runner's steps and is captured by reference.
    auto mark = [&](const char* name) { return [&log, name] { log.push_back(name); }; };
    auto& sequence = runner.CreateSequence();
    // Join starts its tween together with the one just appended, so they end at 0.25 and 0.5, and
    // the appended callback follows the longer one at 0.5. The interval put in front then moves
    // everything by 0.25: the inserted tween to 0.375, the end of the first to 0.5, and the other
    // two events to 0.75.
    sequence.Append(runner.FromTo(0.0f, 1.0f, 0.25f, [](float) {}).OnComplete(mark("a ends")))
        .Join(runner.FromTo(0.0f, 1.0f, 0.5f, [](float) {}).OnComplete(mark("joined ends")))
        .AppendCallback(mark("after both"))
        .Insert(0.125f, runner.FromTo(0.0f, 1.0f, 0.0f, [](float) {}).OnComplete(mark("inserted")))
        .PrependInterval(0.25f);
    EXPECT_DOUBLE_EQ(sequence.CycleDuration(), 0.75);
    std::vector<Log> byStep;
    for (int i = 0; i < 6; ++i) {
        runner.Step(0.125f);
        byStep.push_back(log);
        log.clear();
    }
    // With steps of 0.125 the events fall in steps 0.375 / 0.125 = 3, 0.5 / 0.125 = 4 and 0.75 /
    // 0.125 = 6.
    EXPECT_EQ(byStep, (std::vector<Log>{
                          {}, {}, {"inserted"}, {"a ends"}, {}, {"joined ends", "after both"}}));
}

TEST(Sequence, ALongStepRunsEachCallbackAtItsOwnMoment) {
    TweenRunner runner;
    Log log;
    float value = 0.0f;
    auto see = [&](const char* when) {
        return [&log, &value, when] {
            log.push_back(std::string(when) + " sees " + std::to_string(value));
        };
    };
    auto& sequence = runner.CreateSequence();
    sequence.Append(runner.FromTo(0.0f, 2.0f, 1.0f, [&](float v) { value = v; }))
        .InsertCallback(0.5f, see("0.5"))
        .AppendCallback(see("end"))
        .InsertCallback(0.25f, see("0.25"))
        .InsertCallback(0.0f, see("0"))
        .OnComplete([&] { log.push_back("complete"); });
    // One step covers ten times the length of the sequence, yet each callback must see the value
    // of its own moment: at 0.25 s that is 2 * 0.25 = 0.5. They run in order of time, not in the
    // order they were added, and the tween reaches 2 before the callback placed at its end.
    runner.Step(10.0f);
    EXPECT_EQ(log, (Log{"0 sees 0.000000", "0.25 sees 0.500000", "0.5 sees 1.000000",
                        "end sees 2.000000", "complete"}));
}

TEST(Sequence, CompleteRunsWhatIsLeftKillStopsAndKillsItsTweens) {
    for (const bool complete : {true, false}) {
        TweenRunner runner;
        Log log;
        float value = 0.0f;
        TweenHandle sequence =
            runner.CreateSequence()
                .AppendCallback([&] { log.push_back("first"); })
                .Append(runner.FromTo(0.0f, 1.0f, 1.0f, [&](float v) { value = v; })
                            .OnComplete([&] { log.push_back("tween complete"); })
                            .OnKill([&] { log.push_back("tween kill"); }))
                .AppendCallback([&] { log.push_back("last"); })
                .OnComplete([&] { log.push_back("complete"); })
                .OnKill([&] { log.push_back("kill"); });
        // Stops half-way: the callback at 0 has run, and the tween stands at 0.5.
        runner.Step(0.5f);
        if (complete) {
            // Plays the rest of the timeline at once: the tween goes to its end value and the last
            // callback runs before the sequence's own OnComplete. Neither OnKill callback runs.
            sequence.Complete();
            EXPECT_EQ(log, (Log{"first", "tween complete", "last", "complete"}));
            EXPECT_EQ(value, 1.0f);
        } else {
            // Leaves the value where it was and skips the remaining callback and both OnComplete
            // handlers. The kill callback of the tween runs before that of the sequence.
            sequence.Kill();
            EXPECT_EQ(log, (Log{"first", "tween kill", "kill"}));
            EXPECT_FLOAT_EQ(value, 0.5f);
        }
        // An ended sequence is not played again, so the log keeps its length of 4 after Complete
        // or 3 after Kill.
        runner.Step(1.0f);
        EXPECT_EQ(log.size(), complete ? 4u : 3u);
    }
}

TEST(Sequence, RestartLoopsReplayItemsButTweensCompleteOnce) {
    TweenRunner runner;
    int callbacks = 0;
    int tweenCompletes = 0;
    std::vector<float> values;
    bool completed = false;
    runner.CreateSequence()
        .Append(
            runner.FromTo(0.0f, 1.0f, 0.5f, [&](float v) { values.push_back(v); }).OnComplete([&] {
                ++tweenCompletes;
            }))
        .AppendCallback([&] { ++callbacks; })
        .SetLoops(3)
        .OnComplete([&] { completed = true; });
    // 6 * 0.25 = 1.5 s, which is three cycles of 0.5 s.
    for (int i = 0; i < 6; ++i) runner.Step(0.25f);
    // A step that lands on the end of a cycle shows the end value 1 and not the 0 that begins the
    // next cycle.
    EXPECT_EQ(values, (std::vector<float>{0.5f, 1.0f, 0.5f, 1.0f, 0.5f, 1.0f}));
    EXPECT_EQ(callbacks, 3);
    // The callback of the sequence runs once per cycle, but the tween's OnComplete is held to a
    // single run however often the tween is replayed.
    EXPECT_EQ(tweenCompletes, 1);
    EXPECT_TRUE(completed);
}

TEST(Sequence, ALoopThatJumpsCyclesPlaysEachOfThem) {
    TweenRunner runner;
    int callbacks = 0;
    runner.CreateSequence().AppendInterval(0.25f).AppendCallback([&] { ++callbacks; }).SetLoops(-1);
    runner.Step(1.0f);  // four whole cycles
    EXPECT_EQ(callbacks, 4);
    // At 1.125 s the fifth cycle is half over, so its callback is not due until the next step
    // reaches 1.25 s.
    runner.Step(0.125f);
    EXPECT_EQ(callbacks, 4);
    runner.Step(0.125f);
    EXPECT_EQ(callbacks, 5);
}

TEST(Sequence, AnEndlessYoyoInsideEndsWhenTheSequenceCompletes) {
    // A breathing scale: shrink to 0.9, then swing between 0.9 and 1.1 for ever.
    TweenRunner runner;
    float scale = 1.0f;
    auto get = [&] { return scale; };
    auto set = [&](float v) { scale = v; };
    TweenHandle loop = runner.CreateSequence()
                           .Append(runner.To<float>(get, set, 0.9f, 1.0f).SetEase(Ease::InOutQuad))
                           .Append(runner.To<float>(get, set, 1.1f, 2.0f)
                                       .SetEase(Ease::InOutQuad)
                                       .SetLoops(-1, LoopType::Yoyo));
    // 600 frames are 10 s: 1 s for the shrink and 9 s of the swing, whose legs last 2 s each.
    for (int i = 0; i < 600; ++i) runner.Step(Frame);
    EXPECT_TRUE(loop.IsActive());
    EXPECT_GE(scale, 0.9f);
    EXPECT_LE(scale, 1.1f);
    // There is no last loop to jump to, so the leg that is now playing is taken to its end.
    loop.Complete();
    EXPECT_TRUE(loop.IsComplete());
    // At 10 s the yo-yo is 9 s in, half-way through its fifth leg (forwards), whose end is 1.1.
    EXPECT_EQ(scale, 1.1f);
    // The tweens inside the sequence are gone from the runner as well, including the one that
    // loops forever.
    EXPECT_EQ(runner.ActiveCount(), 0);
}

TEST(Sequence, GroupedPunchesEndTogetherAtTheirRestPositions) {
    TweenRunner runner;
    std::vector<Vector3> positions{{1.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, {-3.0f, 0.0f, 0.0f}};
    auto& group = runner.CreateSequence();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Vector3 direction = positions[i].Normalized();
        // Joining to an empty sequence starts at 0, so the punches begin together and last 0.25,
        // 0.375 and 0.5 s. The index is captured by value because the loop variable changes and
        // ends before the callbacks run.
        group.Join(runner.Punch<Vector3>([&positions, i] { return positions[i]; },
                                         [&positions, i](Vector3 v) { positions[i] = v; },
                                         direction * 0.5f, 0.25f + 0.125f * static_cast<float>(i)));
    }
    // The longest punch sets the length of the group.
    EXPECT_DOUBLE_EQ(group.CycleDuration(), 0.5);
    // A very short step catches the punches on their first swing, before they come back through
    // the centre.
    runner.Step(0.005f);
    EXPECT_GT(positions[0].x, 1.0f);  // every punch starts away from the centre
    EXPECT_GT(positions[1].y, 2.0f);
    EXPECT_LT(positions[2].x, -3.0f);
    // At 0.255 s the first punch is over and must rest exactly where it began, while the third is
    // only about half-way.
    runner.Step(0.25f);
    EXPECT_EQ(positions[0], (Vector3{1.0f, 0.0f, 0.0f}));  // the shortest has ended
    EXPECT_NE(positions[2], (Vector3{-3.0f, 0.0f, 0.0f}));
    runner.Step(0.25f);
    EXPECT_EQ(positions,
              (std::vector<Vector3>{{1.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, {-3.0f, 0.0f, 0.0f}}));
    EXPECT_EQ(runner.ActiveCount(), 0);
}

TEST(Sequence, RefusesWhatItCannotPlay) {
    TweenRunner runner;
    auto& started = runner.FromTo(0.0f, 1.0f, 1.0f, [](float) {});
    // A step of zero length is enough to count as a start.
    runner.Step(0.0f);
    auto& sequence = runner.CreateSequence();
    EXPECT_THROW_MESSAGE(
        sequence.Append(started), InvalidOperationException,
        "A tween that has started, ended or joined a sequence cannot be added to a sequence.");
    auto& fresh = runner.CreateSequence();
    EXPECT_THROW_MESSAGE(fresh.Append(fresh), InvalidOperationException,
                         "A tween cannot be added to itself.");
    auto& inner = runner.CreateSequence();
    // From here on inner belongs to fresh, so it can neither be changed nor be added to another
    // sequence.
    fresh.Append(inner);
    EXPECT_THROW_MESSAGE(
        inner.AppendInterval(1.0f), InvalidOperationException,
        "A sequence cannot be changed once it has started or joined another sequence.");
    EXPECT_THROW_MESSAGE(
        runner.CreateSequence().Append(inner), InvalidOperationException,
        "A tween that has started, ended or joined a sequence cannot be added to a sequence.");
    EXPECT_THROW_MESSAGE(fresh.SetLoops(2, LoopType::Yoyo), NotSupportedException,
                         "A sequence can only loop by restarting.");
    auto& endless = runner.CreateSequence();
    // This tween has no end, so an item appended after it would have no time to be placed at.
    endless.Append(runner.FromTo(0.0f, 1.0f, 1.0f, [](float) {}).SetLoops(-1));
    EXPECT_THROW_MESSAGE(endless.AppendInterval(1.0f), InvalidOperationException,
                         "Nothing can follow a tween that loops forever.");
    // Starts the sequence, so the insertion below is refused for that reason and not because of
    // the endless tween, which would not matter to a callback placed at time 0.
    runner.Step(0.1f);
    EXPECT_THROW_MESSAGE(
        endless.InsertCallback(0.0f, [] {}), InvalidOperationException,
        "A sequence cannot be changed once it has started or joined another sequence.");
}

TEST(Sequence, ATweenWhoseTargetDiesStopsWhileTheSequenceGoesOn) {
    TweenRunner runner;
    auto icon = std::make_shared<float>(0.0f);
    float other = 0.0f;
    bool completed = false;
    runner.CreateSequence()
        .Append(runner.To<float>(std::weak_ptr<const void>(icon), *icon, 1.0f, 0.5f))
        .Join(runner.FromTo(0.0f, 1.0f, 1.0f, [&](float v) { other = v; }))
        .OnComplete([&] { completed = true; });
    runner.Step(0.25f);
    EXPECT_FLOAT_EQ(*icon, 0.5f);
    icon.reset();
    // The dead tween would have ended inside this step. It must not touch the freed value, nor
    // stop the tween that was joined to it: 0.25 + 0.5 = 0.75.
    runner.Step(0.5f);
    EXPECT_FLOAT_EQ(other, 0.75f);
    runner.Step(0.25f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(other, 1.0f);
}

TEST(Sequence, DelayedCallRunsOnceAfterItsDelay) {
    TweenRunner runner;
    int calls = 0;
    runner.DelayedCall(0.25f, [&] { ++calls; });
    // 14 / 60 = 0.233 s is short of the delay, and the fifteenth step reaches 0.25 s.
    for (int i = 0; i < 14; ++i) runner.Step(Frame);
    EXPECT_EQ(calls, 0);
    runner.Step(Frame);
    EXPECT_EQ(calls, 1);
    // Long enough for several more delays of 0.25 s, so a call that repeated would show up here.
    runner.Step(1.0f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace Qor::Platform::Tweens
