#pragma once

namespace Qor::Platform::Rx {

// An object that holds something to end: subscriptions, subscribers, a resource. Dispose is
// idempotent: the first call ends what the object holds, later calls do nothing.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;

protected:
    IDisposable() = default;
    IDisposable(const IDisposable&) = default;
    IDisposable& operator=(const IDisposable&) = default;
};

}  // namespace Qor::Platform::Rx
