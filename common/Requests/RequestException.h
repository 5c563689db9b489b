#pragma once
#include <exception>
#include <string>

#include "platform/core/Exceptions.h"

namespace Qor::Requests {

// The error that marks a failed request to a remote service, with an optional cause.
class RequestException : public Platform::Exception {
public:
    explicit RequestException(std::string message = "A request failed.",
                              std::exception_ptr inner = nullptr)
        : Exception(std::move(message), std::move(inner)) {}
};

}  // namespace Qor::Requests
