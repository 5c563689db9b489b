#pragma once
#include <exception>
#include <string>

#include "platform/core/Exceptions.h"

namespace Qor::Platform::Kits::Cloud {

// The document store's own error: a refused, failed or offline request. Offline reads carry
// OfflineMessage exactly.
class DocumentStoreException : public Exception {
public:
    static constexpr const char* OfflineMessage =
        "Failed to get document because the client is offline.";
    static constexpr const char* PermissionDeniedMessage = "Missing or insufficient permissions.";

    explicit DocumentStoreException(std::string message, std::exception_ptr inner = nullptr)
        : Exception(std::move(message), std::move(inner)) {}
};

// The authentication's error: a failed sign-in, link, unlink or deletion.
class AuthException : public Exception {
public:
    static constexpr const char* NetworkMessage =
        "A network error (such as timeout, interrupted connection or unreachable host) has "
        "occurred.";

    explicit AuthException(std::string message, std::exception_ptr inner = nullptr)
        : Exception(std::move(message), std::move(inner)) {}
};

// A link that failed because the credential already belongs to another account.
class AccountLinkException final : public AuthException {
public:
    static constexpr const char* CredentialInUseMessage =
        "This credential is already associated with a different user account.";

    explicit AccountLinkException(std::string message = CredentialInUseMessage)
        : AuthException(std::move(message)) {}
};

// A remote function's failure: an unknown name, the client offline, or the handler's error
// (whose message it carries).
class FunctionsException final : public Exception {
public:
    explicit FunctionsException(std::string message, std::exception_ptr inner = nullptr)
        : Exception(std::move(message), std::move(inner)) {}
};

}  // namespace Qor::Platform::Kits::Cloud
