/*
 * Wraps libcrypto's one-shot digest and random calls so that a failure becomes an
 * InvalidOperationException carrying OpenSSL's own error text. The text overloads view their
 * characters as bytes and end in the one digest function that calls the library.
 */
#include "platform/services/Crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>

#include "platform/core/Exceptions.h"

namespace Qor::Platform::Services {
namespace {

// OpenSSL's queued errors for this thread, as one text; the queue is emptied.
std::string OpenSslErrors() {
    std::string text;
    // Each call removes the oldest queued error and 0 means the queue is empty, so nothing is left
    // to be blamed on a later failure.
    while (const unsigned long code = ERR_get_error()) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        if (!text.empty()) text += "; ";
        text += buffer;
    }
    return text.empty() ? "no error reported" : text;
}

}  // namespace

Sha256Digest Sha256(std::span<const std::uint8_t> bytes) {
    Sha256Digest digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) !=
            1 ||
        length != digest.size())
        throw InvalidOperationException("SHA-256 failed: " + OpenSslErrors());
    return digest;
}

Sha256Digest Sha256(std::string_view text) {
    return Sha256(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string Sha256Hex(std::string_view text) { return ToHex(Sha256(text)); }

std::string ToHex(std::span<const std::uint8_t> bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        // High half first: 0xAF gives 'a', then 'f'.
        text += Digits[byte >> 4];
        text += Digits[byte & 0x0F];
    }
    return text;
}

std::vector<std::uint8_t> StrongRandomBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t done = 0; done < count;) {
        // RAND_bytes takes its length as an int, so a larger request is filled in chunks of at
        // most INT_MAX bytes. A count of 0 skips the loop and gives an empty vector.
        const int chunk = static_cast<int>(std::min<std::size_t>(count - done, INT_MAX));
        if (RAND_bytes(bytes.data() + done, chunk) != 1)
            throw InvalidOperationException("The strong random source failed: " + OpenSslErrors());
        done += static_cast<std::size_t>(chunk);
    }
    return bytes;
}

}  // namespace Qor::Platform::Services
