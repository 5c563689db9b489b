#pragma once
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace Qor::Testing {

// The folder of the game's configuration assets that the build imports from the tables
// (assets/tables -> <build>/assets/config): $QOR_CONFIG_DIR when set, else the assets/config of
// the nearest folder above the running program that holds CMakeCache.txt (its build folder).
inline std::filesystem::path GameConfigFolder() {
    if (const char* dir = std::getenv("QOR_CONFIG_DIR"); dir && *dir) return dir;
    std::filesystem::path folder = std::filesystem::canonical("/proc/self/exe").parent_path();
    for (;;) {
        if (std::filesystem::exists(folder / "CMakeCache.txt")) return folder / "assets" / "config";
        if (folder == folder.root_path()) break;
        folder = folder.parent_path();
    }
    throw std::runtime_error(
        "No build folder above the running program: set QOR_CONFIG_DIR to the imported "
        "configuration");
}

}  // namespace Qor::Testing
