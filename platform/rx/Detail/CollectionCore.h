#pragma once
#include <memory>
#include <utility>

#include "platform/rx/IObservable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"
#include "platform/rx/Subject.h"
#include "platform/rx/SubscriberList.h"

namespace Qor::Platform::Rx::Detail {

// How ReactiveCollection and ReactiveDictionary tell their changes: the count stream (with or
// without the current count first), the disposed state that silences it, and the life token
// that ends a telling as soon as a handler has destroyed the owner.
//
// `Owner` holds the core as its last member and has `int Count() const`; the core keeps a
// reference to it and reads Count() each time it tells the count, so a change made from inside
// a handler is counted by the telling that comes after it.
template <class Owner>
class CollectionCore {
public:
    explicit CollectionCore(const Owner& owner) : owner(owner) {}
    CollectionCore(const CollectionCore&) = delete;
    CollectionCore& operator=(const CollectionCore&) = delete;
    // Destroyed first of the owner's members: a telling further up the stack stops at once.
    ~CollectionCore() { life->alive = false; }

    bool IsDisposed() const noexcept { return disposed; }

    // Tells `event` on `stream`, then the count when `thenCount` is set and no handler destroyed
    // the owner meanwhile. An error from a handler reaches the caller; the count is then not told.
    template <class Event>
    void Tell(Subject<Event>& stream, const Event& event, bool thenCount = true) {
        const std::shared_ptr<const Lifetime> alive = life;
        stream.OnNext(event);
        if (thenCount && alive->alive) TellCount();
    }

    Observable<int> CountChanged(bool withCurrent) {
        if (withCurrent) return countWithCurrent;
        return countChanges;
    }

    // Marks the owner disposed, then completes `streams` in the order given and the count stream
    // last, stopping when a handler has destroyed the owner. Does nothing the second time.
    template <class... Streams>
    void Dispose(Streams&... streams) {
        if (disposed) return;
        disposed = true;
        const std::shared_ptr<const Lifetime> alive = life;
        const bool survived = ((streams.OnCompleted(), alive->alive) && ...);
        if (survived) countSubscribers.OnCompleted();
    }

private:
    // The count stream, with or without the current count first.
    class CountStream final : public IObservable<int> {
    public:
        CountStream(CollectionCore& core, bool withCurrent)
            : core(core), withCurrent(withCurrent) {}
        ~CountStream() override { this->EndLifetime(); }
        Disposable Subscribe(Observer<int> observer) override {
            if (core.disposed) {
                observer.OnCompleted();
                return {};
            }
            if (withCurrent)
                return core.countSubscribers.AddAndSend(std::move(observer), core.owner.Count());
            return core.countSubscribers.Add(std::move(observer));
        }

    private:
        CollectionCore& core;
        bool withCurrent;
    };

    void TellCount() {
        if (!disposed) countSubscribers.OnNext(owner.Count());
    }

    const Owner& owner;
    std::shared_ptr<Lifetime> life = std::make_shared<Lifetime>();
    bool disposed = false;
    SubscriberList<int> countSubscribers;
    CountStream countChanges{*this, false};
    CountStream countWithCurrent{*this, true};
};

}  // namespace Qor::Platform::Rx::Detail
