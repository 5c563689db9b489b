/*
 * A handle ends either an action or a subscription, and Dispose tries the action first. It empties
 * the handle before ending anything, so repeated or nested calls find nothing.
 */
#include "platform/rx/Disposable.h"

#include <exception>

#include "platform/core/Log.h"

namespace Qor::Platform::Rx {

Disposable::Disposable(Disposable&& other) noexcept
    : source(std::move(other.source)),
      id(std::exchange(other.id, 0)),
      action(std::move(other.action)) {}

Disposable& Disposable::operator=(Disposable&& other) {
    if (this != &other) {
        // The old contents are disposed last, when the new ones are already in place.
        Disposable previous(std::move(*this));
        source = std::move(other.source);
        id = std::exchange(other.id, 0);
        action = std::move(other.action);
        previous.Dispose();
    }
    return *this;
}

Disposable::~Disposable() {
    if (!IsHeld()) return;
    try {
        Dispose();
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

void Disposable::Dispose() {
    if (action) {
        // Emptied before it runs: a disposal reached again from inside the action does nothing.
        const std::unique_ptr<Detail::DisposeAction> run = std::move(action);
        run->Run();
        return;
    }
    if (id == 0) return;
    const std::uint64_t subscription = std::exchange(id, 0);
    // Locking yields null once the list is gone, and otherwise keeps it alive through the
    // Unsubscribe call.
    const std::shared_ptr<Detail::SubscriptionSource> list = source.lock();
    source.reset();
    if (list) list->Unsubscribe(subscription);
}

}  // namespace Qor::Platform::Rx
