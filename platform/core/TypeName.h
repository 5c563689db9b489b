#pragma once
#include <string>
#include <typeinfo>

namespace Qor::Platform {

// The dotted full name of a C++ type as messages spell it: namespaces and nested classes joined
// by "." (Qor::Items::IInventory -> "Qor.Items.IInventory"), template arguments kept in "<...>".
// The same for g++ and clang, since both follow one ABI's names.
std::string DottedTypeName(const std::type_info& type);

// The static type's name; computed once per type.
template <class T>
const std::string& TypeName() {
    static const std::string name = DottedTypeName(typeid(T));
    return name;
}

// The dynamic type's name of a polymorphic object (its static type's for others).
template <class T>
std::string TypeNameOf(const T& object) {
    return DottedTypeName(typeid(object));
}

// Converts `object`, a pointer to an object of class `from` (or null), to a pointer to class `to`
// as the built-in conversion from `from*` to `to*` would, found through the classes' run-time type
// information: true for the same type and for a public, unambiguous base class (direct or not,
// virtual or not), with `object` moved to that base's subobject; false for anything else (an
// unrelated or derived class, a private or ambiguous base, a type that is not a class), with
// `object` unchanged. Throws nothing; costs a walk over the base classes of `from`.
bool UpcastPointer(const std::type_info& from, const std::type_info& to, void*& object) noexcept;

}  // namespace Qor::Platform
