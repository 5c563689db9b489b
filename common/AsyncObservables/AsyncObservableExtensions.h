#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "common/AsyncObservables/IAsyncObservable.h"
#include "common/AsyncObservables/SwitchAwaitableSubject.h"
#include "platform/rx/Observable.h"

namespace Qor::AsyncObservables {

// A subject that behaves as the latest source of `sources` (see SwitchAwaitableSubject).
template <class T>
std::shared_ptr<SwitchAwaitableSubject<T>> Switch(
    Platform::Rx::Observable<std::shared_ptr<IAsyncObservable<T>>> sources) {
    return std::make_shared<SwitchAwaitableSubject<T>>(std::move(sources));
}

// Subscribes `onNext` as blocking work: for each value the source delivers, it registers a
// function with Block(order) that calls onNext(value) and returns its task, so the handler runs
// when the delivery reaches group `order`, not while the subscribers are told. Disposing the
// handle stops further registrations; a function already registered in a delivery in progress
// still runs.
//
// Lifetime: the source must outlive the subscription (its deliveries are what call it).
template <class T>
Platform::Rx::Disposable SubscribeBlocking(
    IAsyncObservable<T>& source, std::function<Platform::Tasks::Task<void>(const T&)> onNext,
    std::int32_t order = 0) {
    IAsyncObservable<T>* target = &source;
    return source.Subscribe(
        Platform::Rx::Observer<T>([target, onNext = std::move(onNext), order](const T& value) {
            target->Block([onNext, value] { return onNext(value); }, order);
        }));
}

}  // namespace Qor::AsyncObservables
