/*
 * Checks that a data folder can be locked by one holder at a time, within a process and between
 * processes. Acquire has three outcomes here: a held lock, an exception when the folder is in use
 * or the lock file's name is taken by something else, and an object that is not held, with a
 * reason, when the folder takes no new file. The lock ends with its object or its process, while
 * data.lock itself stays on disk.
 */
#include "platform/services/DataFolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/Exceptions.h"
#include "tests/platform/services/TempFolder.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Services {
namespace {

using Testing::TempFolder;

std::string InUse(const TempFolder& folder) {
    return "The data folder '" + folder.Path().string() + "' is in use by another game";
}

TEST(DataFolderLock, IsHeldByOneObjectAtATime) {
    TempFolder folder;
    {
        const auto first = DataFolderLock::Acquire(folder.Path());
        EXPECT_TRUE(first->IsHeld());
        EXPECT_EQ(first->NotHeldReason(), "");
        EXPECT_EQ(first->Folder(), folder.Path());
        // This second attempt comes from the same process, so a lock owned by the process as a
        // whole would wrongly let it through.
        EXPECT_THROW_MESSAGE(DataFolderLock::Acquire(folder.Path()), IOException, InUse(folder));
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / "data.lock"));
    }
    EXPECT_TRUE(DataFolderLock::Acquire(folder.Path())->IsHeld()) << "released with its object";
    EXPECT_TRUE(std::filesystem::exists(folder / "data.lock")) << "the lock file stays";
}

TEST(DataFolderLock, KeepsOutAnotherProcessAndDiesWithAKilledHolder) {
    TempFolder folder;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The fork comes before the parent takes any lock, so the child inherits none.
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // The child takes the lock, says so and waits to be killed; it never returns to gtest.
        const auto lock = DataFolderLock::Acquire(folder.Path());
        const char byte = lock->IsHeld() ? 'y' : 'n';
        (void)!::write(ready[1], &byte, 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    // Blocks until the child has tried to take the lock. The parent closed its own write end
    // first, so a child that dies early gives end of file here instead of an endless wait.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(byte, 'y');

    EXPECT_THROW_MESSAGE(DataFolderLock::Acquire(folder.Path()), IOException, InUse(folder));

    ::kill(holder, SIGKILL);
    int status = 0;
    // kill only sends the signal; waiting for the exit makes sure the child's descriptors are
    // closed before the lock is tried again.
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(DataFolderLock::Acquire(folder.Path())->IsHeld())
        << "the system dropped the killed holder's lock";
}

TEST(DataFolderLock, AFolderThatTakesNoFileHoldsNone) {
    // /proc takes no new file, whoever asks (root too).
    const auto lock = DataFolderLock::Acquire("/proc");
    EXPECT_FALSE(lock->IsHeld());
    EXPECT_EQ(lock->NotHeldReason(), "No such file or directory");
}

TEST(DataFolderLock, ALockFileNameTakenByAFolderOrALinkIsAnError) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "data.lock");
    EXPECT_THROW_MESSAGE(
        DataFolderLock::Acquire(folder.Path()), IOException,
        "Could not lock the data folder '" + folder.Path().string() + "': Is a directory");
    TempFolder linked;
    TempFolder elsewhere;
    // The link points at a file that does not exist, because an open that followed it could create
    // that file; the last check looks for exactly this.
    std::filesystem::create_symlink(elsewhere / "target", linked / "data.lock");
    EXPECT_THROW_MESSAGE(DataFolderLock::Acquire(linked.Path()), IOException,
                         "Could not lock the data folder '" + linked.Path().string() +
                             "': Too many levels of symbolic links");
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "target")) << "the link was not followed";
}

}  // namespace
}  // namespace Qor::Platform::Services
