/*
 * Covers what happens inside one engine frame and how code hooks into it. The fixture's manual
 * stepping makes each frame explicit: a test registers waits, subscriptions, hooks or routines,
 * steps the engine, and compares the log with the exact order expected. The groups look in turn at
 * the order of the frame's parts, the clocks, the per-frame streams, the ordered phase hooks and
 * the routines bound to a component. Several tests change registrations or throw in the middle of
 * a frame, since the frame must still run to its end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameStreams.h"
#include "platform/rx/Operators.h"
#include "platform/rx/ReactiveProperty.h"
#include "tests/platform/engine/EngineTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Engine {
namespace {

using Tasks::FramePhase;
using Testing::EngineTest;
using Testing::Events;

// Listed in the order in which a frame runs them.
constexpr FramePhase AllPhases[] = {FramePhase::EarlyUpdate, FramePhase::Update,
                                    FramePhase::LateUpdate, FramePhase::PostLateUpdate,
                                    FramePhase::LastPostLateUpdate};

std::string Short(FramePhase phase) { return std::string(Tasks::FramePhaseName(phase)); }

// Both parameters are taken by value: the coroutine suspends and outlives the call, so a reference
// to the caller's argument could dangle by the time it resumes.
Tasks::Task<void> LogWait(FramePhase phase, std::shared_ptr<Events> log) {
    co_await Tasks::WaitForPhase(phase);
    log->push_back(Short(phase) + ".wait");
}

class Input final : public IInputSource {
public:
    explicit Input(std::shared_ptr<Events> log) : log(std::move(log)) {}
    void Pump() override { log->push_back("input"); }

private:
    std::shared_ptr<Events> log;
};

class StepOrder : public EngineTest {};

// Within each phase: the waits, then the subscriptions, then the components, then the hooks;
// before the phases: input, scene loads, starts; after them: destruction.
TEST_F(StepOrder, RunsEachPartOfTheFrameInItsPlace) {
    engine.SetInputSource(std::make_shared<Input>(log));
    // The builder runs inside the frame and not when the load is requested: the log is emptied
    // before the step, and "build" still turns up after it.
    engine.RegisterScene("Level", [this](Scene) { log->push_back("build"); });
    Tasks::Forget(engine.LoadAdditive("Level"));
    Node& node = NewNode("n");
    auto& probe = AddProbe(node, "c");
    // Destroying during the update takes effect only at the end of the frame, so the component
    // still gets its late update, and its disable and destroy are the last two entries.
    probe.onUpdate = [&probe] { probe.Destroy(); };
    std::vector<Rx::Disposable> subscriptions;
    for (FramePhase phase : AllPhases) {
        Tasks::Forget(LogWait(phase, log));
        subscriptions.push_back(engine.EveryFrame(phase).Subscribe(
            [this, phase](const Rx::FrameTick&) { log->push_back(Short(phase) + ".sub"); }));
        subscriptions.push_back(engine.AddPhaseHook(phase, [this, phase](const Rx::FrameTick&) {
            log->push_back(Short(phase) + ".hook");
        }));
    }
    // Drops what the setup has already logged, so that the comparison covers exactly one frame.
    Take();
    Step();
    EXPECT_EQ(Take(), (Events{"input",
                              "build",
                              "c.start",
                              "EarlyUpdate.wait",
                              "EarlyUpdate.sub",
                              "EarlyUpdate.hook",
                              "Update.wait",
                              "Update.sub",
                              "c.update",
                              "Update.hook",
                              "LateUpdate.wait",
                              "LateUpdate.sub",
                              "c.late",
                              "LateUpdate.hook",
                              "PostLateUpdate.wait",
                              "PostLateUpdate.sub",
                              "PostLateUpdate.hook",
                              "LastPostLateUpdate.wait",
                              "LastPostLateUpdate.sub",
                              "LastPostLateUpdate.hook",
                              "c.disable",
                              "c.destroy"}));
}

TEST_F(StepOrder, RefusesANestedStepAndABadDelta) {
    // The nested call is made from a component's update, where a frame is sure to be running. The
    // exception is caught on the spot, so the outer frame carries on.
    AddProbe(NewNode("n"), "c").onUpdate = [this] {
        EXPECT_THROW_MESSAGE(engine.Step(Dt), InvalidOperationException,
                             "Step cannot run inside a frame.");
    };
    Step();
    EXPECT_THROW(engine.Step(-1.0f), ArgumentOutOfRangeException);
    // A refused step must not leave the engine marked as inside a frame, or the next step would be
    // turned away as nested.
    EXPECT_FALSE(engine.IsInFrame());
    Step();  // the engine goes on
}

TEST_F(StepOrder, RunsFramesAndRunsUntilAConditionHolds) {
    engine.RunFrames(3, Dt);
    EXPECT_EQ(engine.GetClock().FrameCount(), 3);
    // Returns the number of frames it ran: from frame 3 to frame 5 makes 2. The condition is
    // tested before the first frame, so one that already holds gives 0, and the last argument caps
    // the frames before the timeout.
    EXPECT_EQ(engine.RunUntil([this] { return engine.GetClock().FrameCount() == 5; }, Dt), 2);
    EXPECT_EQ(engine.RunUntil([] { return true; }), 0);
    EXPECT_THROW_MESSAGE(engine.RunUntil([] { return false; }, Dt, 4), TimeoutException,
                         "The condition was not met within 4 frames");
}

TEST_F(StepOrder, AdvancesTheClocksWithTheTimeScaleWhileRealTimeRunsOn) {
    // This copy stays connected to the engine: a scale set through it governs the next step, and
    // it reads the values that step produces.
    Clock time = engine.GetClock();
    Step();
    // With a scale of zero the second step adds nothing to the scaled time, which stays at 0.25,
    // while the unscaled time goes on to 0.5. Real time shows 0.5 only because the manual clock
    // was advanced by that much.
    time.SetTimeScale(0.0f);
    clock->Advance(0.5);
    Step();
    EXPECT_EQ(time.DeltaTime(), 0.0f);
    EXPECT_EQ(time.UnscaledDeltaTime(), Dt);
    EXPECT_EQ(time.Time(), 0.25);
    EXPECT_EQ(time.UnscaledTime(), 0.5);
    EXPECT_EQ(time.RealTimeSinceStartup(), 0.5);
    EXPECT_EQ(time.FrameCount(), 2);

    engine.SetTargetFrameRate(60);
    engine.SetSleepTimeout(Engine::NeverSleep);
    EXPECT_EQ(engine.TargetFrameRate(), 60);
    EXPECT_EQ(engine.SleepTimeout(), -1);
}

// ---- per-frame streams -----------------------------------------------------------------------

class FrameStreams : public EngineTest {};

TEST_F(FrameStreams, DeliverInSubscriptionOrderWithTheFramesDeltas) {
    engine.GetClock().SetTimeScale(2.0f);
    std::vector<std::string> seen;
    // The free function takes no engine and uses the running one, here the fixture's. At double
    // scale the 0.25 step arrives as 0.5 scaled and 0.25 unscaled.
    Rx::Disposable a = EveryUpdate().Subscribe([&](const Rx::FrameTick& tick) {
        seen.push_back("a " + std::to_string(tick.deltaTime) + " " +
                       std::to_string(tick.unscaledDeltaTime));
    });
    Rx::Disposable b = EveryUpdate().Subscribe([&](const Rx::FrameTick&) { seen.push_back("b"); });
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"a 0.500000 0.250000", "b"}));
}

TEST_F(FrameStreams, ADisposalDuringADeliverySkipsTheDisposedAndAnAdditionWaits) {
    std::vector<std::string> seen;
    // Declared ahead of the first subscription because its handler captures them by reference;
    // they are filled in before the step that runs it.
    Rx::Disposable second;
    Rx::Disposable added;
    Rx::Disposable first = EveryLateUpdate().Subscribe([&](const Rx::FrameTick&) {
        seen.push_back("first");
        // The second subscriber is next in line in this very delivery and must still be skipped.
        second.Dispose();
        first.Dispose();  // its own handle, from inside its handler
        // Runs after the handler has dropped its own subscription, so its captures must stay alive
        // until it returns. The new subscriber misses the current delivery and is first called in
        // the next frame.
        if (!added.IsHeld())
            added =
                EveryLateUpdate().Subscribe([&](const Rx::FrameTick&) { seen.push_back("added"); });
    });
    second = EveryLateUpdate().Subscribe([&](const Rx::FrameTick&) { seen.push_back("second"); });
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "added"}));
}

TEST_F(FrameStreams, ALogsAFailingSubscriberAndTheOthersStillRun) {
    LogCapture capture;
    int after = 0;
    // The failing subscriber is registered first, so the count of the other one shows that
    // delivery went on after the exception. The exception itself ends up in the log under its
    // message.
    Rx::Disposable bad = EveryEndOfFrame().Subscribe(
        [](const Rx::FrameTick&) { throw InvalidOperationException("bad subscriber"); });
    Rx::Disposable good = EveryEndOfFrame().Subscribe([&](const Rx::FrameTick&) { ++after; });
    Step();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(capture.Messages(LogLevel::Exception), (std::vector<std::string>{"bad subscriber"}));
}

TEST_F(FrameStreams, SampleAndIntervalCountFrameTimeAtTheUpdatePoint) {
    // The 1 is overwritten before the first half second is up, so it is not sampled. Steps of 0.25
    // add up exactly in binary, so the marks at 0.5 and 1.0 are hit without rounding.
    Rx::ReactiveProperty<int> value(0);
    std::vector<int> sampled;
    Rx::Disposable sampling =
        Sample(value, 0.5f).Subscribe([&](const int& v) { sampled.push_back(v); });
    int ticks = 0;
    Rx::Disposable interval = Interval(0.5f).Subscribe([&] { ++ticks; });
    value.Set(1);
    Step();  // 0.25 s
    value.Set(2);
    Step();  // 0.5 s: samples 2
    Step();  // 0.75 s: nothing new
    value.Set(3);
    Step();  // 1.0 s: samples 3
    EXPECT_EQ(sampled, (std::vector<int>{2, 3}));
    EXPECT_EQ(ticks, 2);
}

// Does without the fixture, whose own engine would still be running and would keep EveryUpdate
// from throwing at the end.
TEST(FrameStreamsWithoutEngine, SubscribingAfterTheEngineIsGoneDoesNothing) {
    Rx::Observable<Rx::FrameTick> stream;
    {
        Engine engine;
        stream = engine.EveryUpdate();
    }
    Rx::Disposable handle = stream.Subscribe([](const Rx::FrameTick&) {});
    EXPECT_FALSE(handle.IsHeld());
    EXPECT_THROW_MESSAGE(EveryUpdate(), InvalidOperationException, "No engine is running");
}

// ---- phase hooks -----------------------------------------------------------------------------

class PhaseHooks : public EngineTest {};

TEST_F(PhaseHooks, RunByOrderThenRegistrationAndMayChangeWhileRunning) {
    LogCapture capture;
    std::vector<Rx::Disposable> handles;
    Rx::Disposable late;
    Rx::Disposable doomed;
    auto hook = [this](std::string name) {
        return [this, name](const Rx::FrameTick&) { log->push_back(name); };
    };
    // Lower numbers run first and equal ones in the order of registration, so the first frame goes
    // a-1, b0, c0, the failing hook and d2, although b0 was registered before a-1.
    handles.push_back(engine.AddPhaseHook(FramePhase::Update, hook("b0"), 0));
    handles.push_back(engine.AddPhaseHook(
        FramePhase::Update,
        [&](const Rx::FrameTick&) {
            log->push_back("a-1");
            // This hook runs ahead of the doomed one, which is therefore removed before it ever
            // gets a turn.
            doomed.Dispose();
            // Its order of -5 would put it first, but the running pass has already begun, so it
            // starts with the next frame. The check keeps later frames from adding it again.
            if (!late.IsHeld()) late = engine.AddPhaseHook(FramePhase::Update, hook("late"), -5);
        },
        -1));
    handles.push_back(engine.AddPhaseHook(FramePhase::Update, hook("c0"), 0));
    doomed = engine.AddPhaseHook(FramePhase::Update, hook("doomed"), 3);
    // Placed between c0 and d2, so the presence of d2 in the log shows that a throwing hook does
    // not end the pass.
    handles.push_back(engine.AddPhaseHook(
        FramePhase::Update,
        [](const Rx::FrameTick&) { throw InvalidOperationException("hook failed"); }, 1));
    handles.push_back(engine.AddPhaseHook(FramePhase::Update, hook("d2"), 2));
    Step();
    EXPECT_EQ(Take(), (Events{"a-1", "b0", "c0", "d2"}));
    Step();
    EXPECT_EQ(Take(), (Events{"late", "a-1", "b0", "c0", "d2"}));
    handles.at(2).Dispose();  // c0
    Step();
    EXPECT_EQ(Take(), (Events{"late", "a-1", "b0", "d2"}));
    // The failing hook stays registered after it throws, which makes one logged exception for each
    // of the three frames.
    EXPECT_EQ(capture.Messages(LogLevel::Exception).size(), 3u);
}

// ---- routines --------------------------------------------------------------------------------

class Blinker : public Component {
public:
    explicit Blinker(std::shared_ptr<Events> log) : log(std::move(log)) {}

    // The name is a copy kept in the coroutine, which goes on long after the starting call has
    // returned.
    Tasks::Task<void> Blink(std::string name, Tasks::CancellationToken token) {
        for (;;) {
            try {
                co_await Tasks::NextFrame(token);
            } catch (const OperationCanceledException&) {
                log->push_back(name + " stopped");
                // The rethrow is what ends the routine as canceled; without it the loop would
                // carry on after the stop.
                throw;
            }
            log->push_back(name + " blink");
        }
    }

    std::shared_ptr<Events> log;
};

class Routines : public EngineTest {};

TEST_F(Routines, StopWhenTheComponentIsDisabledOrDestroyed) {
    Node& node = NewNode("n");
    auto& blinker = node.AddComponent<Blinker>(log);
    // Only the name is given here; StartRoutine adds the token that Blink takes as its last
    // argument.
    Tasks::Task<void> first = blinker.StartRoutine(&Blinker::Blink, &blinker, std::string("one"));
    Step();
    // Deactivating the node cancels at once: the task is already canceled before another step is
    // taken.
    node.SetActive(false);
    EXPECT_TRUE(first.IsCanceled());
    node.SetActive(true);
    Tasks::Task<void> second = blinker.StartRoutine(&Blinker::Blink, &blinker, std::string("two"));
    Step();
    // Destruction waits for the end of the next frame, so the routine blinks once more before it
    // stops. That is why "two blink" appears twice in the log.
    blinker.Destroy();
    Step();
    EXPECT_TRUE(second.IsCanceled());
    EXPECT_EQ(Take(),
              (Events{"one blink", "one stopped", "two blink", "two blink", "two stopped"}));
}

TEST_F(Routines, StopAllRoutinesLeavesLaterRoutinesRunning) {
    auto& blinker = NewNode("n").AddComponent<Blinker>(log);
    Tasks::Task<void> first = blinker.StartRoutine(&Blinker::Blink, &blinker, std::string("one"));
    // Cancels what is running now and no more: the component stays enabled, and a routine started
    // afterwards gets a token that is not yet canceled.
    blinker.StopAllRoutines();
    Tasks::Task<void> second = blinker.StartRoutine(&Blinker::Blink, &blinker, std::string("two"));
    Step();
    EXPECT_TRUE(first.IsCanceled());
    EXPECT_FALSE(second.IsCompleted());
    EXPECT_EQ(Take(), (Events{"one stopped", "two blink"}));
}

TEST_F(Routines, RefuseToStartOnAComponentThatIsNotActiveAndEnabled) {
    auto& blinker = NewNode("Lamp").AddComponent<Blinker>(log);
    blinker.SetEnabled(false);
    // Disabling cancels one token and leaves the other alone, so work tied to the component's
    // whole life survives being switched off.
    EXPECT_TRUE(blinker.DisableToken().IsCancellationRequested());
    EXPECT_FALSE(blinker.DestroyToken().IsCancellationRequested());
    EXPECT_THROW_MESSAGE(
        Tasks::Forget(blinker.StartRoutine(&Blinker::Blink, &blinker, std::string("x"))),
        InvalidOperationException,
        "Cannot start a routine on Qor.Platform.Engine.(anonymous namespace).Blinker of node "
        "\"Lamp\": it is not active and enabled.");
}

TEST_F(Routines, TheDestroyTokenIsCanceledBeforeOnDestroyRuns) {
    auto& probe = AddProbe(NewNode("n"), "p");
    // Taken before the destruction and read inside the callback, so cleanup code can rely on
    // seeing the cancellation already made.
    Tasks::CancellationToken token = probe.DestroyToken();
    bool canceledInOnDestroy = false;
    probe.onDestroy = [&] { canceledInOnDestroy = token.IsCancellationRequested(); };
    probe.Destroy();
    Step();
    EXPECT_TRUE(canceledInOnDestroy);
}

}  // namespace
}  // namespace Qor::Platform::Engine
