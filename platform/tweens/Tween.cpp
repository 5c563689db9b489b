/*
 * Keeps a tween's clock and state, and turns elapsed time into a cycle and a local time for the
 * subclass to show. AdvanceTo runs Begin once, Render while cycles last, RenderEnd at their end
 * and Finish after the end delay. Complete jumps to that end, while Kill and Abandon go through
 * EndKilled. Begin and RenderEnd may end the tween themselves, so state is read again after them.
 */
#include "platform/tweens/Tween.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/Exceptions.h"

namespace Qor::Platform::Tweens {

namespace {

void CheckSeconds(float seconds, const char* name) {
    if (!std::isfinite(seconds) || seconds < 0.0f) throw ArgumentOutOfRangeException(name);
}

}  // namespace

Tween::~Tween() = default;

void Tween::CheckTimingChangeable() const {
    if (started || nested || elapsed > 0.0 || state != State::Active)
        throw InvalidOperationException(
            "A tween's timing cannot change once it has started or joined a sequence.");
}

Tween& Tween::SetDelay(float seconds) {
    CheckSeconds(seconds, "seconds");
    CheckTimingChangeable();
    delay = seconds;
    return *this;
}

Tween& Tween::SetEndDelay(float seconds) {
    CheckSeconds(seconds, "seconds");
    CheckTimingChangeable();
    endDelay = seconds;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (count < -1) throw ArgumentOutOfRangeException("cycles");
    if (type == LoopType::Yoyo && !CanYoyo())
        throw NotSupportedException("A sequence can only loop by restarting.");
    CheckTimingChangeable();
    cycles = count == 0 ? 1 : count;
    loopType = type;
    return *this;
}

Tween& Tween::SetTimeMode(TimeMode mode) {
    timeMode = mode;
    return *this;
}

Tween& Tween::SetTarget(std::weak_ptr<const void> guard) {
    target = std::move(guard);
    hasTarget = true;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    onKill = std::move(callback);
    return *this;
}

bool Tween::IsInfinite() const {
    if (cycles < 0) return CycleDuration() > TimeEpsilon;
    return std::isinf(CycleDuration());
}

double Tween::TotalDuration() const {
    if (IsInfinite()) return std::numeric_limits<double>::infinity();
    const int count = cycles < 0 ? 1 : cycles;
    // A delay of 0.5, three cycles of 2 and an end delay of 1 give 7.5.
    return static_cast<double>(delay) + count * CycleDuration() + endDelay;
}

int Tween::CurrentCycle() const {
    const double cycle = CycleDuration();
    if (!(cycle > 0.0) || std::isinf(cycle)) return 0;
    const double active = std::max(0.0, elapsed - delay);
    // A boundary belongs to the cycle that ends there: with 2 s cycles, active 4 gives cycle 1,
    // shown at local 2, and 4.1 gives cycle 2. Active 0 gives -1, which becomes 0 below.
    const double index = std::ceil((active - TimeEpsilon) / cycle) - 1.0;
    if (!(index > 0.0)) return 0;
    // Casting a double beyond the range of int is undefined, so a huge index stops at INT_MAX.
    return index >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(index);
}

void Tween::AdvanceTo(double time) {
    if (state != State::Active) return;
    // hasTarget is needed because a weak_ptr that was never set also reports expired.
    if (hasTarget && target.expired()) {
        EndKilled(false);
        return;
    }
    // Stored even during the start delay, since the runner adds its next delta to Elapsed.
    elapsed = time;
    if (time + TimeEpsilon < delay) return;
    if (!started) {
        started = true;
        Begin();
        if (state != State::Active) return;
    }
    const double cycle = CycleDuration();
    const double active = std::max(0.0, time - delay);
    if (!IsInfinite()) {
        const int count = cycles < 0 ? 1 : cycles;
        const double loopsEnd = count * cycle;
        if (active + TimeEpsilon >= loopsEnd) {
            // Shows the end once while the end delay runs: with a 1 s cycle and an end delay of
            // 0.5, time 1 shows it, 1.2 does nothing and 1.5 finishes.
            if (!reachedEnd) {
                reachedEnd = true;
                RenderEnd(count - 1);
                if (state != State::Active) return;
            }
            if (active + TimeEpsilon >= loopsEnd + endDelay) Finish();
            return;
        }
    }
    const int index = CurrentCycle();
    double local = active;
    if (cycle > 0.0 && std::isfinite(cycle))
        local = std::clamp(active - static_cast<double>(index) * cycle, 0.0, cycle);
    Render(index, local);
}

void Tween::Complete() {
    if (state != State::Active) return;
    if (hasTarget && target.expired()) {
        EndKilled(false);
        return;
    }
    if (!started) {
        started = true;
        Begin();
        if (state != State::Active) return;
    }
    if (!reachedEnd) {
        // Set first, so a Complete called from within RenderEnd goes straight to Finish.
        reachedEnd = true;
        const int last = IsInfinite() ? CurrentCycle() : (cycles < 0 ? 1 : cycles) - 1;
        RenderEnd(last);
        if (state != State::Active) return;
    }
    Finish();
}

void Tween::Kill() {
    if (state != State::Active) return;
    EndKilled(false);
}

void Tween::Abandon() {
    if (state != State::Active) return;
    EndKilled(true);
}

void Tween::Rewind() {
    elapsed = 0.0;
    reachedEnd = false;
    // A killed tween stays killed. started and completeFired are kept, so Begin and OnComplete do
    // not run again.
    if (state == State::Completed) state = State::Active;
}

void Tween::Finish() {
    // Changed before the hook runs, so a Complete or Kill called from it returns at once.
    state = State::Completed;
    if (!completeFired) {
        completeFired = true;
        if (onComplete) {
            // A copy: the hook may replace itself while it runs.
            const auto callback = onComplete;
            callback();
        }
    }
    if (completion) completion->TrySetResult();
}

void Tween::EndKilled(bool abandoned) {
    state = State::Killed;
    // Held tweens end before this one's own OnKill hook runs.
    OnKilled(abandoned);
    if (!abandoned && onKill) {
        const auto callback = onKill;
        callback();
    }
    if (completion) completion->TrySetCanceled();
}

Tasks::Task<void> Tween::ToTask() {
    // completeFired covers a nested tween that has completed once but was made active again by a
    // rewind.
    if (completeFired || state == State::Completed) return Tasks::CompletedTask();
    if (state == State::Killed) return Tasks::FromCanceled();
    if (!completion) completion.emplace();
    return completion->Task();
}

}  // namespace Qor::Platform::Tweens
