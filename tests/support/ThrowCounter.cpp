#include "tests/support/ThrowCounter.h"

#include <cxxabi.h>
#include <dlfcn.h>

#include <array>
#include <atomic>
#include <typeinfo>

#include "platform/core/TypeName.h"

// A counting __cxa_throw, pulled into a program only when it uses ThrowCounter (this file is the
// whole static library). The program's own definition comes first in symbol look-up, so every
// throw of the program and of its shared libraries passes here; it then throws through the next
// definition: AddressSanitizer's interceptor when the program has one (it unpoisons the stack
// before the unwinding), else the C++ run time's.
namespace {

using Throw = void (*)(void*, std::type_info*, void (*)(void*));

std::atomic<std::uint64_t> thrown{0};
constexpr std::size_t keptTypes = 16;
std::array<std::atomic<const std::type_info*>, keptTypes> types{};

Throw NextThrow() noexcept {
    static const Throw next = reinterpret_cast<Throw>(dlsym(RTLD_NEXT, "__cxa_throw"));
    return next;
}

}  // namespace

extern "C" {

// AddressSanitizer's hook of __cxa_throw, present only in sanitizer builds.
void __interceptor___cxa_throw(void*, std::type_info*, void (*)(void*))
    __attribute__((weak, noreturn));

}  // extern "C"

namespace __cxxabiv1 {

extern "C" void __cxa_throw(void* object, std::type_info* type, void (*destroy)(void*)) {
    const std::uint64_t index = thrown.fetch_add(1, std::memory_order_relaxed);
    types[index % keptTypes].store(type, std::memory_order_relaxed);
    if (&__interceptor___cxa_throw != nullptr) __interceptor___cxa_throw(object, type, destroy);
    NextThrow()(object, type, destroy);
    __builtin_unreachable();
}

}  // namespace __cxxabiv1

namespace Qor::Testing {

ThrowCounter::ThrowCounter() noexcept : start(thrown.load(std::memory_order_relaxed)) {}

std::uint64_t ThrowCounter::Count() const noexcept {
    return thrown.load(std::memory_order_relaxed) - start;
}

std::vector<std::string> ThrowCounter::ThrownTypes() const {
    std::vector<std::string> names;
    const std::uint64_t end = thrown.load(std::memory_order_relaxed);
    for (std::uint64_t i = end - start > keptTypes ? end - keptTypes : start; i < end; ++i) {
        const std::type_info* type = types[i % keptTypes].load(std::memory_order_relaxed);
        names.push_back(type != nullptr ? Platform::DottedTypeName(*type) : "?");
    }
    return names;
}

}  // namespace Qor::Testing
