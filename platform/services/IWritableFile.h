#pragma once
#include <cstdint>
#include <filesystem>
#include <span>

namespace Qor::Platform::Services {

// A file open for writing, as an IFileSystem hands it out. Failures are std::system_error with
// the system's error code.
//
// Lifetime: a file dropped without Close is closed quietly (a failure to close is ignored);
// after Close, or after a failed Close, the handle is released and only Path stays valid.
class IWritableFile {
public:
    virtual ~IWritableFile() = default;

    virtual const std::filesystem::path& Path() const = 0;
    // Writes every byte, in order, after those written before; on failure some may be written.
    virtual void Write(std::span<const std::uint8_t> bytes) = 0;
    // Returns once the bytes written so far are on the storage device (fsync).
    virtual void Sync() = 0;
    virtual void Close() = 0;
};

}  // namespace Qor::Platform::Services
