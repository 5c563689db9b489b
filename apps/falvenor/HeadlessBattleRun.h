#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "apps/falvenor/CommandLine.h"

namespace Qor::Falvenor::App {

// The folder of the configuration assets the executable reads unless --config-dir names another.
std::filesystem::path DefaultConfigFolder();

// The number of 1/60 s frames in `minutes` of game time, rounded to the nearest frame (at least 1).
std::int64_t FramesInMinutes(double minutes);

// The seeded battle of a new player, run headless for options.minutes (see Simulation::
// HeadlessBattle): the configuration assets are read from options.configDir (else
// DefaultConfigFolder()), the battle runs as fast as it can, and its summary is written to
// `output`:
//   "Seed: <seed>" then the lines of BattleSummary::ToText.
// Returns 0, or 1 when the configuration or the run failed (the error is logged; a malformed asset
// names its file and its field). No window, no demo scene, no saved data.
int RunHeadlessBattle(const LaunchOptions& options, std::FILE* output = stdout);

}  // namespace Qor::Falvenor::App
