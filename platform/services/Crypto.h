#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Qor::Platform::Services {

// Digests and secret-grade randomness, through OpenSSL's libcrypto. Safe from any thread.

using Sha256Digest = std::array<std::uint8_t, 32>;

// The SHA-256 digest (FIPS 180-4) of the bytes.
Sha256Digest Sha256(std::span<const std::uint8_t> bytes);
// The digest of a text's bytes as they are (UTF-8 for our texts).
Sha256Digest Sha256(std::string_view text);
// The 64 lower-case hexadecimal digits of the digest of a text.
std::string Sha256Hex(std::string_view text);

// Two lower-case hexadecimal digits per byte, in order, nothing between them.
std::string ToHex(std::span<const std::uint8_t> bytes);

// `count` bytes from the operating system's cryptographically strong source (RAND_bytes). A
// source that cannot give them raises InvalidOperationException "The strong random source
// failed: <OpenSSL's error text>"; never weak bytes.
std::vector<std::uint8_t> StrongRandomBytes(std::size_t count);

}  // namespace Qor::Platform::Services
