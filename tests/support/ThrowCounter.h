#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Qor::Testing {

// Counts the exceptions this program throws: every throw expression, in our code and in the
// libraries', on any thread (a rethrow of a caught or stored exception is not a new one).
// Linking the qor_throw_counter library puts a counting __cxa_throw in front of the C++ run
// time's (and of AddressSanitizer's, in sanitizer builds), pulled into a program only when it
// uses this header; throwing behaves as before.
class ThrowCounter {
public:
    // Counts from now on.
    ThrowCounter() noexcept;

    // The exceptions thrown since construction.
    std::uint64_t Count() const noexcept;
    // The dotted type names of the last of them (at most 16), in the order thrown, for a failure
    // message.
    std::vector<std::string> ThrownTypes() const;

private:
    std::uint64_t start;
};

}  // namespace Qor::Testing
