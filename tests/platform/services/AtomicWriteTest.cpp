/*
 * Makes an atomic file write fail at one chosen step at a time and checks what is left on disk.
 * The tests arm a fault-injecting file system wrapped around the real one, write through Files,
 * then look at the folder with independent raw helpers. Every step but the folder flush must leave
 * the target as it was; the folder flush comes after the rename, so there the new bytes stay
 * although the call still throws.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Exceptions.h"
#include "platform/services/FaultInjectingFileSystem.h"
#include "platform/services/Files.h"
#include "platform/services/LocalFileSystem.h"
#include "tests/platform/services/TempFolder.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Services {
namespace {

using Testing::Bytes;
using Testing::ReadRaw;
using Testing::TempFolder;
using Testing::WriteRaw;

// Open descriptors of this process, to see that a failed write closes what it opened.
std::size_t OpenDescriptors() {
    std::size_t count = 0;
    // The iterator holds a descriptor of its own while it runs, so the count is one too high;
    // callers only compare two such counts, where this cancels out.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

class AtomicWriteFailure : public ::testing::TestWithParam<AtomicWriteStep> {
protected:
    // Members are initialised in this order, and the later ones need the earlier: files wraps
    // faults, and target is built from folder.
    TempFolder folder;
    std::shared_ptr<FaultInjectingFileSystem> faults =
        std::make_shared<FaultInjectingFileSystem>(std::make_shared<LocalFileSystem>());
    Files files{faults};
    std::filesystem::path target = folder / "data.save";

    // True for the one step that fails after the rename, which decides both the message and the
    // bytes expected on disk.
    bool Committed() const { return GetParam() == AtomicWriteStep::SyncFolder; }
    std::string ExpectedMessage(const std::string& systemText) const {
        return Committed()
                   ? "File '" + target.string() +
                         "' was replaced, but its folder could not be flushed: " + systemText
                   : "Could not write file '" + target.string() + "': " + systemText;
    }
};

TEST_P(AtomicWriteFailure, KeepsTheOldBytesUntilTheRenameAndLeavesNoTemporaryFile) {
    // Longer than the new text, so an overwrite in place would show as a leftover tail.
    const std::string oldBytes = "old saved game, long enough to be half-overwritten";
    WriteRaw(target, oldBytes);
    faults->FailAt(GetParam());
    // Counted after the setup and just before the write, so a difference can only come from the
    // write.
    const std::size_t descriptors = OpenDescriptors();

    EXPECT_THROW_MESSAGE(files.WriteAllBytesAtomic(target, Bytes("new saved game")), IOException,
                         ExpectedMessage("Input/output error"));

    EXPECT_EQ(faults->InjectedFailures(), 1);
    EXPECT_EQ(ReadRaw(target), Committed() ? "new saved game" : oldBytes);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"data.save"});
    EXPECT_EQ(OpenDescriptors(), descriptors);
}

TEST_P(AtomicWriteFailure, LeavesNoFileWhereThereWasNone) {
    faults->FailAt(GetParam(), std::errc::no_space_on_device);
    EXPECT_THROW_MESSAGE(files.WriteAllTextAtomic(target, "new"), IOException,
                         ExpectedMessage("No space left on device"));
    EXPECT_EQ(folder.Names(),
              Committed() ? std::vector<std::string>{"data.save"} : std::vector<std::string>{});
}

TEST_P(AtomicWriteFailure, DoesNotHinderTheNextWrite) {
    WriteRaw(target, "old");
    faults->FailAt(GetParam());
    // With a SyncFolder fault this text does reach the target despite the exception; the next
    // write must replace it all the same.
    EXPECT_THROW(files.WriteAllTextAtomic(target, "lost"), IOException);
    faults->Disarm();
    files.WriteAllTextAtomic(target, "next");
    EXPECT_EQ(ReadRaw(target), "next");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"data.save"});
}

INSTANTIATE_TEST_SUITE_P(EachStep, AtomicWriteFailure, ::testing::ValuesIn(AllAtomicWriteSteps),
                         [](const auto& info) {
                             return std::string(AtomicWriteStepName(info.param));
                         });

TEST(AtomicWrite, ReachesEveryStep) {
    // Arming each step in turn fails one call per write: no step is skipped.
    TempFolder folder;
    auto faults = std::make_shared<FaultInjectingFileSystem>(std::make_shared<LocalFileSystem>());
    Files files(faults);
    for (const AtomicWriteStep step : AllAtomicWriteSteps) {
        faults->FailAt(step);
        EXPECT_THROW(files.WriteAllTextAtomic(folder / "a", "x"), IOException)
            << AtomicWriteStepName(step);
    }
    // The count runs on across FailAt calls, so it ends at one failure per step.
    EXPECT_EQ(faults->InjectedFailures(), static_cast<int>(AllAtomicWriteSteps.size()));
}

}  // namespace
}  // namespace Qor::Platform::Services
