/*
 * Runs each disk operation through the shared IFileSystem and turns the std::system_error it may
 * throw into the exceptions callers expect. Text reads are built on the byte reads, and the
 * throwing byte read on the Try one, so a missing file is told apart in one place. An atomic write
 * goes through a temporary file that a guard removes unless the rename succeeded. Exceptions of
 * other types pass through unchanged.
 */
#include "platform/services/Files.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "platform/core/Exceptions.h"
#include "platform/services/FileError.h"
#include "platform/services/LocalFileSystem.h"

namespace Qor::Platform::Services {
namespace {

bool IsNotFound(const std::system_error& error) {
    return error.code() == std::errc::no_such_file_or_directory;
}

// IOException "<before><path><after><system's error text>", the system's error as inner error.
[[noreturn]] void ThrowIO(std::string_view before, const std::filesystem::path& path,
                          std::string_view after, const std::system_error& error) {
    // For a full disk during a write this gives "Could not write file '/d/save': No space left on
    // device".
    std::string message(before);
    message += path.string();
    message += after;
    message += error.code().message();
    throw IOException(std::move(message), std::make_exception_ptr(error));
}

// Removes the temporary file unless the write went through; a failure to remove it is ignored
// (the error being reported matters more, and the name is never reused).
class TemporaryGuard {
public:
    TemporaryGuard(IFileSystem& fileSystem, std::filesystem::path path)
        : fileSystem(fileSystem), path(std::move(path)) {}
    // Remove may throw while another exception is unwinding the stack, and an exception leaving a
    // destructor ends the program, so it is swallowed here.
    ~TemporaryGuard() {
        if (committed) return;
        try {
            fileSystem.Remove(path);
        } catch (...) {
        }
    }
    TemporaryGuard(const TemporaryGuard&) = delete;
    TemporaryGuard& operator=(const TemporaryGuard&) = delete;
    void Commit() { committed = true; }

private:
    // A plain reference is enough because the guard lives only inside one call of Files, which
    // owns the file system.
    IFileSystem& fileSystem;
    std::filesystem::path path;
    bool committed = false;
};

}  // namespace

Files::Files() : Files(std::make_shared<LocalFileSystem>()) {}

Files::Files(std::shared_ptr<IFileSystem> fileSystem) : fileSystem(std::move(fileSystem)) {
    // Tests the field through this->, since the parameter of the same name is already moved from
    // and null.
    if (!this->fileSystem) throw ArgumentNullException("fileSystem");
}

std::vector<std::uint8_t> Files::ReadAllBytes(const std::filesystem::path& file) const {
    std::optional<std::vector<std::uint8_t>> bytes = TryReadAllBytes(file);
    if (!bytes) throw FileNotFoundException(file.string());
    // Moves the buffer out of the optional; returning *bytes would copy up to ReadLimit bytes.
    return std::move(*bytes);
}

std::optional<std::vector<std::uint8_t>> Files::TryReadAllBytes(
    const std::filesystem::path& file) const {
    try {
        return fileSystem->TryReadAll(file, ReadLimit);
    } catch (const std::system_error& error) {
        if (IsNotFound(error)) return std::nullopt;
        // Handled ahead of the general case because the code's own text does not say what the
        // limit is.
        if (error.code() == FileError::TooLarge)
            throw IOException("Could not read file '" + file.string() +
                                  "': " + error.code().message() + " (more than " +
                                  std::to_string(ReadLimit) + " bytes)",
                              std::make_exception_ptr(error));
        ThrowIO("Could not read file '", file, "': ", error);
    }
}

namespace {

// The bytes as text, without a leading UTF-8 byte-order mark.
std::string TextOf(const std::vector<std::uint8_t>& bytes) {
    std::size_t start = 0;
    // The size test comes first so that shorter files are not indexed past their end. A file of
    // just these three bytes becomes an empty string, and a second mark after the first is kept as
    // text.
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) start = 3;
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
}

}  // namespace

std::string Files::ReadAllText(const std::filesystem::path& file) const {
    return TextOf(ReadAllBytes(file));
}

std::optional<std::string> Files::TryReadAllText(const std::filesystem::path& file) const {
    std::optional<std::vector<std::uint8_t>> bytes = TryReadAllBytes(file);
    // An empty file still has a value here and gives an empty string, so callers can tell it from
    // a missing one.
    if (!bytes) return std::nullopt;
    return TextOf(*bytes);
}

void Files::WriteAllBytesAtomic(const std::filesystem::path& file,
                                std::span<const std::uint8_t> bytes) const {
    // Refuses paths such as "saves/", whose filename is empty, and "saves/..", before anything on
    // disk is touched.
    const std::filesystem::path name = file.filename();
    if (name.empty() || name == "." || name == "..")
        throw ArgumentException("Path '" + file.string() + "' does not name a file", "file");
    // Empty for a bare name such as "a.sav"; the file system receives that empty path as it is.
    const std::filesystem::path folder = file.parent_path();

    try {
        std::unique_ptr<IWritableFile> temporary =
            fileSystem->CreateTemporary(folder, name.string());
        // Declared after the temporary, so it is destroyed first: on a failure the name is removed
        // before the file object goes.
        TemporaryGuard guard(*fileSystem, temporary->Path());
        temporary->Write(bytes);
        // Must come before the rename. Otherwise a power cut could leave the target's name on data
        // that never reached the device.
        temporary->Sync();
        temporary->Close();
        fileSystem->Rename(temporary->Path(), file);
        // Only once the rename has returned is there no temporary left to remove; committing
        // earlier would leave it behind when the rename fails.
        guard.Commit();
    } catch (const std::system_error& error) {
        ThrowIO("Could not write file '", file, "': ", error);
    }

    // Kept apart from the first try because the old content is already gone by now, so "Could not
    // write file" would mislead the caller.
    try {
        fileSystem->SyncFolder(folder);
    } catch (const std::system_error& error) {
        ThrowIO("File '", file, "' was replaced, but its folder could not be flushed: ", error);
    }
}

void Files::WriteAllTextAtomic(const std::filesystem::path& file, std::string_view text) const {
    // Passes the characters through as bytes, adding no terminator or byte-order mark. Text that
    // itself starts with a UTF-8 mark comes back from ReadAllText without it.
    WriteAllBytesAtomic(file,
                        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool Files::Exists(const std::filesystem::path& path) const {
    try {
        return fileSystem->IsFile(path);
    } catch (const std::system_error& error) {
        // ThrowIO never returns, which is why no return statement follows the handler.
        ThrowIO("Could not examine '", path, "': ", error);
    }
}

EntryKind Files::KindOf(const std::filesystem::path& path) const {
    try {
        return fileSystem->KindOf(path);
    } catch (const std::system_error& error) {
        ThrowIO("Could not examine '", path, "': ", error);
    }
}

std::vector<std::filesystem::path> Files::RemoveStaleTemporaryFiles(
    const std::filesystem::path& folder) const {
    std::vector<std::filesystem::path> removed;
    try {
        removed = fileSystem->RemoveTemporaries(folder);
    } catch (const std::system_error& error) {
        ThrowIO("Could not remove the temporary files of folder '", folder, "': ", error);
    }
    // Compares raw bytes, so the order depends on neither the locale nor the order the file system
    // reports: "B" comes before "a", and "10" before "9".
    std::sort(removed.begin(), removed.end(), [](const auto& a, const auto& b) {
        return a.filename().native() < b.filename().native();
    });
    return removed;
}

bool Files::Delete(const std::filesystem::path& file) const {
    try {
        return fileSystem->Remove(file);
    } catch (const std::system_error& error) {
        ThrowIO("Could not delete file '", file, "': ", error);
    }
}

std::vector<std::filesystem::path> Files::List(const std::filesystem::path& folder) const {
    std::vector<std::filesystem::path> files;
    try {
        files = fileSystem->ListFiles(folder);
    } catch (const std::system_error& error) {
        // Passes its own message, since the folder is what is missing here and not a file in it.
        if (IsNotFound(error))
            throw FileNotFoundException(
                folder.string(), "Could not find a part of the path '" + folder.string() + "'.");
        ThrowIO("Could not list folder '", folder, "': ", error);
    }
    // Filenames alone decide the order, as the paths all lie directly in the same folder.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return a.filename().native() < b.filename().native();
    });
    return files;
}

void Files::CreateDirectories(const std::filesystem::path& folder) const {
    try {
        fileSystem->CreateDirectories(folder);
    } catch (const std::system_error& error) {
        ThrowIO("Could not create folder '", folder, "': ", error);
    }
}

}  // namespace Qor::Platform::Services
