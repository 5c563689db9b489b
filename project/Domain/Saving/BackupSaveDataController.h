#pragma once
#include <filesystem>
#include <memory>
#include <string_view>

#include "common/Saving/IDeserializerFromPath.h"
#include "platform/core/TimeSpan.h"
#include "platform/services/DataFolder.h"
#include "project/Domain/Saving/GameSaveData.h"

namespace Qor::Falvenor::Saving {

// The second copy of the saved game, "data.backup.save" in the data folder, from which the
// start-up recovers when "data.save" cannot be decoded. Here: its path and its reader; nothing in
// the game writes the copy yet.
class BackupSaveDataController final {
public:
    static constexpr std::string_view BackupSaveFileName = "data.backup.save";
    static constexpr Platform::TimeSpan BackupInterval{10 * Platform::TimeSpan::TicksPerMinute};

    BackupSaveDataController() = delete;

    // The data folder's "data.backup.save" (the folder is created when missing).
    static std::filesystem::path BackupSavePath(const Platform::Services::DataFolder& folder);

    // The backup as decoded, without CreateIfNull: null for a file holding only the absent-object
    // byte. A missing file is FileNotFoundException, undecodable bytes SerializationException,
    // any other failure of the deserializer passes unchanged.
    static std::shared_ptr<GameSaveData> Load(Qor::Saving::IDeserializerFromPath& deserializer,
                                              const Platform::Services::DataFolder& folder);
    // Load for a caller to whom a missing backup is an answer: false, with `backup` untouched,
    // when there is no file; otherwise true with the backup as Load gives it (the errors alike).
    static bool TryLoad(Qor::Saving::IDeserializerFromPath& deserializer,
                        const Platform::Services::DataFolder& folder,
                        std::shared_ptr<GameSaveData>& backup);
};

}  // namespace Qor::Falvenor::Saving
