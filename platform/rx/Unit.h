#pragma once

namespace Qor::Platform::Rx {

// The value of a signal that carries no data ("something changed"). All units are equal.
struct Unit {
    friend constexpr bool operator==(Unit, Unit) noexcept { return true; }
};

}  // namespace Qor::Platform::Rx
