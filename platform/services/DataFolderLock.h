#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Qor::Platform::Services {

// An advisory lock on a data folder, so that two games never use one folder at the same time
// (the one that wrote last would silently win). It is an exclusive flock(2) on the lock file
// "data.lock" in the folder, held from Acquire until the object goes. The system drops it with
// the process however the process ends (a killed game never leaves the folder locked); the lock
// file itself stays. Programs that do not take the lock are not kept out.
//
// Locks are per object, not per process: a second Acquire of the same folder fails while the
// first object lives, in this process too. The descriptor is not inherited by programs the
// process starts.
//
// A folder in which the lock file can be neither created nor opened (a read-only folder, one on a
// file system that takes no files, such as /proc) cannot hold a lock; the object then holds none
// (IsHeld false, NotHeldReason the system's text), since nothing can be written into that folder
// either. The same goes for a file system without flock support.
class DataFolderLock {
public:
    static constexpr std::string_view LockFileName = "data.lock";

    // Takes the lock of `folder`, which must exist. IOException "The data folder '<folder>' is
    // in use by another game" when another object holds it, IOException "Could not lock the
    // data folder '<folder>': <system text>" for a failure that does not say the folder cannot
    // hold a lock (the lock file's name taken by a folder or a link, for example).
    static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    const std::filesystem::path& Folder() const noexcept { return folder; }
    bool IsHeld() const noexcept { return fd >= 0; }
    // Why the folder could not hold the lock; empty while it is held.
    const std::string& NotHeldReason() const noexcept { return notHeldReason; }

private:
    DataFolderLock(std::filesystem::path folder, int fd, std::string notHeldReason);

    std::filesystem::path folder;
    int fd;
    std::string notHeldReason;
};

}  // namespace Qor::Platform::Services
