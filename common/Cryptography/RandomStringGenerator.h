#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Qor::Cryptography {

class RandomStringGenerator final {
public:
    // Where random bytes come from: `count` bytes per call.
    using ByteSource = std::function<std::vector<std::uint8_t>(std::size_t count)>;

    RandomStringGenerator() = delete;

    // A text of `length` characters (bytes) of `charSet`, drawn from the operating system's
    // strong random source: bytes are drawn 16 at a time, and a byte v below the size of the set
    // gives the set's character v while one at or above it is discarded, so each character of a
    // set of up to 256 is equally likely (only the first 256 of a longer set can be drawn).
    //
    // Errors: InvalidOperationException "Expected nonce to have positive length" for a length of
    // 0 or less; ArgumentException "The character set must not be empty" (parameter "charSet")
    // for an empty set, from which no character could ever be drawn; the random source's own
    // failure.
    static std::string Generate(std::int32_t length, std::string_view charSet);
    // The same over another byte source (tests).
    static std::string Generate(std::int32_t length, std::string_view charSet,
                                const ByteSource& bytes);
};

}  // namespace Qor::Cryptography
