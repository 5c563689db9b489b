#include "project/Domain/Saving/BackupSaveDataController.h"

namespace Qor::Falvenor::Saving {

std::filesystem::path BackupSaveDataController::BackupSavePath(
    const Platform::Services::DataFolder& folder) {
    return folder.PathOf(BackupSaveFileName);
}

std::shared_ptr<GameSaveData> BackupSaveDataController::Load(
    Qor::Saving::IDeserializerFromPath& deserializer,
    const Platform::Services::DataFolder& folder) {
    return deserializer.DeserializeFrom<std::shared_ptr<GameSaveData>>(
        BackupSavePath(folder).string());
}

bool BackupSaveDataController::TryLoad(Qor::Saving::IDeserializerFromPath& deserializer,
                                       const Platform::Services::DataFolder& folder,
                                       std::shared_ptr<GameSaveData>& backup) {
    return deserializer.TryDeserializeFrom(BackupSavePath(folder).string(), backup);
}

}  // namespace Qor::Falvenor::Saving
