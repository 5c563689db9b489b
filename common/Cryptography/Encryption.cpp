/*
 * Hashes text with SHA-256 by handing it to the platform's crypto service.
 */
#include "common/Cryptography/Encryption.h"

#include "platform/services/Crypto.h"

namespace Qor::Cryptography {

std::string Encryption::GenerateSHA256Hash(std::string_view input) {
    return Platform::Services::Sha256Hex(input);
}

}  // namespace Qor::Cryptography
