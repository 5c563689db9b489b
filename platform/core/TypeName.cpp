#include "platform/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Qor::Platform {

std::string DottedTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();

    std::string dotted;
    dotted.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted += '.';
            ++i;
        } else {
            dotted += name[i];
        }
    }
    // The library's inline ABI namespace is not part of a type's name for a reader.
    for (std::size_t at; (at = dotted.find("__cxx11.")) != std::string::npos;) dotted.erase(at, 8);
    return dotted;
}

#if !defined(__GLIBCXX__)
#error "UpcastPointer reads the class type information of the Itanium C++ ABI as libstdc++ gives it"
#endif

bool UpcastPointer(const std::type_info& from, const std::type_info& to, void*& object) noexcept {
    if (from == to) return true;
    // The type information of a class type is an abi::__class_type_info (or derived); the ABI
    // answers "is `to` a public, unambiguous base of `from`" and adjusts the pointer the way a
    // handler for `to*` is matched against a thrown `from*`, without throwing anything. A null
    // pointer is answered from the types alone.
    const auto* target = dynamic_cast<const abi::__class_type_info*>(&to);
    if (target == nullptr) return false;
    void* adjusted = object;
    if (!from.__do_upcast(target, &adjusted)) return false;
    object = adjusted;
    return true;
}

}  // namespace Qor::Platform
