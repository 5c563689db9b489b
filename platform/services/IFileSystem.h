#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/services/IWritableFile.h"

namespace Qor::Platform::Services {

// What a path names, the path's last component not followed when it is a link.
enum class EntryKind { None, RegularFile, Folder, Link, Other };

// The primitive file operations that Files builds on; the seam where tests put a file system that
// fails on purpose. Every failure is a std::system_error carrying the system's error code
// (std::errc::no_such_file_or_directory for a missing file or folder); Files turns those into
// the documented FileNotFoundException and IOException.
class IFileSystem {
public:
    virtual ~IFileSystem() = default;

    // The whole content of a regular file (a link to one counts) of at most `maxBytes` bytes;
    // nothing when there is no file at that path (the file or a folder of its path does not
    // exist), which is an answer rather than a failure. Nothing but a regular file is read, and
    // nothing waits: a folder is refused with std::errc::is_a_directory, a FIFO, device or socket
    // with FileError::NotARegularFile (without opening it for reading, so that a FIFO with no
    // writer cannot block), a larger file, or one that grows past the limit while it is read,
    // with FileError::TooLarge.
    virtual std::optional<std::vector<std::uint8_t>> TryReadAll(const std::filesystem::path& file,
                                                                std::size_t maxBytes) = 0;
    // A new, empty file in `folder` whose name starts with "." + `stem` and has never been used
    // in that folder (created exclusively, readable and writable by the owner only). Its name
    // has a form of the file system's own that RemoveTemporaries recognises.
    virtual std::unique_ptr<IWritableFile> CreateTemporary(const std::filesystem::path& folder,
                                                           std::string_view stem) = 0;
    // Atomically replaces `to` (if any) with `from` (rename(2): both in one folder).
    virtual void Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Returns once the folder's entries (names created, renamed or removed) are on the device.
    virtual void SyncFolder(const std::filesystem::path& folder) = 0;
    // Removes a file; false when there was none.
    virtual bool Remove(const std::filesystem::path& file) = 0;
    // True when `path` names a regular file (a link to one counts); false when nothing is there
    // or it is something else, such as a folder.
    virtual bool IsFile(const std::filesystem::path& path) = 0;
    // What `path` names, without following a link (EntryKind::None when nothing is there, or a
    // component of the path's folder is missing or not a folder).
    virtual EntryKind KindOf(const std::filesystem::path& path) = 0;
    // Removes the temporary files CreateTemporary made in `folder` that are still there (left by
    // a write that was cut off): the regular files directly in the folder whose names have the
    // form CreateTemporary gives. Links, folders and other names are left alone; the folder's
    // subfolders are not looked into. Returns the paths removed, in no particular order.
    virtual std::vector<std::filesystem::path> RemoveTemporaries(
        const std::filesystem::path& folder) = 0;
    // The regular files directly in `folder` (links to regular files included), in no
    // particular order.
    virtual std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& folder) = 0;
    // Creates the folder and any missing parents; nothing when it exists already.
    virtual void CreateDirectories(const std::filesystem::path& folder) = 0;
};

}  // namespace Qor::Platform::Services
