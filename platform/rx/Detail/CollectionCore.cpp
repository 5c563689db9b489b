/*
 * Serves the count stream of a reactive collection. Both CountStream objects feed one subscriber
 * list and differ only in whether a new subscriber first gets the current count.
 */
#include "platform/rx/Detail/CollectionCore.h"

namespace Qor::Platform::Rx::Detail {

CollectionCore::CollectionCore(const void* owner, CountOf count)
    : owner(owner), count(count), life(std::make_shared<Lifetime>()) {}

// Tell and Dispose hold their own reference to the token, so they can still read it after the core
// is gone.
CollectionCore::~CollectionCore() { life->alive = false; }

Observable<int> CollectionCore::CountChanged(bool withCurrent) {
    if (withCurrent) return countWithCurrent;
    return countChanges;
}

void CollectionCore::TellCount() {
    // A handler of the event told just before may have disposed the owner.
    if (disposed) return;
    const int now = count(owner);
    countSubscribers.OnNext(&now);
}

void CollectionCore::CompleteCount() { countSubscribers.OnCompleted(); }

CollectionCore::CountStream::~CountStream() { this->EndLifetime(); }

Disposable CollectionCore::CountStream::Subscribe(Observer<int> observer) {
    if (core.disposed) {
        observer.OnCompleted();
        return {};
    }
    if (withCurrent) {
        const int now = core.count(core.owner);
        return core.countSubscribers.AddAndSend(std::move(observer).TakeNode(), &now);
    }
    return core.countSubscribers.Add(std::move(observer).TakeNode());
}

}  // namespace Qor::Platform::Rx::Detail
