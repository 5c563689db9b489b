#pragma once
#include <functional>
#include <memory>

#include "platform/tasks/CancellationRegistration.h"

namespace Qor::Platform::Tasks {

namespace Detail {
class CancellationState;
}

// The observing side of a CancellationSource. Copies are cheap and all see the same source. A
// default token (None) can never be canceled. Main thread only.
class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<Detail::CancellationState> state);

    static CancellationToken None() { return {}; }
    // A token that is already canceled.
    static CancellationToken Canceled();

    bool CanBeCanceled() const noexcept { return state != nullptr; }
    bool IsCancellationRequested() const noexcept;
    // Throws OperationCanceledException ("The operation was canceled.") once cancellation has
    // been requested.
    void ThrowIfCancellationRequested() const;

    // Runs `callback` when the source is canceled, in registration order among the token's
    // callbacks; at once, inside Register, when it already is. A token that cannot be canceled
    // returns an empty registration and never runs the callback. The callback is dropped when the
    // registration is disposed or destroyed, so keep it as long as the callback should stay.
    CancellationRegistration Register(std::function<void()> callback) const;

    const std::shared_ptr<Detail::CancellationState>& State() const noexcept { return state; }

private:
    std::shared_ptr<Detail::CancellationState> state;
};

}  // namespace Qor::Platform::Tasks
