#pragma once
#include "platform/services/IFileSystem.h"

namespace Qor::Platform::Services {

// The operating system's file system, through POSIX calls. Stateless: one instance may be
// shared freely, from any thread.
class LocalFileSystem final : public IFileSystem {
public:
    std::optional<std::vector<std::uint8_t>> TryReadAll(const std::filesystem::path& file) override;
    std::unique_ptr<IWritableFile> CreateTemporary(const std::filesystem::path& folder,
                                                   std::string_view stem) override;
    void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void SyncFolder(const std::filesystem::path& folder) override;
    bool Remove(const std::filesystem::path& file) override;
    bool IsFile(const std::filesystem::path& path) override;
    std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& folder) override;
    void CreateDirectories(const std::filesystem::path& folder) override;
};

}  // namespace Qor::Platform::Services
