#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/core/TypeName.h"

namespace Qor {

namespace Detail {

// One per C++ type, at a fixed address for the whole program.
struct TypeDescriptor {
    const std::type_info* info;
    const std::string& (*fullName)();
};

template <class T>
inline constexpr TypeDescriptor typeDescriptorOf{&typeid(T), &Platform::TypeName<T>};

}  // namespace Detail

// A run-time type descriptor: a cheap value that names one C++ type (cv-qualifiers dropped).
// Two descriptors are equal exactly when they name the same type; hashing and comparing cost a
// pointer. A default descriptor names no type.
class Type {
public:
    constexpr Type() = default;

    template <class T>
    static constexpr Type Of() {
        return Type(&Detail::typeDescriptorOf<std::remove_cv_t<T>>);
    }

    bool IsNone() const noexcept { return descriptor == nullptr; }
    const std::type_info& Info() const { return descriptor ? *descriptor->info : typeid(void); }

    // The dotted full name ("Qor.Ticks.ITickable"); "" for no type.
    const std::string& FullName() const;
    // The name without its namespaces and enclosing classes ("ITickable").
    std::string Name() const;

    // Whether a value of this type can be used as a U: the same type, or a class that derives
    // from class U publicly and unambiguously (directly or not, virtually or not). Answered from
    // the classes' run-time type information, without throwing; false for no type.
    template <class U>
    bool IsAssignableTo() const {
        return IsAssignableTo(Of<U>());
    }
    bool IsAssignableTo(Type target) const noexcept;

    // The descriptor's number rather than its address: descriptors often lie side by side, so
    // their numbers are consecutive, which a multiplicative (Fibonacci) hash table spreads best.
    std::size_t Hash() const noexcept {
        return reinterpret_cast<std::uintptr_t>(descriptor) / sizeof(Detail::TypeDescriptor);
    }

    friend constexpr bool operator==(Type a, Type b) noexcept {
        return a.descriptor == b.descriptor;
    }

private:
    constexpr explicit Type(const Detail::TypeDescriptor* descriptor) : descriptor(descriptor) {}

    const Detail::TypeDescriptor* descriptor = nullptr;
};

// The name of a type without its namespaces and enclosing classes: the part of the dotted full
// name after its last "." outside template arguments ("Qor.Bootstrapping.Bootstrapper" ->
// "Bootstrapper", "Qor.A<Qor.B>" -> "A<Qor.B>").
std::string ShortTypeName(const std::string& dottedName);

}  // namespace Qor

template <>
struct std::hash<Qor::Type> {
    std::size_t operator()(Qor::Type type) const noexcept { return type.Hash(); }
};
