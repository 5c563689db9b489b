/*
 * Holds the tweens and drives them by frame time. New ones wait in added until the next Step moves
 * them to tweens, advances those playing by their clock's delta and drops those that ended or
 * joined a sequence. Nested tweens are passed over, because their sequence moves and ends them.
 * KillAll and KillTweensOf walk copies of both lists, since hooks may register tweens meanwhile.
 */
#include "platform/tweens/TweenRunner.h"

#include <exception>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace Qor::Platform::Tweens {

namespace {

bool SameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    // Guards with no order between them share one control block, which can be told even after the
    // object has died. Two empty guards match as well.
    return !a.owner_before(b) && !b.owner_before(a);
}

// Runs `action` on `tween`; an error is logged and the tween killed, so one faulty tween cannot
// stop the others.
template <class Action>
void Guarded(Tween& tween, Action&& action) {
    try {
        action();
    } catch (...) {
        Log::Exception(std::current_exception(), "TweenRunner");
        // Kill runs the OnKill hook, which may throw in turn.
        try {
            tween.Kill();
        } catch (...) {
            Log::Exception(std::current_exception(), "TweenRunner");
        }
    }
}

}  // namespace

TweenRunner::~TweenRunner() {
    // A tween registered while these are abandoned cannot change the local lists. Abandon runs no
    // OnKill hooks but still cancels awaited ends.
    auto live = std::move(tweens);
    auto fresh = std::move(added);
    for (const auto& tween : live)
        if (!tween->IsNested()) tween->Abandon();
    for (const auto& tween : fresh)
        if (!tween->IsNested()) tween->Abandon();
}

void TweenRunner::Register(std::shared_ptr<Tween> tween) { added.push_back(std::move(tween)); }

std::uint32_t TweenRunner::NextSeed() {
    // Distinct, non-zero seeds spread over the range (a multiplicative hash of a counter).
    ++seedCounter;
    // The product wraps to 32 bits: counter 2 gives 1013904226.
    const std::uint32_t seed = seedCounter * 2654435761u;
    return seed == 0 ? 1u : seed;
}

Sequence& TweenRunner::CreateSequence() {
    auto sequence = std::make_shared<Sequence>(TweenKey());
    // Taken before the pointer is moved away; the sequence itself stays in place. Step lets go of
    // it once it has ended or been nested.
    auto& reference = *sequence;
    Register(std::move(sequence));
    return reference;
}

Sequence& TweenRunner::DelayedCall(float delay, std::function<void()> callback) {
    auto& sequence = CreateSequence();
    sequence.InsertCallback(delay, std::move(callback));
    return sequence;
}

void TweenRunner::Step(float deltaTime, float unscaledDeltaTime) {
    if (stepping)
        throw InvalidOperationException("A tween runner cannot be stepped during its own step.");
    stepping = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{stepping};
    // Negative and NaN deltas become 0. A delta of 0 still reaches AdvanceTo, so expired guards
    // are noticed.
    const double scaled = deltaTime > 0.0f ? deltaTime : 0.0;
    const double unscaled = unscaledDeltaTime > 0.0f ? unscaledDeltaTime : 0.0;
    if (!added.empty()) {
        tweens.insert(tweens.end(), std::make_move_iterator(added.begin()),
                      std::make_move_iterator(added.end()));
        added.clear();
    }
    // Tweens made during the step go to `added`, so this list does not change while it is walked.
    const std::size_t count = tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween& tween = *tweens[i];
        // Asked at each turn, since an earlier tween's hook may have paused, ended or nested this
        // one.
        if (!tween.IsPlaying() || tween.IsNested()) continue;
        const double delta = tween.GetTimeMode() == TimeMode::Scaled ? scaled : unscaled;
        Guarded(tween, [&] { tween.AdvanceTo(tween.Elapsed() + delta); });
    }
    std::erase_if(tweens, [](const std::shared_ptr<Tween>& tween) {
        return !tween->IsActive() || tween->IsNested();
    });
}

int TweenRunner::ActiveCount() const {
    int count = 0;
    for (const auto& tween : tweens)
        if (tween->IsActive() && !tween->IsNested()) ++count;
    for (const auto& tween : added)
        if (tween->IsActive() && !tween->IsNested()) ++count;
    return count;
}

void TweenRunner::KillAll(bool complete) {
    // A snapshot: ending a tween may make or end others.
    std::vector<std::shared_ptr<Tween>> live = tweens;
    live.insert(live.end(), added.begin(), added.end());
    for (const auto& tween : live) {
        if (tween->IsNested()) continue;
        if (complete) {
            tween->Complete();
        } else {
            tween->Kill();
        }
    }
}

int TweenRunner::KillTweensOf(const std::weak_ptr<const void>& target, bool complete) {
    std::vector<std::shared_ptr<Tween>> live = tweens;
    live.insert(live.end(), added.begin(), added.end());
    int ended = 0;
    for (const auto& tween : live) {
        // Ended tweens are passed over, so if the first match's hook kills the second, the result
        // is 1.
        if (tween->IsNested() || !tween->IsActive() || !tween->hasTarget) continue;
        if (!SameOwner(tween->target, target)) continue;
        ++ended;
        if (complete) {
            tween->Complete();
        } else {
            tween->Kill();
        }
    }
    return ended;
}

}  // namespace Qor::Platform::Tweens
