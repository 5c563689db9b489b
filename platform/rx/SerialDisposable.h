#pragma once
#include "platform/rx/Disposable.h"
#include "platform/rx/IDisposable.h"

namespace Qor::Platform::Rx {

// Holds at most one handle, replaced over time (the subscription to the current inner stream).
// Set keeps the new handle, then disposes the one it held. After Dispose, a handle given to Set
// is disposed at once. Destroying it disposes the handle it holds.
class SerialDisposable final : public IDisposable {
public:
    SerialDisposable() = default;
    SerialDisposable(const SerialDisposable&) = delete;
    SerialDisposable& operator=(const SerialDisposable&) = delete;
    ~SerialDisposable() override = default;

    void Set(Disposable next);
    void Dispose() override;
    bool IsDisposed() const noexcept { return disposed; }

private:
    Disposable current;
    bool disposed = false;
};

}  // namespace Qor::Platform::Rx
