#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "project/Domain/Saving/GameSaveDataController.h"

namespace Qor::Falvenor::App {

class GameLaunch;

// The line that ends a run and says what became of the saved game. After a last write that went
// through: "Saved game: <path of data.save> (session <n>)". After one that failed: "Saving
// failed: <reason>; the last good save is from <yyyy-MM-dd HH:mm:ssZ>" (the stamp of the saved
// game last written whole, in UTC), or "...; there is no good save" when none was ever written.
// A last write that did not finish is "Saving failed: the last write did not finish; ...".
std::string SavedGameLine(const Saving::SaveStatus& status, bool lastWriteFinished,
                          const std::filesystem::path& savePath, std::int32_t session);

// The line a window shows while the game cannot work as it should, or "" while all is well:
// "Saving failed: <reason>; the game keeps trying" while the latest write failed, and "The game
// could not start: <reason>; it keeps trying" while the latest start-up attempt failed.
std::string TroubleNotice(const GameLaunch& launch);

}  // namespace Qor::Falvenor::App
