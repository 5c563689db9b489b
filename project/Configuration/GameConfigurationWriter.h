#pragma once
#include <filesystem>

#include "platform/services/Files.h"
#include "project/Configuration/GameConfigurationAssets.h"

namespace Qor::Falvenor::Configuration {

// Writes the game's configuration assets as the files GameConfigurationLoader reads (the same
// names, fields and order), so that a folder written here loads back into equal records: the
// configuration tables' import tool writes the game's configuration with it.
//
// Every field of every record is written; the live operations' files only when their assets are
// there. A BigDouble within the range of a double is written as
// a number, one beyond it as a text in BigDouble's form ("1.5e400"); enumerations by member name;
// a gear type's SlotConfig by its slot's name. Each file is written whole and atomically (Files).
//
// Errors: an asset without its record or list, a list entry that is null (entry 0 of the level
// list, of each level's stages and of each hero's levels excepted, which are written as null) or
// a gear type without a slot is an ArgumentException naming it ("gear[3].SlotConfig: no slot");
// a failed write is Files' error. Files written before a failure stay written.
class GameConfigurationWriter {
public:
    explicit GameConfigurationWriter(Platform::Services::Files files = {}) : files(files) {}

    void Write(const GameConfigurationAssets& assets, const std::filesystem::path& folder) const;

private:
    Platform::Services::Files files;
};

}  // namespace Qor::Falvenor::Configuration
