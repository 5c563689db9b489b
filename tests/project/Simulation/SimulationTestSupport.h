#pragma once
#include <cstdlib>
#include <filesystem>

#include "project/Configuration/GameConfigurationLoader.h"
#include "tests/support/GameConfigFolder.h"

namespace Qor::Falvenor::Simulation::Testing {

inline std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("QOR_SOURCE_DIR"); dir && *dir) return dir;
    // This file is tests/project/Simulation/SimulationTestSupport.h of the source tree.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

// The game's own configuration (imported from assets/tables by the build), freshly loaded.
inline Configuration::GameConfigurationAssets GameConfiguration() {
    return Configuration::GameConfigurationLoader().Load(Qor::Testing::GameConfigFolder());
}

}  // namespace Qor::Falvenor::Simulation::Testing
