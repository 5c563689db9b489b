#pragma once
#include <system_error>
#include <type_traits>

namespace Qor::Platform::Services {

// Refusals of our own file operations that the system has no error code for. They travel as
// std::system_error like the system's own errors, in FileErrorCategory ("file").
enum class FileError {
    // A whole-file read met a FIFO, a device or a socket (a folder is std::errc::is_a_directory).
    NotARegularFile = 1,
    // A whole-file read met a file larger than the read's limit.
    TooLarge = 2,
};

const std::error_category& FileErrorCategory() noexcept;

// "Not a regular file"; "File too large to read whole".
std::error_code make_error_code(FileError error) noexcept;

}  // namespace Qor::Platform::Services

template <>
struct std::is_error_code_enum<Qor::Platform::Services::FileError> : std::true_type {};
