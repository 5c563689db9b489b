#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/IFileSystem.h"

namespace Qor::Platform::Services {

// Whole-file reads and crash-safe whole-file writes.
//
// Errors: a file that does not exist is FileNotFoundException ("Could not find file '<path>'.");
// every other failure is IOException whose message names the path and gives the system's error
// text, with the system's error kept as the inner error. Paths are used as given (relative ones
// against the current folder); joining outside names safely is DataFolder's job.
//
// Copies share one file system; a Files is as thread-safe as that file system (the local one
// is).
class Files {
public:
    // The most bytes a whole-file read takes: far above any file the game keeps, and low enough
    // that a damaged or hostile file cannot exhaust the memory.
    static constexpr std::size_t ReadLimit = 64 * 1024 * 1024;

    // The operating system's file system.
    Files();
    // Any file system, such as a FaultInjectingFileSystem in tests.
    explicit Files(std::shared_ptr<IFileSystem> fileSystem);

    // The content of a regular file (a link to one counts) of at most ReadLimit bytes. Anything
    // else is refused with IOException, without waiting and without reading a byte: "Could not
    // read file '<path>': Is a directory" for a folder, "...: Not a regular file" for a FIFO, a
    // device or a socket, and "...: File too large to read whole (more than 67108864 bytes)".
    std::vector<std::uint8_t> ReadAllBytes(const std::filesystem::path& file) const;
    // The bytes, or nothing when the file does not exist (no FileNotFoundException: a missing
    // file is an answer here); every other failure is the IOException of ReadAllBytes.
    std::optional<std::vector<std::uint8_t>> TryReadAllBytes(
        const std::filesystem::path& file) const;
    // The bytes as text, without a leading UTF-8 byte-order mark. The text is not checked.
    std::string ReadAllText(const std::filesystem::path& file) const;
    // The text, or nothing when the file does not exist (as TryReadAllBytes).
    std::optional<std::string> TryReadAllText(const std::filesystem::path& file) const;

    // Replaces the file's content with `bytes` so that, whatever happens (an error, a crash, a
    // power cut), the file holds either its old bytes or all of the new ones, never a mix:
    // the bytes go to a new temporary file in the same folder, which is flushed to the device,
    // closed and renamed over the target; then the folder is flushed so the rename survives a
    // power cut. On a failure before the rename the old bytes (or the absence of a file) stay
    // as they were, the temporary file is removed and IOException "Could not write file
    // '<path>': <system text>" is raised. If only the final folder flush fails, the new bytes
    // are in place and IOException "File '<path>' was replaced, but its folder could not be
    // flushed: <system text>" says the replacement may not survive a power cut.
    // The folder must exist. The file written is readable and writable by its owner only.
    void WriteAllBytesAtomic(const std::filesystem::path& file,
                             std::span<const std::uint8_t> bytes) const;
    void WriteAllTextAtomic(const std::filesystem::path& file, std::string_view text) const;

    // True when `path` names a regular file; false when nothing is there or it is a folder.
    bool Exists(const std::filesystem::path& path) const;
    // What `path` names, a link not followed (EntryKind::None when nothing is there).
    EntryKind KindOf(const std::filesystem::path& path) const;
    // Removes a file; false when there was none. A folder is not removed (IOException).
    bool Delete(const std::filesystem::path& file) const;
    // The regular files directly in `folder` (not in its subfolders), sorted by name (byte
    // order). A missing folder is FileNotFoundException "Could not find a part of the path
    // '<folder>'.".
    std::vector<std::filesystem::path> List(const std::filesystem::path& folder) const;
    // Removes what writes that were cut off (a crash, a kill, a power cut) left of their
    // temporary files directly in `folder` (see IFileSystem::RemoveTemporaries: only regular
    // files named as WriteAllBytesAtomic names them, never a link or what it points at) and gives
    // the paths removed, sorted by name. Must not run while another process may be writing into
    // the folder (see DataFolderLock). IOException "Could not remove the temporary files of
    // folder '<folder>': <system text>" when the folder cannot be listed or a file not removed.
    std::vector<std::filesystem::path> RemoveStaleTemporaryFiles(
        const std::filesystem::path& folder) const;
    // Creates the folder and its missing parents; nothing when it exists.
    void CreateDirectories(const std::filesystem::path& folder) const;

    const std::shared_ptr<IFileSystem>& FileSystem() const { return fileSystem; }

private:
    std::shared_ptr<IFileSystem> fileSystem;
};

}  // namespace Qor::Platform::Services
