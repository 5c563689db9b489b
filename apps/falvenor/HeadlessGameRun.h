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
//
// With options.allFeatures (--headless --all-features --minutes M) the run plays every feature
// in frames of AllFeaturesFrameSeconds game time (real time moving with them), in two starts of
// the game on the data folder: half the frames, a pause of AllFeaturesPauseHours with the game
// stopped (its last write done) while its wall clock moves on, then the other half. The game's
// wall clock starts at the device's time and moves with the frames and the pause. The saved
// game is written as the game writes it, over the device's file system without waiting for the
// storage device (files are still replaced whole: a killed run loses nothing it wrote). The
// stand-in player, through the game's controllers: opens gear chests and equips; watches the
// income buff's advertisement whenever the buff is off and each timed offer's once it shows;
// upgrades the lemonade stand whenever it
// can pay; buys the first store offer it can a minute into every 20 minutes of play (the local
// store's question confirmed, as every headless one is); spins the lucky wheel (free, then for an
// ad) and the lucky draw (whenever it can pay) while their events run; collects the battle pass's
// quests and claims its rewards; claims the idle income offered after the pause. Written:
//   "Seed: <seed>", the lines of Simulation::BattleSummary::ToText (over all the frames), then
//   "Gear chests opened: <n>", "Hard currency: <amount>",
//   "Income-buff ads watched: <n> (<n> not finished)", "Timed offers watched: <n>",
//   "Lemonade stand: level <l> (<n> upgrades)",
//   "Store purchases: <n> (<n> not completed)",
//   "Lucky wheel spins: <n>; lucky draw spins: <n>",
//   "Battle pass: level <l>, <n> rewards claimed, <n> quests collected",
//   "Pauses: <n> of <h> h; idle income collected: <amount> in <n> claims", "Sessions: <n>"
//   and the saved-game line of the last start.
// Returns 0, or 1 when the configuration could not be read, another game holds the data folder,
// the game did not start within the minutes asked for (each failed attempt is logged, and the
// runner retries; the error names the latest attempt's failure), the last write failed, or the
// run failed.
int RunHeadlessGame(const LaunchOptions& options, std::FILE* output = stdout);

}  // namespace Qor::Falvenor::App
