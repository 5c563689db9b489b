/*
 * Changes the members first and disposes the old handle last, so whatever that disposal calls back
 * into finds the new state in place.
 */
#include "platform/rx/SerialDisposable.h"

#include <utility>

namespace Qor::Platform::Rx {

void SerialDisposable::Set(Disposable next) {
    if (disposed) {
        next.Dispose();
        return;
    }
    Disposable previous = std::exchange(current, std::move(next));
    previous.Dispose();
}

void SerialDisposable::Dispose() {
    if (disposed) return;
    disposed = true;
    Disposable previous = std::move(current);
    previous.Dispose();
}

}  // namespace Qor::Platform::Rx
