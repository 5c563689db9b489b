#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/tweens/Tween.h"

namespace Qor::Platform::Tweens {

// Tweens and callbacks on a timeline, played as one tween.
//
// Building: Append puts a tween at the end of the timeline; Join puts it at the start time of
// the item added last (0 when none); Insert at a given time; AppendInterval adds empty time at
// the end, PrependInterval at the start (moving everything later); AppendCallback and
// InsertCallback add a callback at the end or at a time. The timeline's length (the cycle
// duration) is the latest end among its items, intervals and callbacks. A tween added to a
// sequence leaves its runner: the sequence advances it from then on. Only tweens that have not
// played, ended or joined another sequence can be added ("A tween that has started, ended or
// joined a sequence cannot be added to a sequence."), never the sequence itself ("A tween cannot
// be added to itself."); after a tween that plays for ever nothing can be appended ("Nothing can
// follow a tween that loops forever."). All are InvalidOperationExceptions, as is any change of a
// sequence once it has played or joined another sequence ("A sequence cannot be changed once it
// has started or joined another sequence.").
//
// Playing: a step moves the sequence's time forward. Tweens whose start has been reached are
// moved to the matching time of their own timeline; a callback at time t runs once, on the first
// step at which the time is t or later (within TimeEpsilon). When a step passes several
// callbacks, they run in timeline order (equal times in the order added), and before each one
// the tweens are brought to the callback's time, so it sees the state of its moment; tweens that
// start at the same time as a callback are shown at their start before it runs.
//
// Loops: sequences loop by restarting (Yoyo is a NotSupportedException "A sequence can only loop
// by restarting."): each new cycle plays every item again from the beginning; callbacks run again
// in each cycle, but every tween's own OnComplete runs only the first time it reaches its end,
// and its awaitable end completes then. Start values that a tween reads from its target are read
// once, the first time it plays. Sequences have no easing of their own (their time is linear).
//
// Ending: Complete() runs every item that has not yet run in the current cycle to its end, in
// timeline order (callbacks included), then completes the sequence. Kill() stops the sequence
// and kills the tweens it holds that are still active (their OnKill runs), in timeline order.
class Sequence final : public Tween {
public:
    explicit Sequence(TweenKey) {}

    Sequence& Append(Tween& tween);
    Sequence& Join(Tween& tween);
    Sequence& Insert(float time, Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

    Sequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence& SetEndDelay(float seconds) {
        Tween::SetEndDelay(seconds);
        return *this;
    }
    Sequence& SetLoops(int count, LoopType type = LoopType::Restart) {
        Tween::SetLoops(count, type);
        return *this;
    }
    Sequence& SetTimeMode(TimeMode mode) {
        Tween::SetTimeMode(mode);
        return *this;
    }
    Sequence& SetTarget(std::weak_ptr<const void> guard) {
        Tween::SetTarget(std::move(guard));
        return *this;
    }
    Sequence& OnComplete(std::function<void()> callback) {
        Tween::OnComplete(std::move(callback));
        return *this;
    }
    Sequence& OnKill(std::function<void()> callback) {
        Tween::OnKill(std::move(callback));
        return *this;
    }

    double CycleDuration() const override { return length; }
    int ItemCount() const { return static_cast<int>(items.size()); }

protected:
    void Render(int cycle, double local) override;
    void RenderEnd(int cycle) override;
    void Rewind() override;
    void OnKilled(bool abandoned) override;
    bool CanYoyo() const override { return false; }

private:
    struct Item {
        double start = 0.0;
        std::shared_ptr<Tween> tween;
        std::function<void()> callback;
        bool done = false;
    };

    void CheckChangeable() const;
    void Add(double start, std::shared_ptr<Tween> tween, std::function<void()> callback);
    std::shared_ptr<Tween> Adopt(Tween& tween);
    void EnterCycle(int cycle);
    void AdvanceTweensTo(double local);
    void ProcessTo(double local);
    void RewindItems();

    std::vector<Item> items;
    double length = 0.0;
    double lastStart = 0.0;
    int currentCycle = -1;
};

}  // namespace Qor::Platform::Tweens
