/*
 * Keeps one list of counted wait nodes per frame phase and completes them as the frames advance.
 * The public wait methods build a node and hand it to Register; RunPhase then asks IsDue about
 * each listed node and ends the due ones through EndWait, which token cancellation and Shutdown
 * also use. Completing a node resumes its coroutine inline, so the lists, counters and flags are
 * brought up to date before each completion. BeginFrame must come before the first RunPhase, and
 * lastPhase decides whether a new wait still fits the current frame.
 */
#include "platform/tasks/FrameLoop.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/tasks/Detail/CancellationState.h"
#include "platform/tasks/SteadyRealTimeClock.h"

namespace Qor::Platform::Tasks {

namespace Detail {

// One pending wait. It is also the state of the task handed to the waiter and the callback node
// linked into its token, so a wait costs one allocation. The loop's phase list holds it until it
// is due or ended by its token.
struct WaitNode final : TaskCore, CancellationCallbackNode {
    explicit WaitNode(FrameLoop& loop) : loop(&loop) {}
    // EndWait unlinks the node before completing it, so an ended wait is no longer reached from
    // its token.
    void OnCanceled() override { loop->CancelWait(*this); }

    // Not owned. The loop's destructor ends the pending waits through Shutdown, which unlinks them
    // before this pointer goes stale.
    FrameLoop* loop;
    enum class Kind : std::uint8_t { Phase, Delay, Condition };

    Kind kind = Kind::Phase;
    DelayTiming timing = DelayTiming::Scaled;
    bool endValue = true;    // Condition: the condition's value that ends the wait
    std::int64_t frame = 0;  // Phase, Condition: the first frame it may end; Delay: its start frame
    // Delay: the length to reach; infinity is accepted and keeps the wait pending until it is
    // canceled.
    double seconds = 0;
    double elapsed = 0;  // Delay: scaled or unscaled time counted so far; real start time for Real
    std::unique_ptr<std::function<bool()>> condition;  // Condition only; kept apart to keep
                                                       // the common waits small
};

}  // namespace Detail

namespace {

// Top of a per-thread stack of living loops, linked through `previous`.
thread_local FrameLoop* currentLoop = nullptr;

// Fail recognizes this error type and records Canceled instead of Faulted.
std::exception_ptr CanceledError() { return std::make_exception_ptr(OperationCanceledException()); }

void ThrowIfShutDown(bool shutDown) {
    if (shutDown) throw InvalidOperationException("The frame loop has shut down");
}

}  // namespace

FrameLoop::FrameLoop(std::shared_ptr<IRealTimeClock> clock)
    : realTimeClock(clock ? std::move(clock) : std::make_shared<SteadyRealTimeClock>()),
      dispatcher(std::make_shared<MainThreadDispatcher>()),
      previous(currentLoop) {
    // Read before the loop installs itself, so a clock that throws here leaves the earlier loop
    // current.
    realTimeOrigin = realTimeClock->Seconds();
    currentLoop = this;
}

FrameLoop::~FrameLoop() {
    // Shutdown throws while this flag is set, and an exception leaving a destructor would end the
    // program.
    runningPhase = false;
    Shutdown();
    if (currentLoop == this) {
        currentLoop = previous;
    } else {
        // Loops may die out of order, so this one is cut out of the middle of the chain: with A, B
        // and C created in turn, destroying B makes C point back to A.
        for (FrameLoop* loop = currentLoop; loop; loop = loop->previous) {
            if (loop->previous == this) {
                loop->previous = previous;
                break;
            }
        }
    }
}

FrameLoop& FrameLoop::Current() {
    if (!currentLoop) throw InvalidOperationException("No frame loop is running");
    return *currentLoop;
}

FrameLoop* FrameLoop::TryCurrent() noexcept { return currentLoop; }

double FrameLoop::RealTimeSinceStartup() const { return realTimeClock->Seconds() - realTimeOrigin; }

void FrameLoop::SetTimeScale(float scale) {
    // Written as a negated comparison so that NaN is rejected too; 0 is allowed and stops scaled
    // time.
    if (!(scale >= 0) || std::isinf(scale)) throw ArgumentOutOfRangeException("scale");
    timeScale = scale;
}

std::optional<FramePhase> FrameLoop::CurrentPhase() const noexcept {
    if (lastPhase < 0) return std::nullopt;
    return static_cast<FramePhase>(lastPhase);
}

void FrameLoop::BeginFrame(float delta) {
    ThrowIfShutDown(shutDown);
    if (runningPhase) throw InvalidOperationException("A frame phase is running");
    if (!(delta >= 0) || std::isinf(delta)) throw ArgumentOutOfRangeException("deltaTime");
    // Nothing changes until the checks above have passed, so a rejected call leaves the clocks as
    // they were. With delta 0.5 and scale 0.5, scaled time gains 0.25 and unscaled time 0.5.
    ++frameCount;
    lastPhase = -1;
    unscaledDeltaTime = delta;
    deltaTime = delta * timeScale;
    unscaledTime += delta;
    time += deltaTime;
}

void FrameLoop::RunPhase(FramePhase phase) {
    ThrowIfShutDown(shutDown);
    if (runningPhase) throw InvalidOperationException("A frame phase is already running");
    if (frameCount == 0) throw InvalidOperationException("No frame has begun");
    const int index = static_cast<int>(phase);
    if (index < 0 || index >= FramePhaseCount) throw ArgumentOutOfRangeException("phase");
    if (index == lastPhase) {
        throw InvalidOperationException("Phase " + std::string(FramePhaseName(phase)) +
                                        " has already run in frame " + std::to_string(frameCount));
    }
    if (index < lastPhase) {
        throw InvalidOperationException(
            "Phase " + std::string(FramePhaseName(phase)) + " cannot run after " +
            std::string(FramePhaseName(static_cast<FramePhase>(lastPhase))) + " in frame " +
            std::to_string(frameCount));
    }
    // Set before any waiter resumes: DueFrame then sends a wait begun during this phase to the
    // next frame, which keeps a coroutine waiting in a loop from running twice in one phase.
    lastPhase = index;
    runningPhase = true;
    // Clears the flag on every way out, exceptions included; otherwise later calls would be
    // refused.
    struct Running {
        bool& flag;
        ~Running() { flag = false; }
    } running{runningPhase};

    // Posted work runs before the list is counted. An EarlyUpdate wait it registers is therefore
    // visited below, but its due frame is the next one, so it is kept.
    if (phase == FramePhase::EarlyUpdate) dispatcher->RunPending();
    // Read once, so all real-time delays in this run are judged against the same moment. Delays
    // are registered for Update only, hence the 0 elsewhere.
    const double realNow = phase == FramePhase::Update ? RealTimeSinceStartup() : 0;

    // Resumed coroutines may register new waits (appended to this very list, possibly moving its
    // storage) or cancel waits further down; so slots are re-read by index after every resume,
    // and only the entries present when the run began are visited. Kept entries slide down in
    // place; the ones appended during the run follow them, keeping registration order.
    WaitList& list = waits[static_cast<std::size_t>(index)];
    const std::size_t count = list.size();
    std::size_t keep = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Detail::WaitNode& node = *list[i];
        if (node.IsCompleted()) {  // ended by its token since the last run
            list[i] = nullptr;
            continue;
        }
        bool due = false;
        std::exception_ptr error;
        try {
            due = IsDue(node, realNow);
        } catch (...) {
            // A condition that throws ends its own wait with that error; the waits after it still
            // get their turn.
            due = true;
            error = std::current_exception();
        }
        if (!due) {
            if (keep != i) list[keep] = std::move(list[i]);
            ++keep;
            continue;
        }
        // The local reference keeps the node alive while its waiter runs, even if that waiter
        // drops the task or makes the list reallocate.
        auto ended = std::move(list[i]);
        EndWait(*ended, std::move(error));
    }
    // Closes the gap left by ended waits. With 4 entries at the start, 2 kept and 1 appended, the
    // entry at index 4 moves to index 2 and the size drops from 5 to 3.
    if (keep != count) {
        std::move(list.begin() + static_cast<std::ptrdiff_t>(count), list.end(),
                  list.begin() + static_cast<std::ptrdiff_t>(keep));
        list.resize(list.size() - (count - keep));
    }
}

bool FrameLoop::IsDue(Detail::WaitNode& node, double realNow) {
    using Kind = Detail::WaitNode::Kind;
    switch (node.kind) {
        case Kind::Phase:
            return node.frame <= frameCount;
        case Kind::Condition:
            // Tested before the condition is called, so a wait begun during this phase does not
            // evaluate it again in the same frame.
            if (node.frame > frameCount) return false;
            return (*node.condition)() == node.endValue;
        case Kind::Delay:
            switch (node.timing) {
                case DelayTiming::Real:
                    // For real time, `elapsed` holds the starting clock reading, not a sum.
                    return realNow - node.elapsed >= node.seconds;
                case DelayTiming::Scaled:
                    // The frame in which the delay began adds nothing. Delay(0.5) started in frame
                    // 3 before Update, at a scaled delta of 0.25, counts 0 in frame 3, 0.25 in
                    // frame 4 and ends in frame 5.
                    if (frameCount > node.frame) node.elapsed += deltaTime;
                    break;
                case DelayTiming::Unscaled:
                    if (frameCount > node.frame) node.elapsed += unscaledDeltaTime;
                    break;
            }
            // Moves the mark up to the frame just counted, so its delta cannot be added twice.
            node.frame = std::max(node.frame, frameCount);
            return node.elapsed >= node.seconds;
    }
    return true;
}

// The caller must keep the node alive and make sure it has not completed. The waiter may run any
// code, so unlinking, freeing the condition with its captures and lowering the count all come
// before completion.
void FrameLoop::EndWait(Detail::WaitNode& node, std::exception_ptr error) {
    node.Unlink();
    node.condition.reset();
    --pendingWaits;
    if (error) {
        node.Fail(std::move(error));  // resumes the waiter inline
    } else {
        node.Succeed();  // resumes the waiter inline
    }
}

void FrameLoop::CancelWait(Detail::WaitNode& node) noexcept {
    // Guards the pending count, which a second EndWait would lower again.
    if (node.IsCompleted()) return;
    // The node stays in its phase list (which keeps it alive) until that phase next runs.
    EndWait(node, CanceledError());
}

void FrameLoop::Shutdown() {
    if (shutDown) return;
    if (runningPhase) {
        throw InvalidOperationException("The frame loop cannot shut down while a phase is running");
    }
    // Both steps precede the first resume, so a coroutine that reacts to its cancellation by
    // asking for another wait gets an already canceled task.
    shutDown = true;
    dispatcher->Close();
    // Waits asked for from here on end canceled at once, so one pass leaves nothing behind; the
    // loop repeats only as a guard.
    for (bool ended = true; ended;) {
        ended = false;
        for (auto& phaseList : waits) {
            // Moved into a local because resumed coroutines run during the iteration; the local
            // also keeps the nodes alive.
            auto list = std::move(phaseList);
            phaseList.clear();
            for (auto& node : list) {
                // It may have been canceled by its token earlier, or by a waiter resumed earlier
                // in this pass.
                if (node->IsCompleted()) continue;
                ended = true;
                EndWait(*node, CanceledError());
            }
        }
    }
}

void FrameLoop::RunFrame(float delta) {
    BeginFrame(delta);
    for (int phase = 0; phase < FramePhaseCount; ++phase) RunPhase(static_cast<FramePhase>(phase));
}

void FrameLoop::RunFrames(int count, float delta) {
    if (count < 0) throw ArgumentOutOfRangeException("count");
    for (int i = 0; i < count; ++i) RunFrame(delta);
}

int FrameLoop::RunUntil(std::function<bool()> condition, float delta, int maxFrames) {
    if (!condition) throw ArgumentNullException("condition");
    if (maxFrames < 0) throw ArgumentOutOfRangeException("maxFrames");
    // The condition is checked once more than frames are run: a limit of 3 allows 4 checks around
    // 3 frames, and a limit of 0 a single check.
    for (int frames = 0;; ++frames) {
        if (condition()) return frames;
        if (frames == maxFrames) {
            throw TimeoutException("The condition was not met within " + std::to_string(maxFrames) +
                                   " frames");
        }
        RunFrame(delta);
    }
}

// In frame 7 with Update already begun, LateUpdate gives 7 and Update gives 8. Before the first
// frame the result is 0, which frame 1 satisfies.
std::int64_t FrameLoop::DueFrame(FramePhase phase) const noexcept {
    return static_cast<int>(phase) > lastPhase ? frameCount : frameCount + 1;
}

Task<void> FrameLoop::Register(Detail::TaskRef<Detail::WaitNode> node, FramePhase phase,
                               const CancellationToken& token) {
    if (shutDown || token.IsCancellationRequested()) {
        // Completed before anyone can await it, so the caller's co_await does not suspend and the
        // node enters no list.
        node->Cancel();
        return Task<void>(std::move(node));
    }
    if (token.CanBeCanceled()) token.State()->Register(*node);
    // The list takes its own reference, so dropping the returned task does not end the wait.
    waits[static_cast<std::size_t>(phase)].push_back(node);
    ++pendingWaits;
    return Task<void>(std::move(node));
}

Task<void> FrameLoop::WaitForPhase(FramePhase phase, CancellationToken token) {
    const int index = static_cast<int>(phase);
    // Register uses the phase as an array index without checking it again.
    if (index < 0 || index >= FramePhaseCount) throw ArgumentOutOfRangeException("phase");
    auto node = Detail::TaskRef<Detail::WaitNode>::Make(*this);
    node->frame = DueFrame(phase);
    return Register(std::move(node), phase, token);
}

Task<void> FrameLoop::NextFrame(CancellationToken token) {
    return WaitForPhase(FramePhase::Update, std::move(token));
}

Task<void> FrameLoop::Delay(double seconds, DelayTiming timing, CancellationToken token) {
    if (!(seconds >= 0)) throw ArgumentOutOfRangeException("seconds");
    auto node = Detail::TaskRef<Detail::WaitNode>::Make(*this);
    node->kind = Detail::WaitNode::Kind::Delay;
    node->timing = timing;
    node->seconds = seconds;
    // Marks the current frame as already counted, since its delta covers time before the delay
    // began.
    node->frame = frameCount;
    if (timing == DelayTiming::Real) node->elapsed = RealTimeSinceStartup();
    return Register(std::move(node), FramePhase::Update, token);
}

Task<void> FrameLoop::WaitUntil(std::function<bool()> condition, FramePhase phase,
                                CancellationToken token) {
    return WaitForCondition(std::move(condition), true, phase, std::move(token));
}

Task<void> FrameLoop::WaitWhile(std::function<bool()> condition, FramePhase phase,
                                CancellationToken token) {
    return WaitForCondition(std::move(condition), false, phase, std::move(token));
}

Task<void> FrameLoop::WaitForCondition(std::function<bool()> condition, bool endValue,
                                       FramePhase phase, CancellationToken token) {
    if (!condition) throw ArgumentNullException("condition");
    const int index = static_cast<int>(phase);
    if (index < 0 || index >= FramePhaseCount) throw ArgumentOutOfRangeException("phase");
    auto node = Detail::TaskRef<Detail::WaitNode>::Make(*this);
    // Comes before the first check, so the condition is not called for a wait that is canceled
    // from the start.
    if (shutDown || token.IsCancellationRequested()) {
        node->Cancel();
        return Task<void>(std::move(node));
    }
    try {
        if (condition() == endValue) {
            node->Succeed();
            return Task<void>(std::move(node));
        }
    } catch (...) {
        // The error goes into the task, where awaiting it rethrows, instead of leaving this call.
        node->Fail(std::current_exception());
        return Task<void>(std::move(node));
    }
    node->kind = Detail::WaitNode::Kind::Condition;
    node->endValue = endValue;
    // The condition has just run and may have canceled the token or shut the loop down; Register
    // tests both again.
    node->frame = DueFrame(phase);
    node->condition = std::make_unique<std::function<bool()>>(std::move(condition));
    return Register(std::move(node), phase, token);
}

}  // namespace Qor::Platform::Tasks
