#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/tasks/Task.h"

namespace Qor::Platform::Kits::Cloud {
class LocalCloud;
}
namespace Qor::Platform::Services {
class Preferences;
}

namespace Qor::Falvenor::DebugControls {

struct DebugMenuSystemSettings {
    // The data folder whose contents the player reset deletes. Required.
    std::filesystem::path dataFolder;
    // Names directly in the data folder that the reset keeps, each with every name that starts
    // with it (the local cloud's database and journals, which stand for the servers, and the
    // folder's lock while the game runs).
    std::vector<std::string> keptNames;
    // The stored preferences (none: nothing to delete).
    std::shared_ptr<Platform::Services::Preferences> preferences;
    // The local cloud (none: no offline switch and no sign-out).
    std::shared_ptr<Platform::Kits::Cloud::LocalCloud> cloud;
    // Stops the game's writes of the saved game (and its backups) before the reset deletes it.
    std::function<void()> stopSaving;
    // Ends the application. Required.
    std::function<void()> quit;
    // Unloads the scene that holds the menu.
    std::function<void()> unloadMenu;
};

// The debug menu's system controls.
//
// ResetPlayer(signOut) resets the player completely: it stops the saving, waits for the end of
// the frame (a write pending for it runs first), deletes every stored preference, deletes every
// entry of the data folder but the kept names (DeleteDataFolderContents: the saved game and its
// backup among them), signs the user out of the local cloud's authentication when `signOut`,
// and quits. The next launch starts as a first launch. A failure of the deletion fails the task
// with its error, and the application does not quit (the error says what is left).
//
// The local cloud's offline switch and the console's log level (Log::SetConsoleLevel) act at
// once. Main thread only.
class DebugMenuSystem final {
public:
    explicit DebugMenuSystem(DebugMenuSystemSettings settings);

    void DisableDebugMenu();
    Platform::Tasks::Task<void> ResetPlayer(bool signOut);
    void Quit();

    bool HasCloud() const noexcept;
    bool IsCloudOffline() const;
    void SetCloudOffline(bool offline);
    static Platform::LogLevel LogLevel();
    static void SetLogLevel(Platform::LogLevel level);

    // Deletes the entries directly in `folder` (folders with everything in them) except those
    // whose name starts with a kept name, and returns the paths deleted, sorted. No link is ever
    // followed: a link is deleted itself, never what it points at, and a folder's contents are
    // walked without following links in them. The folder must be an absolute, existing folder
    // that is not a link itself, whose canonical path is neither the file system's root nor the
    // home folder; otherwise InvalidOperationException "Refusing to delete the contents of
    // '<folder>': <why>" and nothing is deleted. A failure to delete is IOException "Could not
    // delete '<path>': <system text>".
    static std::vector<std::filesystem::path> DeleteDataFolderContents(
        const std::filesystem::path& folder, const std::vector<std::string>& keptNames);

private:
    static Platform::Tasks::Task<void> Reset(DebugMenuSystemSettings settings, bool signOut);

    DebugMenuSystemSettings settings;
};

}  // namespace Qor::Falvenor::DebugControls
