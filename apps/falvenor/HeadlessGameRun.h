#pragma once
#include <cstdint>
#include <cstdio>

#include "apps/falvenor/CommandLine.h"

namespace Qor::Falvenor::App {

// The number of 1/60 s frames in `minutes` of game time, rounded to the nearest frame (at least 1).
std::int64_t FramesInMinutes(double minutes);

// The game time of one frame of the headless run with every feature, and the pause in its
// middle (hours the game is stopped while its wall clock moves on).
constexpr float AllFeaturesFrameSeconds = 0.25f;
constexpr double AllFeaturesPauseHours = 3.0;

// The number of AllFeaturesFrameSeconds frames in `minutes` of game time (at least 1).
std::int64_t FastFramesInMinutes(double minutes);

// The real game run headless for options.minutes of game time (--headless --minutes M): the
// configuration assets are read from options.configDir (else DefaultConfigFolder()), the saved
// game lives in options.dataDir (else the environment's data folder), and the game starts as it
// does on a phone, through GameLaunch with Screens::StandIns (the bootstrap scene starts the
// project's bootstrap runner, with the seed as its random seed, over the stand-in scenes: the
// battle scene's headless presentation walks the units). Frames are 1/60 s, as fast as they go,
// and real time moves with them; the start-up's own frames come first (one when it completes at
// once: the bootstrap scene loads and starts the runner in the first frame), then the battle's
// FramesInMinutes(minutes) frames, during which a stand-in player opens a gear chest whenever the
// inventory holds a key (one at a time) and equips every piece a chest gives. The saved game is
// written as the game writes it (at the end of every frame in which something saved changed) to
// "data.save" in the data folder, so a second run with the same folder starts from the amounts the
// first one left.
//
// Written to `output`, each line ending with a newline:
//   "Seed: <seed>"
//   "Starting soft currency: <amount>"   (the inventory when the battle begins; "F0")
//   the lines of Simulation::BattleSummary::ToText
//   "Gear chests opened: <count>"
//   "Saved game: <path of data.save> (session <n>)" after the run's last write (SaveBeforeExit),
//   or, when that write failed, "Saving failed: <reason>; the last good save is from <time>"
//   (SavedGameLine)
// Returns 0, or 1 when the configuration could not be read, another game holds the data folder,
// the game did not start within the minutes asked for (each failed attempt is logged, and the
// runner retries; the error names the latest attempt's failure), the last write failed, or the
// run failed.
int RunHeadlessGame(const LaunchOptions& options, std::FILE* output = stdout);

}  // namespace Qor::Falvenor::App
