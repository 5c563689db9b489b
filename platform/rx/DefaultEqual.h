#pragma once
#include <type_traits>

namespace Qor::Platform::Rx {

// The equality that reactive properties and DistinctUntilChanged use to decide whether a value
// is new: `a == b`, except that two NaNs of a floating-point type are equal (so setting NaN twice
// notifies once). Object references compare by identity (std::shared_ptr's ==). Specialise it
// for a type whose == is not the equality its observers mean.
template <class T, class = void>
struct DefaultEqual {
    bool operator()(const T& a, const T& b) const { return a == b; }
};

template <class T>
struct DefaultEqual<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    bool operator()(T a, T b) const noexcept { return a == b || (a != a && b != b); }
};

}  // namespace Qor::Platform::Rx
