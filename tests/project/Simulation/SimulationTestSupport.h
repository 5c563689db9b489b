#pragma once
#include <cstdlib>
#include <filesystem>

#include "project/Configuration/GameConfigurationLoader.h"

namespace Qor::Falvenor::Simulation::Testing {

inline std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("QOR_SOURCE_DIR"); dir && *dir) return dir;
    // This file is tests/project/Simulation/SimulationTestSupport.h of the source tree.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

// The game's own configuration (assets/config), freshly loaded.
inline Configuration::GameConfigurationAssets GameConfiguration() {
    return Configuration::GameConfigurationLoader().Load(SourceDir() / "assets" / "config");
}

}  // namespace Qor::Falvenor::Simulation::Testing
