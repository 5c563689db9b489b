#pragma once
#include <memory>
#include <utility>

#include "platform/rx/Detail/SubscriberListCore.h"
#include "platform/rx/IObservable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"
#include "platform/rx/Subject.h"

namespace Qor::Platform::Rx::Detail {

// How ReactiveCollection and ReactiveDictionary tell their changes: the count stream (with or
// without the current count first), the disposed state that silences it, and the life token
// that ends a telling as soon as a handler has destroyed the owner. Compiled once
// (CollectionCore.cpp); only the two small templates below see the owner's event types.
//
// The owner holds the core as its last member and has `int Count() const`; the core keeps a
// reference to it and reads Count() each time it tells the count, so a change made from inside
// a handler is counted by the telling that comes after it.
class CollectionCore {
public:
    template <class Owner>
    explicit CollectionCore(const Owner& owner)
        : CollectionCore(&owner,
                         [](const void* of) { return static_cast<const Owner*>(of)->Count(); }) {}
    CollectionCore(const CollectionCore&) = delete;
    CollectionCore& operator=(const CollectionCore&) = delete;
    // Destroyed first of the owner's members: a telling further up the stack stops at once.
    ~CollectionCore();

    bool IsDisposed() const noexcept { return disposed; }

    // Tells `event` on `stream`, then the count when `thenCount` is set and no handler destroyed
    // the owner meanwhile. An error from a handler reaches the caller; the count is then not told.
    template <class Event>
    void Tell(Subject<Event>& stream, const Event& event, bool thenCount = true) {
        const std::shared_ptr<const Lifetime> alive = life;
        stream.OnNext(event);
        if (thenCount && alive->alive) TellCount();
    }

    Observable<int> CountChanged(bool withCurrent);

    // Marks the owner disposed, then completes `streams` in the order given and the count stream
    // last, stopping when a handler has destroyed the owner. Does nothing the second time.
    template <class... Streams>
    void Dispose(Streams&... streams) {
        if (disposed) return;
        disposed = true;
        const std::shared_ptr<const Lifetime> alive = life;
        const bool survived = ((streams.OnCompleted(), alive->alive) && ...);
        if (survived) CompleteCount();
    }

private:
    using CountOf = int (*)(const void* owner);

    // The count stream, with or without the current count first.
    class CountStream final : public IObservable<int> {
    public:
        CountStream(CollectionCore& core, bool withCurrent) noexcept
            : core(core), withCurrent(withCurrent) {}
        ~CountStream() override;
        Disposable Subscribe(Observer<int> observer) override;

    private:
        CollectionCore& core;
        bool withCurrent;
    };

    CollectionCore(const void* owner, CountOf count);

    void TellCount();
    void CompleteCount();

    const void* owner;
    CountOf count;
    std::shared_ptr<Lifetime> life;
    bool disposed = false;
    SubscriberListCore countSubscribers;
    CountStream countChanges{*this, false};
    CountStream countWithCurrent{*this, true};
};

}  // namespace Qor::Platform::Rx::Detail
