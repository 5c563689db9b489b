#pragma once
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/core/Color.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/core/TimeSpan.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace Qor::Platform::Engine {
template <class T>
class WeakRef;
}

namespace Qor {

// How the framework holds a value of type T: plain values (numbers, flags, enumerations, texts
// and the small value structures below) are copied, and boxed where they must be held as an
// object; every other class is an object held by std::shared_ptr.
//
// Specialise IsPlainValue for another copyable, equality-comparable value structure so that it is
// bound and held by value.
template <class T>
struct IsPlainValue : std::bool_constant<std::is_arithmetic_v<T> || std::is_enum_v<T>> {};

template <>
struct IsPlainValue<std::string> : std::true_type {};
// An optional plain value is itself plain (its absent state is the empty value).
template <class T>
struct IsPlainValue<std::optional<T>> : IsPlainValue<T> {};
template <>
struct IsPlainValue<Platform::Vector2> : std::true_type {};
template <>
struct IsPlainValue<Platform::Vector3> : std::true_type {};
template <>
struct IsPlainValue<Platform::Color> : std::true_type {};
template <>
struct IsPlainValue<Platform::TimeSpan> : std::true_type {};
template <>
struct IsPlainValue<Platform::DateTimeOffset> : std::true_type {};
// A weak handle to an engine object (a node, a component) is held as a value.
template <class T>
struct IsPlainValue<Platform::Engine::WeakRef<T>> : std::true_type {};

template <class T>
concept PlainValue = IsPlainValue<std::remove_cv_t<T>>::value;

// A class bound and held by std::shared_ptr.
template <class T>
concept ReferenceType = std::is_class_v<T> && !PlainValue<T>;

// The value the framework hands out for a bound type T: T itself for a plain value,
// std::shared_ptr<T> for an object.
template <class T>
using ValueOf = std::conditional_t<PlainValue<T>, T, std::shared_ptr<T>>;

namespace Detail {
template <class V>
struct BoundType {
    using Type = V;
};
template <class X>
struct BoundType<std::shared_ptr<X>> {
    using Type = X;
};
}  // namespace Detail

// The bound type of a value type V (the inverse of ValueOf): X for std::shared_ptr<X>, V itself
// for a plain value.
template <class V>
using BoundTypeOf = typename Detail::BoundType<V>::Type;

// Whether V is std::shared_ptr of something.
template <class V>
inline constexpr bool isSharedPointer = !std::is_same_v<BoundTypeOf<V>, V>;

}  // namespace Qor
