#pragma once
#include <functional>
#include <utility>

namespace Qor::Platform::Audio {

// The handle of one registration in a CallbackList. Dispose removes it; it is idempotent, and
// safe after the list itself is gone. Destroying the handle does not unregister (keep it, or
// call Dispose).
class CallbackSubscription {
public:
    CallbackSubscription() = default;
    explicit CallbackSubscription(std::function<void()> dispose) : dispose(std::move(dispose)) {}

    void Dispose() {
        if (auto action = std::exchange(dispose, nullptr)) action();
    }

private:
    std::function<void()> dispose;
};

}  // namespace Qor::Platform::Audio
