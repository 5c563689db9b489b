#pragma once
#include "platform/services/IFileSystem.h"

namespace Qor::Platform::Services {

// The operating system's file system, through POSIX calls. Stateless: one instance may be
// shared freely, from any thread.
//
// Temporary files are named "." + stem + ".tmp-" + six letters and digits ("XXXXXX" of
// mkostemp), such as ".data.save.tmp-a8Zq01".
class LocalFileSystem final : public IFileSystem {
public:
    // Whether `name` (a file name, no folder) has the form of this file system's temporary files.
    static bool IsTemporaryName(std::string_view name);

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
};

}  // namespace Qor::Platform::Services
