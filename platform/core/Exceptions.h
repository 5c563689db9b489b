#pragma once
#include <exception>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Qor::Platform {

// The root of every error the system raises on purpose. `what()` is the message exactly as given
// (the texts callers and tests compare against); the inner error, when there is one, is the error
// that caused this one and is kept, never folded into the message.
class Exception : public std::exception {
public:
    explicit Exception(std::string message, std::exception_ptr inner = nullptr);

    const char* what() const noexcept override { return message.c_str(); }
    const std::string& Message() const noexcept { return message; }
    const std::exception_ptr& InnerException() const noexcept { return inner; }

private:
    std::string message;
    std::exception_ptr inner;
};

// An argument that a callee refuses; `ParamName()` names the parameter ("" when not given).
class ArgumentException : public Exception {
public:
    explicit ArgumentException(
        std::string message = "Value does not fall within the expected range.",
        std::string paramName = {}, std::exception_ptr inner = nullptr);
    const std::string& ParamName() const noexcept { return paramName; }

private:
    std::string paramName;
};

class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(std::string paramName = {},
                                   std::string message = "Value cannot be null.");
};

// `value` itself, for a constructor's member initialisers; ArgumentNullException naming
// `paramName` when it is null (an empty smart pointer, a null pointer).
template <class Pointer>
Pointer NotNull(Pointer value, const char* paramName) {
    if (!value) throw ArgumentNullException(paramName);
    return value;
}

class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(
        std::string paramName = {},
        std::string message = "Specified argument was out of the range of valid values.");
};

// Error kinds that carry only a message and an inner error. Each has the default message of its
// kind, used when none is given.
#define QOR_DECLARE_EXCEPTION(Name, Base, DefaultMessage)                                       \
    class Name : public Base {                                                                  \
    public:                                                                                     \
        explicit Name(std::string message = DefaultMessage, std::exception_ptr inner = nullptr) \
            : Base(std::move(message), std::move(inner)) {}                                     \
    };

QOR_DECLARE_EXCEPTION(InvalidOperationException, Exception,
                      "Operation is not valid due to the current state of the object.")
QOR_DECLARE_EXCEPTION(KeyNotFoundException, Exception,
                      "The given key was not present in the dictionary.")
QOR_DECLARE_EXCEPTION(InvalidCastException, Exception, "Specified cast is not valid.")
QOR_DECLARE_EXCEPTION(FormatException, Exception,
                      "One of the identified items was in an invalid format.")
QOR_DECLARE_EXCEPTION(NullReferenceException, Exception,
                      "Object reference not set to an instance of an object.")
QOR_DECLARE_EXCEPTION(IndexOutOfRangeException, Exception,
                      "Index was outside the bounds of the array.")
QOR_DECLARE_EXCEPTION(NotSupportedException, Exception, "Specified method is not supported.")
QOR_DECLARE_EXCEPTION(NotImplementedException, Exception,
                      "The method or operation is not implemented.")
QOR_DECLARE_EXCEPTION(OperationCanceledException, Exception, "The operation was canceled.")
QOR_DECLARE_EXCEPTION(TimeoutException, Exception, "The operation has timed out.")
QOR_DECLARE_EXCEPTION(IOException, Exception, "I/O error occurred.")
QOR_DECLARE_EXCEPTION(SerializationException, Exception, "Serialization error.")
QOR_DECLARE_EXCEPTION(ArithmeticException, Exception,
                      "Overflow or underflow in the arithmetic operation.")
QOR_DECLARE_EXCEPTION(OverflowException, ArithmeticException,
                      "Arithmetic operation resulted in an overflow.")

#undef QOR_DECLARE_EXCEPTION

// A file that does not exist. Distinct from every other I/O failure, so that callers can tell
// "nothing saved yet" from "saved but unreadable".
class FileNotFoundException : public IOException {
public:
    explicit FileNotFoundException(std::string fileName, std::string message = {});
    const std::string& FileName() const noexcept { return fileName; }

private:
    std::string fileName;
};

// Several errors at once, in the order they happened. `InnerException()` is the first of them.
class AggregateException : public Exception {
public:
    explicit AggregateException(std::vector<std::exception_ptr> inners,
                                std::string message = "One or more errors occurred.");
    const std::vector<std::exception_ptr>& InnerExceptions() const noexcept { return inners; }

private:
    std::vector<std::exception_ptr> inners;
};

// The error of a value asked for as a type that it is not: InvalidCastException "Unable to cast
// object of type '<actualType>' to type '<targetType>'.", with the dotted type names (see
// TypeName). Every failed conversion of the system says it with this one text.
InvalidCastException UnableToCast(std::string_view actualType, std::string_view targetType);

// Whether `error` holds an error of class `type` or of a class derived from it publicly (as a
// handler for `type` would catch it), told from the error's type without rethrowing it; false
// for no error.
bool HoldsError(const std::exception_ptr& error, const std::type_info& type) noexcept;
template <class E>
bool HoldsError(const std::exception_ptr& error) noexcept {
    return HoldsError(error, typeid(E));
}

// The message of an error of any kind ("" for none); for an error that is not a std::exception,
// "Unknown error".
std::string MessageOf(const std::exception_ptr& error);

// "<dotted type name>: <message>" for the error, then " ---> " and the same for each inner error.
std::string Describe(const std::exception_ptr& error);

}  // namespace Qor::Platform
