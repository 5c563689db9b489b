#include "platform/services/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/core/Exceptions.h"

namespace Qor::Platform::Services {
namespace {

// The errors of creating or opening the lock file that say the folder takes no new file, or
// cannot be opened for locking, rather than that something is wrong with the name.
bool FolderCannotHoldALock(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ENOENT ||
           error == ENOSPC || error == EDQUOT;
}

// The errors of flock that say the file system has no locks.
bool FileSystemHasNoLocks(int error) {
    return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL || error == ENOSYS;
}

[[noreturn]] void ThrowCannotLock(const std::filesystem::path& folder, int error) {
    const std::system_error cause(error, std::generic_category(), "lock " + folder.string());
    throw IOException(
        "Could not lock the data folder '" + folder.string() + "': " + cause.code().message(),
        std::make_exception_ptr(cause));
}

}  // namespace

DataFolderLock::DataFolderLock(std::filesystem::path folder, int fd, std::string notHeldReason)
    : folder(std::move(folder)), fd(fd), notHeldReason(std::move(notHeldReason)) {}

DataFolderLock::~DataFolderLock() {
    if (fd >= 0) ::close(fd);  // closing the only descriptor of the lock drops it
}

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / LockFileName;
    const auto notHeld = [&folder](int error) {
        return std::unique_ptr<DataFolderLock>(new DataFolderLock(
            folder, -1, std::make_error_code(static_cast<std::errc>(error)).message()));
    };

    // O_NOFOLLOW: a link planted at the name is refused rather than followed.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd < 0 && FolderCannotHoldALock(errno))  // a read-only folder may hold the file already
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        if (FolderCannotHoldALock(error)) return notHeld(error);
        ThrowCannotLock(folder, error);
    }

    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EINTR) continue;
        ::close(fd);
        if (error == EWOULDBLOCK)
            throw IOException("The data folder '" + folder.string() +
                              "' is in use by another game");
        if (FileSystemHasNoLocks(error)) return notHeld(error);
        ThrowCannotLock(folder, error);
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(folder, fd, {}));
}

}  // namespace Qor::Platform::Services
