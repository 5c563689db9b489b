/*
 * Builds random text by rejection sampling over a source of random bytes, which the caller may
 * supply.
 */
#include "common/Cryptography/RandomStringGenerator.h"

#include "platform/core/Exceptions.h"
#include "platform/services/Crypto.h"

namespace Qor::Cryptography {

std::string RandomStringGenerator::Generate(std::int32_t length, std::string_view charSet) {
    return Generate(length, charSet, &Platform::Services::StrongRandomBytes);
}

std::string RandomStringGenerator::Generate(std::int32_t length, std::string_view charSet,
                                            const ByteSource& bytes) {
    if (length <= 0)
        throw Platform::InvalidOperationException("Expected nonce to have positive length");
    if (charSet.empty())
        throw Platform::ArgumentException("The character set must not be empty", "charSet");
    std::string result;
    result.reserve(static_cast<std::size_t>(length));
    std::size_t wanted = static_cast<std::size_t>(length);
    while (wanted > 0) {
        // Bytes left over from the last draw are dropped: 20 characters from a 256-character set
        // take two draws and leave 12 unused.
        const std::vector<std::uint8_t> drawn = bytes(16);
        for (std::size_t i = 0; i < drawn.size() && wanted > 0; ++i) {
            // Skipping rather than taking a remainder avoids bias: with 10 characters, 256 % 10
            // would favour the first six.
            if (drawn[i] >= charSet.size()) continue;
            result += charSet[drawn[i]];
            --wanted;
        }
    }
    return result;
}

}  // namespace Qor::Cryptography
