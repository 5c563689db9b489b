/*
 * Puts a one-way state in front of the subscriber list and moves it before the list is told, so a
 * handler that ends the subject again is ignored.
 */
#include "platform/rx/Subject.h"

#include "platform/core/Exceptions.h"

namespace Qor::Platform::Rx::Detail {

void SubjectCore::OnError(std::exception_ptr error) {
    // Checked before the state, so an empty error throws even after the subject has ended.
    if (!error) throw ArgumentNullException("error");
    if (state != State::Running) return;
    state = State::Failed;
    // Stored before delivery, because a handler may subscribe anew and is answered with it.
    this->error = error;
    subscribers.OnError(error);
}

void SubjectCore::OnCompleted() {
    if (state != State::Running) return;
    state = State::Completed;
    subscribers.OnCompleted();
}

Disposable SubjectCore::Subscribe(std::unique_ptr<ObserverNode> observer) {
    switch (state) {
        case State::Running:
            return subscribers.Add(std::move(observer));
        case State::Completed:
            observer->Completed();
            return {};
        case State::Failed:
            observer->Error(error);
            return {};
        case State::Disposed:
            return {};
    }
    return {};
}

void SubjectCore::Dispose() {
    if (state == State::Disposed) return;
    state = State::Disposed;
    subscribers.Clear();
}

}  // namespace Qor::Platform::Rx::Detail
