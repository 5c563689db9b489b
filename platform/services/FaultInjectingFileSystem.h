#pragma once
#include <memory>
#include <optional>
#include <system_error>

#include "platform/services/AtomicWriteStep.h"
#include "platform/services/IFileSystem.h"

namespace Qor::Platform::Services {

// A file system that forwards to another and fails on purpose at one step of an atomic write,
// for tests of what a failure leaves behind. While a step is armed, every call of that step
// fails with std::system_error(`error`) instead of (or, for Write, after half of) the real work:
// a failed Write stores the first half of its bytes first, as a full disk would. Calls of the
// steps that are not armed, and every other operation, go straight to the inner file system.
class FaultInjectingFileSystem final : public IFileSystem {
public:
    explicit FaultInjectingFileSystem(std::shared_ptr<IFileSystem> inner);

    void FailAt(AtomicWriteStep step, std::errc error = std::errc::io_error);
    void Disarm();
    // How many calls failed on purpose so far.
    int InjectedFailures() const { return *failures; }

    std::optional<std::vector<std::uint8_t>> TryReadAll(const std::filesystem::path& file,
                                                        std::size_t maxBytes) override;
    std::unique_ptr<IWritableFile> CreateTemporary(const std::filesystem::path& folder,
                                                   std::string_view stem) override;
    void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void SyncFolder(const std::filesystem::path& folder) override;
    bool Remove(const std::filesystem::path& file) override;
    bool IsFile(const std::filesystem::path& path) override;
    EntryKind KindOf(const std::filesystem::path& path) override;
    std::vector<std::filesystem::path> RemoveTemporaries(
        const std::filesystem::path& folder) override;
    std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& folder) override;
    void CreateDirectories(const std::filesystem::path& folder) override;

    // The armed step and its error, shared with the files this file system hands out so that
    // arming a step affects files already open.
    struct Plan {
        std::optional<AtomicWriteStep> step;
        std::errc error = std::errc::io_error;
    };

private:
    void FailIfArmed(AtomicWriteStep step, const std::filesystem::path& path);

    std::shared_ptr<IFileSystem> inner;
    std::shared_ptr<Plan> plan = std::make_shared<Plan>();
    std::shared_ptr<int> failures = std::make_shared<int>(0);
};

}  // namespace Qor::Platform::Services
