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

}  // namespace Qor::Platform
