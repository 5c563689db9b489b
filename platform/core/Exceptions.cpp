/*
 * Builds the exception objects and reads back errors held in a std::exception_ptr. HoldsError
 * decides from the type information alone, while MessageOf and Describe rethrow the held error and
 * catch it at once, letting the handlers sort it by type. All three deal with a null pointer
 * before any rethrow, because std::rethrow_exception requires a non-null one.
 */
#include "platform/core/Exceptions.h"

#include "platform/core/TypeName.h"

namespace Qor::Platform {

Exception::Exception(std::string message, std::exception_ptr inner)
    : message(std::move(message)), inner(std::move(inner)) {}

ArgumentException::ArgumentException(std::string message, std::string paramName,
                                     std::exception_ptr inner)
    : Exception(std::move(message), std::move(inner)), paramName(std::move(paramName)) {}

ArgumentNullException::ArgumentNullException(std::string paramName, std::string message)
    : ArgumentException(std::move(message), std::move(paramName)) {}

ArgumentOutOfRangeException::ArgumentOutOfRangeException(std::string paramName, std::string message)
    : ArgumentException(std::move(message), std::move(paramName)) {}

FileNotFoundException::FileNotFoundException(std::string fileName, std::string message)
    : IOException(message.empty() ? "Could not find file '" + fileName + "'." : std::move(message)),
      fileName(std::move(fileName)) {}

// The base is initialised before the member, so the first error is copied out of the parameter
// before the vector is moved away. An empty list gives a null inner error.
AggregateException::AggregateException(std::vector<std::exception_ptr> inners, std::string message)
    : Exception(std::move(message), inners.empty() ? nullptr : inners.front()),
      inners(std::move(inners)) {}

InvalidCastException UnableToCast(std::string_view actualType, std::string_view targetType) {
    std::string message = "Unable to cast object of type '";
    message.append(actualType).append("' to type '").append(targetType).append("'.");
    return InvalidCastException(std::move(message));
}

bool HoldsError(const std::exception_ptr& error, const std::type_info& type) noexcept {
    if (!error) return false;
    const std::type_info* held = error.__cxa_exception_type();
    void* none = nullptr;
    // Only the yes or no about the type relation is wanted, so a null object pointer is passed.
    return held != nullptr && UpcastPointer(*held, type, none);
}

std::string MessageOf(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

std::string Describe(const std::exception_ptr& error) {
    std::string text;
    std::exception_ptr current = error;
    while (current) {
        if (!text.empty()) text += " ---> ";
        try {
            std::rethrow_exception(current);
        } catch (const Exception& e) {
            text += TypeNameOf(e) + ": " + e.what();
            // Replacing `current` here is fine: the error being handled stays alive until the
            // handler is left. For an AggregateException this follows the first error only.
            current = e.InnerException();
            continue;
        } catch (const std::exception& e) {
            text += TypeNameOf(e) + ": " + e.what();
        } catch (...) {
            text += "Unknown error";
        }
        // Reached for errors not derived from Exception, which have no inner error to follow.
        break;
    }
    return text;
}

}  // namespace Qor::Platform
