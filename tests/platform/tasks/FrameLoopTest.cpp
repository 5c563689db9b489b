/*
 * Checks the rules of the frame loop: in which frame and phase a wait ends, how the clocks
 * advance, which calls are refused, and which loop counts as current. A frame is BeginFrame
 * followed by RunPhase for the phases in order, and RunFrame does the whole of it. Most rules are
 * tables of cases run by one shared body, so a new rule usually means a new row. Coroutines
 * started by the tests report through shared Outcome objects or event lists, because they resume
 * inside the loop's calls and not in the test body.
 */
#include "platform/tasks/FrameLoop.h"

#include <gtest/gtest.h>

#include "platform/tasks/Waits.h"
#include "tests/platform/tasks/TaskTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Tasks {
namespace {

using Testing::LoopTest;
using Testing::Outcome;
using Testing::Record;

constexpr FramePhase Early = FramePhase::EarlyUpdate;
constexpr FramePhase Update = FramePhase::Update;
constexpr FramePhase Late = FramePhase::LateUpdate;
constexpr FramePhase PostLate = FramePhase::PostLateUpdate;
constexpr FramePhase Last = FramePhase::LastPostLateUpdate;

// When, in frame 2, a wait is started: before the phase `at` runs (after the earlier phases),
// while `at` runs (from a coroutine resumed by it), or after `at` has run.
enum class Start { Before, During, After };

// One row of the wait rules. Frames count from 1, and the body uses up frame 1 before the wait
// starts, so a wait that ends in the frame it was started in has `frame` 2 and one that carries
// over has 3.
struct PhaseCase {
    Start when;
    FramePhase at;
    FramePhase waitFor;  // the phase waited for; NextFrame when `oneFrame`
    bool oneFrame;
    int frame;  // the frame in which the wait ends
    FramePhase endsAt;
};

// GoogleTest needs a unique name for each case of a suite. Start, phase and target together tell
// the rows apart, so a new row must differ in at least one of them.
std::string Name(const PhaseCase& c) {
    const char* when = c.when == Start::Before   ? "Before"
                       : c.when == Start::During ? "During"
                                                 : "After";
    return std::string(when) + std::string(FramePhaseName(c.at)) + "_" +
           (c.oneFrame ? std::string("NextFrame") : std::string(FramePhaseName(c.waitFor)));
}

// The tests count on this running up to its first suspension as soon as it is called, so that the
// wait is registered at the point of the call.
Task<void> StartWait(FramePhase waitFor, bool oneFrame, std::shared_ptr<Outcome> outcome) {
    auto& loop = FrameLoop::Current();
    // A named local, not `?:` inside the co_await: g++ 12 destroys such a temporary twice.
    Task<void> wait = oneFrame ? loop.NextFrame() : loop.WaitForPhase(waitFor);
    co_await Record(wait, outcome);
}

// Waits for `at` first, so the code after it runs while the loop is resuming the waits of that
// phase. That is the only way here to start a wait during a phase.
Task<void> StartDuring(FramePhase at, FramePhase waitFor, bool oneFrame,
                       std::shared_ptr<Outcome> outcome) {
    co_await WaitForPhase(at);
    co_await StartWait(waitFor, oneFrame, outcome);
}

// LoopTest is already a GoogleTest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class PhaseRule : public LoopTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(PhaseRule, EndsAtTheFrameAndPhaseOfTheRules) {
    const auto& c = GetParam();
    auto outcome = std::make_shared<Outcome>();
    std::vector<Task<void>> running;
    // Uses up frame 1, so that the cases start from a loop that has already completed a frame.
    loop.RunFrame(Dt);
    // Must be started between the two frames: its own wait for `at` then ends in frame 2, as the
    // table expects. Started after `at` had run, it would begin the tested wait one frame late.
    if (c.when == Start::During)
        running.push_back(StartDuring(c.at, c.waitFor, c.oneFrame, outcome));
    loop.BeginFrame(Dt);
    // Runs the phases one by one in place of RunFrame, to get in between them. This relies on the
    // enumerators counting up from 0 in running order.
    for (int i = 0; i < FramePhaseCount; ++i) {
        const auto phase = static_cast<FramePhase>(i);
        if (c.when == Start::Before && phase == c.at) {
            running.push_back(StartWait(c.waitFor, c.oneFrame, outcome));
        }
        loop.RunPhase(phase);
        if (c.when == Start::After && phase == c.at) {
            running.push_back(StartWait(c.waitFor, c.oneFrame, outcome));
        }
    }
    // Runs frames 3 and 4. The latest end in the table is frame 3, so frame 4 is there to show up
    // a wait that resumes its coroutine a second time.
    loop.RunFrames(2, Dt);
    ASSERT_TRUE(outcome->ended);
    EXPECT_EQ(outcome->resumes, 1);
    EXPECT_EQ(outcome->frame, c.frame);
    EXPECT_EQ(outcome->phase, c.endsAt);
    EXPECT_EQ(outcome->error, "");
}

// Example: {During, Late, Early} starts in frame 2 while LateUpdate runs. EarlyUpdate of frame 2
// has passed, so the wait ends at EarlyUpdate of frame 3. NextFrame follows the same rule with
// Update as its target: begun before Update of frame 2 it ends in that very frame, not a full
// frame later.
INSTANTIATE_TEST_SUITE_P(
    Table, PhaseRule,
    ::testing::Values(
        // A phase not reached yet ends in this frame.
        PhaseCase{Start::Before, Early, Early, false, 2, Early},
        PhaseCase{Start::Before, Update, Update, false, 2, Update},
        PhaseCase{Start::Before, Late, Late, false, 2, Late},
        PhaseCase{Start::Before, PostLate, PostLate, false, 2, PostLate},
        PhaseCase{Start::Before, Last, Last, false, 2, Last},
        PhaseCase{Start::Before, Early, Last, false, 2, Last},
        PhaseCase{Start::During, Early, Update, false, 2, Update},
        PhaseCase{Start::During, Update, Late, false, 2, Late},
        PhaseCase{Start::During, PostLate, Last, false, 2, Last},
        PhaseCase{Start::After, Update, Last, false, 2, Last},
        // A wait begun while its phase runs ends at that phase of the next frame.
        PhaseCase{Start::During, Early, Early, false, 3, Early},
        PhaseCase{Start::During, Update, Update, false, 3, Update},
        PhaseCase{Start::During, Late, Late, false, 3, Late},
        PhaseCase{Start::During, PostLate, PostLate, false, 3, PostLate},
        PhaseCase{Start::During, Last, Last, false, 3, Last},
        // A phase already passed ends in the next frame.
        PhaseCase{Start::After, Early, Early, false, 3, Early},
        PhaseCase{Start::After, Update, Update, false, 3, Update},
        PhaseCase{Start::After, Late, Update, false, 3, Update},
        PhaseCase{Start::During, Late, Early, false, 3, Early},
        PhaseCase{Start::After, Last, Early, false, 3, Early},
        PhaseCase{Start::After, Last, Last, false, 3, Last},
        // One frame ends at the next Update point.
        PhaseCase{Start::Before, Early, Update, true, 2, Update},
        PhaseCase{Start::During, Early, Update, true, 2, Update},
        PhaseCase{Start::Before, Update, Update, true, 2, Update},
        PhaseCase{Start::During, Update, Update, true, 3, Update},
        PhaseCase{Start::After, Update, Update, true, 3, Update},
        PhaseCase{Start::During, Last, Update, true, 3, Update},
        PhaseCase{Start::After, Last, Update, true, 3, Update}),
    [](const auto& info) { return Name(info.param); });

TEST_F(LoopTest, AWaitStartedBeforeTheFirstFrameEndsInTheFirstFrame) {
    auto early = std::make_shared<Outcome>();
    auto last = std::make_shared<Outcome>();
    auto a = Record(loop.WaitForPhase(Early), early);
    auto b = Record(loop.WaitForPhase(Last), last);
    // No phase has run yet, so both targets still lie ahead and frame 1 reaches them.
    loop.RunFrame(Dt);
    EXPECT_EQ(early->frame, 1);
    EXPECT_EQ(last->frame, 1);
    EXPECT_EQ(last->phase, Last);
}

Task<void> Logs(Task<void> wait, std::shared_ptr<std::vector<std::string>> events,
                std::string name) {
    co_await wait;
    events->push_back(name);
}

TEST_F(LoopTest, WaitsOfOnePhaseResumeInRegistrationOrderWhateverTheirKind) {
    auto events = std::make_shared<std::vector<std::string>>();
    int frames = 0;
    // Four kinds of wait that fall due in the same frame. The order of these lines is the order
    // expected below, so moving one means changing the list too.
    auto a = Logs(loop.Delay(0), events, "delay");
    auto b = Logs(loop.WaitUntil([&frames] { return frames > 0; }), events, "condition");
    auto c = Logs(loop.NextFrame(), events, "next frame");
    auto d = Logs(loop.WaitForPhase(Update), events, "phase");
    // Changed only after the wait was registered, so the condition is false at registration and
    // first holds when the frame runs.
    frames = 1;
    loop.RunFrame(Dt);
    EXPECT_EQ(*events, (std::vector<std::string>{"delay", "condition", "next frame", "phase"}));
}

// The expected delta times are those of the last frame, while the two times are sums over the
// frames listed.
struct ClockCase {
    const char* name;
    std::vector<std::pair<float, float>> frames;  // (time scale, delta) of each frame
    float deltaTime;
    float unscaledDeltaTime;
    double time;
    double unscaledTime;
};

class Clocks : public LoopTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(Clocks, AdvanceAtBeginFrame) {
    const auto& c = GetParam();
    for (const auto& [scale, delta] : c.frames) {
        // Set before the frame begins, because BeginFrame is where the scale is applied.
        loop.SetTimeScale(scale);
        loop.RunFrame(delta);
    }
    EXPECT_EQ(loop.FrameCount(), static_cast<std::int64_t>(c.frames.size()));
    EXPECT_FLOAT_EQ(loop.DeltaTime(), c.deltaTime);
    EXPECT_FLOAT_EQ(loop.UnscaledDeltaTime(), c.unscaledDeltaTime);
    EXPECT_DOUBLE_EQ(loop.Time(), c.time);
    EXPECT_DOUBLE_EQ(loop.UnscaledTime(), c.unscaledTime);
}

// Example: "Resumed" runs 0.25 at scale 0, then 0.5 at scale 0.5. The scaled deltas are 0 and
// 0.25, so Time is 0.25, while UnscaledTime is 0.25 + 0.5 = 0.75. The deltas are powers of two,
// which float holds exactly; a delta such as 0.1f would miss the double comparison.
INSTANTIATE_TEST_SUITE_P(
    Table, Clocks,
    ::testing::Values(ClockCase{"None", {}, 0, 0, 0, 0},
                      ClockCase{"Plain", {{1, 0.25f}, {1, 0.5f}}, 0.5f, 0.5f, 0.75, 0.75},
                      ClockCase{"Doubled", {{2, 0.25f}, {2, 0.25f}}, 0.5f, 0.25f, 1.0, 0.5},
                      ClockCase{"Paused", {{1, 0.25f}, {0, 0.25f}, {0, 0.5f}}, 0, 0.5f, 0.25, 1.0},
                      ClockCase{"Resumed", {{0, 0.25f}, {0.5f, 0.5f}}, 0.25f, 0.5f, 0.25, 0.75}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoopTest, ATimeScaleSetDuringAFrameAppliesFromTheNextOne) {
    loop.BeginFrame(0.5f);
    // The delta of the open frame was fixed by BeginFrame, so it stays 0.5 here and becomes 0 only
    // with the next frame.
    loop.SetTimeScale(0);
    EXPECT_FLOAT_EQ(loop.DeltaTime(), 0.5f);
    loop.RunFrame(0.5f);
    EXPECT_FLOAT_EQ(loop.DeltaTime(), 0);
    EXPECT_FLOAT_EQ(loop.TimeScale(), 0);
}

TEST_F(LoopTest, RealTimeRunsOnAtTimeScaleZero) {
    clock->Advance(3);  // before the loop's frames: start-up is when the loop was made
    auto later = std::make_shared<ManualRealTimeClock>();
    FrameLoop other(later);
    later->Advance(1.5);
    other.SetTimeScale(0);
    // Running a frame does not move the manual clock: real time stays at 1.5 with no Dt added, and
    // Time stays at 0 because of the scale.
    other.RunFrame(Dt);
    EXPECT_DOUBLE_EQ(other.RealTimeSinceStartup(), 1.5);
    EXPECT_DOUBLE_EQ(other.Time(), 0);
    EXPECT_DOUBLE_EQ(loop.RealTimeSinceStartup(), 3);
}

struct MisuseCase {
    const char* name;
    // A plain function pointer, so the lambdas cannot capture and reach the loop only through
    // their parameter.
    void (*act)(FrameLoop&);
    const char* message;
};

class Misuse : public LoopTest, public ::testing::WithParamInterface<MisuseCase> {};

TEST_P(Misuse, IsRefusedWithItsMessage) {
    const auto& c = GetParam();
    // Catches the base class because the rows may throw different types; only the message is
    // compared. ADD_FAILURE records the failure without throwing, so it does not end up in the
    // handler.
    try {
        c.act(loop);
        ADD_FAILURE() << "expected an error";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
}

// The phase rows show that phases may be skipped but not repeated or run backwards:
// "PhaseOutOfOrder" runs LateUpdate without Update and is refused only at EarlyUpdate. Its message
// says frame 2 because the RunFrame before it was frame 1.
INSTANTIATE_TEST_SUITE_P(
    Table, Misuse,
    ::testing::Values(MisuseCase{"PhaseBeforeAnyFrame", [](FrameLoop& l) { l.RunPhase(Update); },
                                 "No frame has begun"},
                      MisuseCase{"PhaseTwice",
                                 [](FrameLoop& l) {
                                     l.BeginFrame(0.1f);
                                     l.RunPhase(Update);
                                     l.RunPhase(Update);
                                 },
                                 "Phase Update has already run in frame 1"},
                      MisuseCase{"PhaseOutOfOrder",
                                 [](FrameLoop& l) {
                                     l.RunFrame(0.1f);
                                     l.BeginFrame(0.1f);
                                     l.RunPhase(Late);
                                     l.RunPhase(Early);
                                 },
                                 "Phase EarlyUpdate cannot run after LateUpdate in frame 2"},
                      MisuseCase{"NegativeDelta", [](FrameLoop& l) { l.BeginFrame(-0.1f); },
                                 "Specified argument was out of the range of valid values."},
                      MisuseCase{"NegativeTimeScale", [](FrameLoop& l) { l.SetTimeScale(-1); },
                                 "Specified argument was out of the range of valid values."},
                      MisuseCase{"FrameAfterShutdown",
                                 [](FrameLoop& l) {
                                     l.Shutdown();
                                     l.RunFrame(0.1f);
                                 },
                                 "The frame loop has shut down"},
                      MisuseCase{"NegativeDelay", [](FrameLoop& l) { (void)l.Delay(-1); },
                                 "Specified argument was out of the range of valid values."},
                      MisuseCase{"NoCondition", [](FrameLoop& l) { (void)l.WaitUntil(nullptr); },
                                 "Value cannot be null."}),
    [](const auto& info) { return std::string(info.param.name); });

Task<void> RunsAFrameFromInside(Task<void> wait, std::shared_ptr<std::string> error) {
    co_await wait;
    try {
        // Reached while the loop is inside Update, since the loop itself resumes this coroutine.
        // The error is caught here so that the test can compare its text.
        FrameLoop::Current().RunFrame(0.1f);
    } catch (const InvalidOperationException& e) {
        *error = e.what();
    }
}

TEST_F(LoopTest, AFrameCannotStartInsideAPhase) {
    auto error = std::make_shared<std::string>();
    auto task = RunsAFrameFromInside(loop.NextFrame(), error);
    loop.RunFrame(Dt);
    EXPECT_EQ(*error, "A frame phase is running");
    // The refused call must not leave the loop believing that a phase is still running.
    EXPECT_FALSE(loop.IsRunningPhase());
}

TEST(CurrentLoop, IsTheNewestLiveLoopOfTheThread) {
    // Needs a thread without a live loop, so a test that ran earlier must not have left one
    // behind.
    EXPECT_EQ(FrameLoop::TryCurrent(), nullptr);
    EXPECT_THROW_MESSAGE(FrameLoop::Current(), InvalidOperationException,
                         "No frame loop is running");
    EXPECT_THROW_MESSAGE((void)NextFrame(), InvalidOperationException, "No frame loop is running");
    {
        FrameLoop outer;
        EXPECT_EQ(&FrameLoop::Current(), &outer);
        // On the heap so that it can be destroyed before `inner`, which plain scoping would not
        // allow.
        auto middle = std::make_unique<FrameLoop>();
        {
            FrameLoop inner;
            EXPECT_EQ(&FrameLoop::Current(), &inner);
            middle.reset();  // out of order: the chain skips it
            EXPECT_EQ(&FrameLoop::Current(), &inner);
        }
        // `inner` was made while `middle` was the current loop. Falling back to `middle` here
        // would give out a destroyed object.
        EXPECT_EQ(&FrameLoop::Current(), &outer);
    }
    EXPECT_EQ(FrameLoop::TryCurrent(), nullptr);
}

TEST_F(LoopTest, RunUntilReturnsTheFramesItRan) {
    // The condition is tested before each frame: frames 1 to 3 run, then it holds and 3 is
    // returned. A condition that holds from the start therefore runs no frame and gives 0.
    EXPECT_EQ(loop.RunUntil([this] { return loop.FrameCount() == 3; }, Dt), 3);
    EXPECT_EQ(loop.RunUntil([] { return true; }), 0);
    EXPECT_EQ(loop.FrameCount(), 3);
    EXPECT_THROW_MESSAGE(loop.RunUntil([] { return false; }, Dt, 5), TimeoutException,
                         "The condition was not met within 5 frames");
    // The 5 frames of the timed-out call really ran and are not undone: 3 + 5 = 8.
    EXPECT_EQ(loop.FrameCount(), 8);
}

}  // namespace
}  // namespace Qor::Platform::Tasks
