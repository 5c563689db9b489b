/*
 * Wraps an IFileSystem and makes one chosen step of an atomic write throw. FailAt stores the step
 * and its error in a plan. CreateTemporary, Rename and SyncFolder check that plan before
 * forwarding, while Write, Sync and Close check it in the FaultInjectingFile that CreateTemporary
 * puts round the inner file. The plan and the failure counter sit behind shared pointers, so the
 * file system and its files see the same state.
 */
#include "platform/services/FaultInjectingFileSystem.h"

#include <string>

#include "platform/core/Exceptions.h"

namespace Qor::Platform::Services {

std::string_view AtomicWriteStepName(AtomicWriteStep step) {
    switch (step) {
        case AtomicWriteStep::CreateTemporary:
            return "CreateTemporary";
        case AtomicWriteStep::Write:
            return "Write";
        case AtomicWriteStep::SyncFile:
            return "SyncFile";
        case AtomicWriteStep::Close:
            return "Close";
        case AtomicWriteStep::Rename:
            return "Rename";
        case AtomicWriteStep::SyncFolder:
            return "SyncFolder";
    }
    return "Unknown";
}

namespace {

// Counts the failure before throwing, so InjectedFailures already includes it when the caller
// catches the error.
[[noreturn]] void ThrowInjected(const FaultInjectingFileSystem::Plan& plan, int& failures,
                                AtomicWriteStep step, const std::filesystem::path& path) {
    ++failures;
    throw std::system_error(
        std::make_error_code(plan.error),
        "injected " + std::string(AtomicWriteStepName(step)) + " failure at " + path.string());
}

class FaultInjectingFile final : public IWritableFile {
public:
    FaultInjectingFile(std::unique_ptr<IWritableFile> inner,
                       std::shared_ptr<FaultInjectingFileSystem::Plan> plan,
                       std::shared_ptr<int> failures)
        : inner(std::move(inner)), plan(std::move(plan)), failures(std::move(failures)) {}

    const std::filesystem::path& Path() const override { return inner->Path(); }

    void Write(std::span<const std::uint8_t> bytes) override {
        if (plan->step == AtomicWriteStep::Write) {
            // The half is rounded down: 5 bytes store 2, and 1 byte or an empty span stores none,
            // yet the call still fails. Should the inner write itself throw, that error goes out
            // instead and is not counted.
            inner->Write(bytes.first(bytes.size() / 2));
            ThrowInjected(*plan, *failures, AtomicWriteStep::Write, Path());
        }
        inner->Write(bytes);
    }

    void Sync() override {
        if (plan->step == AtomicWriteStep::SyncFile)
            ThrowInjected(*plan, *failures, AtomicWriteStep::SyncFile, Path());
        inner->Sync();
    }

    void Close() override {
        if (plan->step == AtomicWriteStep::Close) {
            inner->Close();  // a failed close still releases the handle
            ThrowInjected(*plan, *failures, AtomicWriteStep::Close, Path());
        }
        inner->Close();
    }

private:
    std::unique_ptr<IWritableFile> inner;
    // Shared ownership keeps the plan valid even if the file outlives the file system that made
    // it.
    std::shared_ptr<FaultInjectingFileSystem::Plan> plan;
    std::shared_ptr<int> failures;
};

}  // namespace

FaultInjectingFileSystem::FaultInjectingFileSystem(std::shared_ptr<IFileSystem> inner)
    : inner(std::move(inner)) {
    // The parameter of the same name has been moved from and is null here, so the check needs
    // this-> to reach the field.
    if (!this->inner) throw ArgumentNullException("inner");
}

// Replaces whichever step was armed before, as a plan holds one step at a time. It stays armed
// through repeated failures until Disarm, and the counter is not reset.
void FaultInjectingFileSystem::FailAt(AtomicWriteStep step, std::errc error) {
    plan->step = step;
    plan->error = error;
}

void FaultInjectingFileSystem::Disarm() { plan->step.reset(); }

void FaultInjectingFileSystem::FailIfArmed(AtomicWriteStep step,
                                           const std::filesystem::path& path) {
    // An empty optional equals no step, so a disarmed plan lets the call through.
    if (plan->step == step) ThrowInjected(*plan, *failures, step, path);
}

std::optional<std::vector<std::uint8_t>> FaultInjectingFileSystem::TryReadAll(
    const std::filesystem::path& file, std::size_t maxBytes) {
    return inner->TryReadAll(file, maxBytes);
}

std::unique_ptr<IWritableFile> FaultInjectingFileSystem::CreateTemporary(
    const std::filesystem::path& folder, std::string_view stem) {
    FailIfArmed(AtomicWriteStep::CreateTemporary, folder);
    return std::make_unique<FaultInjectingFile>(inner->CreateTemporary(folder, stem), plan,
                                                failures);
}

void FaultInjectingFileSystem::Rename(const std::filesystem::path& from,
                                      const std::filesystem::path& to) {
    // Thrown before the inner rename, so the target is untouched and the temporary keeps its name
    // for the caller to clean up.
    FailIfArmed(AtomicWriteStep::Rename, from);
    inner->Rename(from, to);
}

void FaultInjectingFileSystem::SyncFolder(const std::filesystem::path& folder) {
    FailIfArmed(AtomicWriteStep::SyncFolder, folder);
    inner->SyncFolder(folder);
}

// Forwards even while a step is armed, so Files can remove its temporary after an injected
// failure.
bool FaultInjectingFileSystem::Remove(const std::filesystem::path& file) {
    return inner->Remove(file);
}

bool FaultInjectingFileSystem::IsFile(const std::filesystem::path& path) {
    return inner->IsFile(path);
}

EntryKind FaultInjectingFileSystem::KindOf(const std::filesystem::path& path) {
    return inner->KindOf(path);
}

std::vector<std::filesystem::path> FaultInjectingFileSystem::RemoveTemporaries(
    const std::filesystem::path& folder) {
    return inner->RemoveTemporaries(folder);
}

std::vector<std::filesystem::path> FaultInjectingFileSystem::ListFiles(
    const std::filesystem::path& folder) {
    return inner->ListFiles(folder);
}

void FaultInjectingFileSystem::CreateDirectories(const std::filesystem::path& folder) {
    inner->CreateDirectories(folder);
}

}  // namespace Qor::Platform::Services
