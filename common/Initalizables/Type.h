#pragma once
#include <cstddef>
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
    // Throws a null pointer of the type; catching it as a pointer to another class answers
    // whether the type derives from that class (see Type::IsAssignableTo).
    void (*throwNullPointer)();
    const std::string& (*fullName)();
};

template <class T>
[[noreturn]] void ThrowNullPointer() {
    throw static_cast<T*>(nullptr);
}

template <class T>
inline constexpr TypeDescriptor typeDescriptorOf{&typeid(T), &ThrowNullPointer<T>,
                                                 &Platform::TypeName<T>};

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
    // from class U publicly and unambiguously. Answering for two different classes costs a thrown
    // and caught exception, so keep it off hot paths.
    template <class U>
    bool IsAssignableTo() const {
        if (descriptor == nullptr) return false;
        if (*this == Of<U>()) return true;
        if constexpr (std::is_class_v<U>) {
            try {
                descriptor->throwNullPointer();
            } catch (const volatile U*) {
                return true;
            } catch (...) {
            }
        }
        return false;
    }

    std::size_t Hash() const noexcept { return std::hash<const void*>{}(descriptor); }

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
