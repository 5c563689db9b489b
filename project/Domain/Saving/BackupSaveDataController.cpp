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

}  // namespace Qor::Falvenor::Saving
