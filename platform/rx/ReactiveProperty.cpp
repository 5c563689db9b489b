/*
 * Gates a property's subscriber list with a flag raised before completion goes out, so a handler
 * that sets, subscribes or disposes meanwhile finds it closed.
 */
#include "platform/rx/ReactiveProperty.h"

namespace Qor::Platform::Rx::Detail {

Disposable PropertyCore::Subscribe(std::unique_ptr<ObserverNode> observer, const void* current) {
    if (disposed) {
        observer->Completed();
        return {};
    }
    return subscribers.AddAndSend(std::move(observer), current);
}

void PropertyCore::Dispose() {
    if (disposed) return;
    disposed = true;
    subscribers.OnCompleted();
}

}  // namespace Qor::Platform::Rx::Detail
