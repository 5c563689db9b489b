/*
 * Builds a list of timed tweens and callbacks and plays it from the cycle and local time that
 * Tween works out. Add keeps the list sorted by start, which lets the playback loops stop at the
 * first later item. Render and RenderEnd let EnterCycle finish earlier cycles, then ProcessTo
 * alternates AdvanceTweensTo with callbacks. Hooks and callbacks can end the sequence midway, so
 * the loops keep asking IsActive.
 */
#include "platform/tweens/Sequence.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Exceptions.h"

namespace Qor::Platform::Tweens {

namespace {

void CheckTime(float time, const char* name) {
    if (!std::isfinite(time) || time < 0.0f) throw ArgumentOutOfRangeException(name);
}

}  // namespace

void Sequence::CheckChangeable() const {
    // Elapsed catches a sequence still in its start delay, which has moved without having started.
    // The lock also keeps pointers into items valid while callbacks run.
    if (HasStarted() || IsNested() || Elapsed() > 0.0 || !IsActive())
        throw InvalidOperationException(
            "A sequence cannot be changed once it has started or joined another sequence.");
}

std::shared_ptr<Tween> Sequence::Adopt(Tween& tween) {
    if (&tween == this) throw InvalidOperationException("A tween cannot be added to itself.");
    if (tween.HasStarted() || tween.IsNested() || tween.Elapsed() > 0.0 || !tween.IsActive())
        throw InvalidOperationException(
            "A tween that has started, ended or joined a sequence cannot be added to a sequence.");
    auto owned = tween.shared_from_this();
    // From here the child refuses changes to its delays and loops, so the end that Add derives
    // from TotalDuration stays right.
    owned->nested = true;
    owned->parent = weak_from_this();
    return owned;
}

void Sequence::Add(double start, std::shared_ptr<Tween> tween, std::function<void()> callback) {
    const double end = tween ? start + tween->TotalDuration() : start;
    // upper_bound goes past equal starts: with starts 0, 1, 2, a new item at 1 becomes the third.
    const auto at =
        std::upper_bound(items.begin(), items.end(), start,
                         [](double time, const Item& item) { return time < item.start; });
    items.insert(at, Item{start, std::move(tween), std::move(callback), false});
    // A 1 s tween inserted at 0.5 leaves a 2 s timeline at 2; inserted at 1.5 it makes 2.5.
    length = std::max(length, end);
    lastStart = start;
}

Sequence& Sequence::Append(Tween& tween) {
    CheckChangeable();
    // Tested before Adopt marks the tween as nested, so a refused append leaves it free.
    if (std::isinf(length))
        throw InvalidOperationException("Nothing can follow a tween that loops forever.");
    Add(length, Adopt(tween), nullptr);
    return *this;
}

Sequence& Sequence::Join(Tween& tween) {
    CheckChangeable();
    Add(lastStart, Adopt(tween), nullptr);
    return *this;
}

Sequence& Sequence::Insert(float time, Tween& tween) {
    CheckTime(time, "time");
    CheckChangeable();
    Add(time, Adopt(tween), nullptr);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    CheckTime(seconds, "seconds");
    CheckChangeable();
    if (std::isinf(length))
        throw InvalidOperationException("Nothing can follow a tween that loops forever.");
    length += seconds;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    CheckTime(seconds, "seconds");
    CheckChangeable();
    for (auto& item : items) item.start += seconds;
    length += seconds;
    lastStart += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (!callback) throw ArgumentNullException("callback");
    CheckChangeable();
    if (std::isinf(length))
        throw InvalidOperationException("Nothing can follow a tween that loops forever.");
    Add(length, nullptr, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    CheckTime(time, "time");
    if (!callback) throw ArgumentNullException("callback");
    CheckChangeable();
    Add(time, nullptr, std::move(callback));
    return *this;
}

void Sequence::AdvanceTweensTo(double local) {
    for (auto& item : items) {
        if (!IsActive()) return;
        if (item.start > local + TimeEpsilon) return;
        if (item.done || item.callback) continue;
        Tween& child = *item.tween;
        if (child.IsKilled()) {
            item.done = true;
            continue;
        }
        const double childTotal = child.TotalDuration();
        const double childTime = std::max(0.0, local - item.start);
        // The child gets its exact total, not the overshoot: a 1 s tween starting at 2 is moved to
        // 1, not 1.4, when local is 3.4. An endless child never gets here.
        if (childTime + TimeEpsilon >= childTotal) {
            child.AdvanceTo(childTotal);
            item.done = true;
        } else {
            child.AdvanceTo(childTime);
        }
    }
}

void Sequence::ProcessTo(double local) {
    while (IsActive()) {
        // The earliest callback not yet run that the time has reached: the tweens are first
        // brought to its time, so it sees the state of that moment.
        Item* next = nullptr;
        for (auto& item : items) {
            if (item.start > local + TimeEpsilon) break;
            if (item.callback && !item.done) {
                next = &item;
                break;
            }
        }
        // A callback may be due up to TimeEpsilon early; the min keeps tweens from running ahead
        // of local.
        AdvanceTweensTo(next ? std::min(next->start, local) : local);
        if (!next || !IsActive()) return;
        // Set before the call, because a callback that completes this sequence re-enters ProcessTo
        // and would find itself again.
        next->done = true;
        // A copy: the callback may end the sequence, and a copy keeps the callable alive however
        // it does so.
        const auto callback = next->callback;
        callback();
    }
}

void Sequence::RewindItems() {
    for (auto& item : items) {
        item.done = false;
        if (item.tween) item.tween->Rewind();
    }
}

void Sequence::EnterCycle(int cycle) {
    if (currentCycle < 0) currentCycle = 0;
    // Finish the cycle in progress, then play whole any cycles the step jumped over.
    while (currentCycle < cycle && IsActive()) {
        // Going from cycle 0 to 2 passes here twice, so the callbacks of cycles 0 and 1 still run.
        // The rewind comes after, as it clears the done flags.
        ProcessTo(length);
        if (!IsActive()) return;
        RewindItems();
        ++currentCycle;
    }
}

void Sequence::Render(int cycle, double local) {
    EnterCycle(cycle);
    if (!IsActive()) return;
    ProcessTo(local);
}

void Sequence::RenderEnd(int cycle) {
    EnterCycle(cycle);
    if (!IsActive()) return;
    if (std::isfinite(length)) {
        ProcessTo(length);
        return;
    }
    // A timeline that never ends: end each item in timeline order instead.
    for (auto& item : items) {
        if (!IsActive()) return;
        if (item.done) continue;
        item.done = true;
        if (item.callback) {
            const auto callback = item.callback;
            callback();
        } else {
            item.tween->Complete();
        }
    }
}

void Sequence::Rewind() {
    Tween::Rewind();
    RewindItems();
    // Without this a nested sequence replayed by its parent would keep its old count, and
    // EnterCycle would skip the rewinds between its cycles.
    currentCycle = -1;
}

void Sequence::OnKilled(bool abandoned) {
    for (auto& item : items) {
        if (!item.tween) continue;
        if (abandoned) {
            // Abandoning is passed down so the children's OnKill hooks stay silent too.
            item.tween->Abandon();
        } else {
            item.tween->Kill();
        }
    }
}

}  // namespace Qor::Platform::Tweens
