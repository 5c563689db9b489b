#pragma once
#include <string>
#include <string_view>

namespace Qor::Cryptography {

class Encryption final {
public:
    // The 64 lower-case hexadecimal digits of the SHA-256 digest (FIPS 180-4) of the text's
    // UTF-8 bytes, two per byte in order, leading zeros kept.
    static std::string GenerateSHA256Hash(std::string_view input);
};

}  // namespace Qor::Cryptography
