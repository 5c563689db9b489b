#include "platform/services/LocalFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

#include "platform/services/FileError.h"

namespace Qor::Platform::Services {
namespace {

[[noreturn]] void ThrowErrno(int error, std::string_view operation,
                             const std::filesystem::path& path) {
    throw std::system_error(error, std::generic_category(),
                            std::string(operation) + " " + path.string());
}

// Reads errno before anything else can change it.
[[noreturn]] void ThrowLastError(std::string_view operation, const std::filesystem::path& path) {
    const int error = errno;
    ThrowErrno(error, operation, path);
}

// Closes a descriptor once; the result of the first close is reported.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return fd; }
    bool IsOpen() const { return fd >= 0; }
    // 0 on success, else the errno of close(2). The descriptor is released either way (Linux
    // frees it even when close reports an error, so it must never be closed twice).
    int Close() {
        const int result = ::close(fd);
        fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd;
};

class LocalWritableFile final : public IWritableFile {
public:
    LocalWritableFile(std::filesystem::path path, int fd) : path(std::move(path)), fd(fd) {}

    const std::filesystem::path& Path() const override { return path; }

    void Write(std::span<const std::uint8_t> bytes) override {
        RequireOpen("write");
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd.Get(), bytes.data(), bytes.size());
            if (written < 0) {
                if (errno == EINTR) continue;
                ThrowLastError("write", path);
            }
            bytes = bytes.subspan(static_cast<std::size_t>(written));
        }
    }

    void Sync() override {
        RequireOpen("fsync");
        while (::fsync(fd.Get()) != 0) {
            if (errno != EINTR) ThrowLastError("fsync", path);
        }
    }

    void Close() override {
        RequireOpen("close");
        if (const int error = fd.Close(); error != 0) ThrowErrno(error, "close", path);
    }

private:
    void RequireOpen(std::string_view operation) const {
        if (!fd.IsOpen()) ThrowErrno(EBADF, operation, path);
    }

    std::filesystem::path path;
    Descriptor fd;
};

std::filesystem::path FolderOrCurrent(const std::filesystem::path& folder) {
    return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace

bool LocalFileSystem::IsTemporaryName(std::string_view name) {
    static constexpr std::string_view Marker = ".tmp-";
    static constexpr std::size_t UniquePart = 6;
    // "." + at least one character of the stem + ".tmp-" + the unique part.
    if (name.size() < 1 + 1 + Marker.size() + UniquePart || name.front() != '.') return false;
    const std::size_t unique = name.size() - UniquePart;
    if (name.substr(unique - Marker.size(), Marker.size()) != Marker) return false;
    for (const char ch : name.substr(unique)) {
        const bool letterOrDigit =
            (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
        if (!letterOrDigit) return false;
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> LocalFileSystem::TryReadAll(
    const std::filesystem::path& file, std::size_t maxBytes) {
    // The kind is checked before the file is opened, so that neither a FIFO nor a device is ever
    // opened; the descriptor's own kind is checked again in case the name changed in between.
    const auto refuseAllButRegular = [&file](const struct stat& info, std::string_view operation) {
        if (S_ISDIR(info.st_mode)) ThrowErrno(EISDIR, "read", file);
        if (!S_ISREG(info.st_mode))
            throw std::system_error(make_error_code(FileError::NotARegularFile),
                                    std::string(operation) + " " + file.string());
    };
    const auto refuseLarger = [&file, maxBytes](std::uint64_t size) {
        if (size > maxBytes)
            throw std::system_error(make_error_code(FileError::TooLarge), "read " + file.string());
    };

    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        if (errno == ENOENT) return std::nullopt;  // no file: an answer, not a failure
        ThrowLastError("stat", file);
    }
    refuseAllButRegular(info, "read");
    refuseLarger(static_cast<std::uint64_t>(info.st_size));

    // O_NONBLOCK: should the name have become a FIFO since, opening it does not wait for a writer.
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.IsOpen()) {
        if (errno == ENOENT) return std::nullopt;  // removed in between
        ThrowLastError("open", file);
    }
    if (::fstat(fd.Get(), &info) != 0) ThrowLastError("fstat", file);
    refuseAllButRegular(info, "read");
    refuseLarger(static_cast<std::uint64_t>(info.st_size));
    // A regular file: its reads may block as usual again.
    if (const int flags = ::fcntl(fd.Get(), F_GETFL); flags >= 0)
        ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);

    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        // One byte beyond the limit tells a file that grew past it.
        const std::size_t left = maxBytes - std::min(maxBytes, bytes.size());
        const std::size_t room = left < sizeof buffer ? left + 1 : sizeof buffer;
        const ssize_t count = ::read(fd.Get(), buffer, room);
        if (count < 0) {
            if (errno == EINTR) continue;
            ThrowLastError("read", file);
        }
        if (count == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + count);
        refuseLarger(bytes.size());
    }
    return bytes;
}

std::unique_ptr<IWritableFile> LocalFileSystem::CreateTemporary(const std::filesystem::path& folder,
                                                                std::string_view stem) {
    const std::filesystem::path name = "." + std::string(stem) + ".tmp-XXXXXX";
    std::string pattern = (FolderOrCurrent(folder) / name).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        ThrowErrno(error, "create a temporary file in", FolderOrCurrent(folder));
    }
    return std::make_unique<LocalWritableFile>(std::filesystem::path(pattern), fd);
}

void LocalFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        const int error = errno;
        ThrowErrno(error, "rename to " + to.string() + ":", from);
    }
}

void LocalFileSystem::SyncFolder(const std::filesystem::path& folder) {
    const std::filesystem::path target = FolderOrCurrent(folder);
    Descriptor fd(::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.IsOpen()) ThrowLastError("open", target);
    while (::fsync(fd.Get()) != 0) {
        // Some file systems cannot sync a folder; their entries are as durable as they get.
        if (errno == EINVAL || errno == ENOTSUP) return;
        if (errno != EINTR) ThrowLastError("fsync", target);
    }
}

bool LocalFileSystem::Remove(const std::filesystem::path& file) {
    if (::unlink(file.c_str()) == 0) return true;
    if (errno == ENOENT) return false;
    ThrowLastError("unlink", file);
}

bool LocalFileSystem::IsFile(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return S_ISREG(info.st_mode);
    if (errno == ENOENT || errno == ENOTDIR) return false;
    ThrowLastError("stat", path);
}

EntryKind LocalFileSystem::KindOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return EntryKind::None;
        ThrowLastError("lstat", path);
    }
    if (S_ISREG(info.st_mode)) return EntryKind::RegularFile;
    if (S_ISDIR(info.st_mode)) return EntryKind::Folder;
    if (S_ISLNK(info.st_mode)) return EntryKind::Link;
    return EntryKind::Other;
}

std::vector<std::filesystem::path> LocalFileSystem::RemoveTemporaries(
    const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator it(FolderOrCurrent(folder), error);
    if (error) throw std::system_error(error, "list " + folder.string());
    std::vector<std::filesystem::path> removed;
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (!IsTemporaryName(it->path().filename().native())) continue;
        std::error_code kindError;
        // symlink_status: a link is never followed, whatever it points at.
        if (it->symlink_status(kindError).type() != std::filesystem::file_type::regular) continue;
        // unlink removes the name itself; should it have become a link since, the link goes,
        // never what it points at.
        if (::unlink(it->path().c_str()) == 0)
            removed.push_back(it->path());
        else if (errno != ENOENT)
            ThrowLastError("unlink", it->path());
    }
    if (error) throw std::system_error(error, "list " + folder.string());
    return removed;
}

std::vector<std::filesystem::path> LocalFileSystem::ListFiles(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) throw std::system_error(error, "list " + folder.string());
    std::vector<std::filesystem::path> files;
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::error_code kindError;
        if (it->is_regular_file(kindError)) files.push_back(it->path());
    }
    if (error) throw std::system_error(error, "list " + folder.string());
    return files;
}

void LocalFileSystem::CreateDirectories(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw std::system_error(error, "create " + folder.string());
}

}  // namespace Qor::Platform::Services
