#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/Task.h"
#include "platform/tweens/LoopType.h"
#include "platform/tweens/TimeMode.h"

namespace Qor::Platform::Tweens {

class Sequence;
class TweenRunner;

// Times within this many seconds of a tween's end (or of a cycle's end) count as that end. Time
// is counted in double, so the margin only absorbs the rounding of the frame deltas: a 0.25 s
// tween stepped with dt = 1/60 ends on the 15th step, never on the 16th.
inline constexpr double TimeEpsilon = 1e-6;

// Lets only the runner and sequences make tweens, so every tween lives in a std::shared_ptr.
class TweenKey {
    friend class TweenRunner;
    friend class Sequence;
    TweenKey() = default;
};

// A tween: something that plays over time and then ends, once. Tweeners animate a value,
// sequences arrange tweens and callbacks on a timeline. Tweens are made by a TweenRunner, which
// steps them (or by a sequence that holds them); TweenHandle keeps one for later.
//
// Timeline: the start delay, then `cycles` cycles of CycleDuration() seconds (Restart or Yoyo),
// then the end delay; a tween does nothing during its start delay. Cycles -1 plays for ever (a
// tween of zero length plays once, having no time to repeat in).
//
// Ends. Every tween ends exactly once, in one of two ways:
//   - Completed: at the natural end of its timeline or by Complete(). The target gets its end
//     values, then OnComplete runs, then the awaitable end completes successfully.
//   - Killed: by Kill(), when its target's guard expires (see SetTarget), or when the sequence
//     that holds it is killed. The target stays where it stands, OnComplete does not run; OnKill
//     runs, then the awaitable end ends canceled (awaiting it throws OperationCanceledException;
//     use Task::Completion() to wait without the throw).
// Complete() on a tween that loops for ever ends it at the end of its current cycle. Complete()
// and Kill() on a tween that has ended do nothing; both may be called from its own hooks and
// setters and during a runner's step.
//
// Settings: the timing (delays, cycles, duration) can change only before the tween first plays
// and before it joins a sequence (an InvalidOperationException "A tween's timing cannot change
// once it has started or joined a sequence." otherwise); hooks and the target can change at any
// time. Negative or non-finite durations and delays are an ArgumentOutOfRangeException naming
// the parameter; cycles below -1 an ArgumentOutOfRangeException "cycles".
//
// Main thread only.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetDelay(float seconds);
    Tween& SetEndDelay(float seconds);
    Tween& SetLoops(int cycles, LoopType type = LoopType::Restart);
    // Which of the runner's clocks drives the tween; ignored inside a sequence (the sequence's
    // clock drives its tweens).
    Tween& SetTimeMode(TimeMode mode);
    // The tween's target lives as long as `target` does: before each update (and before
    // Complete) the tween checks the guard and is killed quietly (no setter call; OnKill runs)
    // once it has expired. An empty guard counts as expired.
    Tween& SetTarget(std::weak_ptr<const void> target);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    void Complete();
    void Kill();
    // A paused tween keeps its place and is not advanced by its runner. Pausing a tween inside a
    // sequence has no effect: pause the sequence.
    void Pause() { paused = true; }
    void Play() { paused = false; }

    // Not yet ended.
    bool IsActive() const { return state == State::Active; }
    bool IsPlaying() const { return IsActive() && !paused; }
    bool IsComplete() const { return state == State::Completed; }
    bool IsKilled() const { return state == State::Killed; }
    // Held by a sequence, which advances it.
    bool IsNested() const { return nested; }
    // Advanced at least once past its start delay.
    bool HasStarted() const { return started; }

    float Delay() const { return delay; }
    float EndDelay() const { return endDelay; }
    int Cycles() const { return cycles; }
    LoopType Loop() const { return loopType; }
    TimeMode GetTimeMode() const { return timeMode; }
    // Seconds since the tween began, its start delay included.
    double Elapsed() const { return elapsed; }
    virtual double CycleDuration() const = 0;
    // Delay + cycles x cycle + end delay; infinity for a tween that plays for ever.
    double TotalDuration() const;

    // The awaitable end: succeeds when the tween completes, ends canceled when it is killed (or
    // abandoned by a runner that is destroyed). A tween that has already ended gives a task that
    // has too.
    Tasks::Task<void> ToTask();

protected:
    Tween() = default;

    // Runs once, when the tween first plays past its start delay: read start values here.
    virtual void Begin() {}
    // Shows the state at `local` seconds into cycle `cycle` (0 <= local <= CycleDuration()).
    virtual void Render(int cycle, double local) = 0;
    // Shows the end of cycle `cycle`, as Complete() leaves it.
    virtual void RenderEnd(int cycle) { Render(cycle, CycleDuration()); }
    // The holding sequence starts a new cycle: play again from the beginning.
    virtual void Rewind();
    // The tween ended killed or abandoned: end what it holds too.
    virtual void OnKilled(bool abandoned) { (void)abandoned; }
    virtual bool CanYoyo() const { return true; }

    // Moves to `time` seconds since the tween began (delay included). Time only grows, except
    // that a Rewind starts again from 0.
    void AdvanceTo(double time);
    void CheckTimingChangeable() const;
    void Abandon();

private:
    friend class Sequence;
    friend class TweenRunner;

    enum class State { Active, Completed, Killed };

    bool IsInfinite() const;
    int CurrentCycle() const;
    void Finish();
    void EndKilled(bool abandoned);

    float delay = 0.0f;
    float endDelay = 0.0f;
    int cycles = 1;
    LoopType loopType = LoopType::Restart;
    TimeMode timeMode = TimeMode::Scaled;
    std::weak_ptr<const void> target;
    bool hasTarget = false;
    std::function<void()> onComplete;
    std::function<void()> onKill;
    std::optional<Tasks::CompletionSource<void>> completion;

    State state = State::Active;
    double elapsed = 0.0;
    bool started = false;
    bool paused = false;
    bool nested = false;
    bool reachedEnd = false;
    bool completeFired = false;
    std::weak_ptr<Tween> parent;
};

}  // namespace Qor::Platform::Tweens
