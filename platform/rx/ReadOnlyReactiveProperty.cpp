/*
 * Carries the source's end over to the property's own subscribers and answers late ones from the
 * remembered state. The state changes before anyone is told, so a handler that subscribes or
 * disposes from its end call already sees that end.
 */
#include "platform/rx/ReadOnlyReactiveProperty.h"

namespace Qor::Platform::Rx::Detail {

void DerivedPropertyCore::SourceObserver::Error(const std::exception_ptr& error) {
    core.End(State::Failed, error);
}

void DerivedPropertyCore::SourceObserver::Completed() { core.End(State::Completed, nullptr); }

Disposable DerivedPropertyCore::Subscribe(std::unique_ptr<ObserverNode> observer,
                                          const void* current) {
    switch (state) {
        case State::Running:
            if (current != nullptr) return subscribers.AddAndSend(std::move(observer), current);
            return subscribers.Add(std::move(observer));
        case State::Completed:
            if (current != nullptr) observer->Next(current);
            observer->Completed();
            return {};
        case State::Failed:
            if (current != nullptr) observer->Next(current);
            observer->Error(error);
            return {};
        case State::Disposed:
            observer->Completed();
            return {};
    }
    return {};
}

void DerivedPropertyCore::Keep(Disposable& kept, Disposable subscription) {
    // A source may end while its Subscribe call is still running; End has then left Running, and
    // the handle goes away with the parameter instead of being stored.
    if (state == State::Running) kept = std::move(subscription);
}

void DerivedPropertyCore::Dispose(Disposable& sourceSubscription) {
    if (state == State::Disposed) return;
    // Read before the overwrite: after an earlier end the subscribers were already told and
    // detached, so only a running property completes them here.
    const bool running = state == State::Running;
    state = State::Disposed;
    sourceSubscription.Dispose();
    if (running) subscribers.OnCompleted();
}

void DerivedPropertyCore::End(State end, const std::exception_ptr& failure) {
    if (state != State::Running) return;
    state = end;
    error = failure;
    if (end == State::Failed)
        subscribers.OnError(failure);
    else
        subscribers.OnCompleted();
}

}  // namespace Qor::Platform::Rx::Detail
