/*
 * Carries out the debug menu's system actions: resetting the player, quitting, closing the menu,
 * and switching the cloud's offline state and the console's log level. A reset follows a fixed
 * order: saving stops, the frame ends, preferences and data folder are cleared, then come the
 * optional sign-out and the quit. Deleting checks the folder first and lists its entries before it
 * removes one.
 */
#include "project/DebugMenu/DebugMenuSystem.h"

#if QOR_DEBUG_MENU
#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/kits/Cloud/LocalCloud.h"
#include "platform/services/Preferences.h"
#include "platform/tasks/Waits.h"

namespace Qor::Falvenor::DebugControls {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Refuse(const fs::path& folder, std::string_view why) {
    throw Platform::InvalidOperationException(
        Platform::Format("Refusing to delete the contents of '{0}': {1}", folder.string(), why));
}

[[noreturn]] void CouldNotDelete(const fs::path& path, const std::error_code& error) {
    throw Platform::IOException(
        Platform::Format("Could not delete '{0}': {1}", path.string(), error.message()));
}

// Deletes `path` and, for a folder, everything in it; links are deleted themselves, never
// followed.
void DeleteEntry(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (error) CouldNotDelete(path, error);
    if (fs::is_directory(status)) {
        // Children are collected first, so the folder is not changed while the iterator walks it,
        // and it is empty when remove reaches it below.
        std::vector<fs::path> children;
        for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
            children.push_back(path / it->path().filename());
        if (error) CouldNotDelete(path, error);
        for (const fs::path& child : children) DeleteEntry(child);
    }
    // remove returns false without an error when the path is already gone, which counts as
    // deleted.
    if (!fs::remove(path, error) && error) CouldNotDelete(path, error);
}

// Matches by prefix: a kept "save" also keeps "save.json" and "saves". An empty kept name is
// skipped because it would match everything.
bool IsKept(const std::string& name, const std::vector<std::string>& keptNames) {
    return std::any_of(keptNames.begin(), keptNames.end(), [&](const std::string& kept) {
        return !kept.empty() && name.rfind(kept, 0) == 0;
    });
}

}  // namespace

DebugMenuSystem::DebugMenuSystem(DebugMenuSystemSettings settings) : settings(std::move(settings)) {
    // Only these two are required here; the callbacks, preferences and cloud that may be absent
    // are tested where they are used.
    if (this->settings.dataFolder.empty()) throw Platform::ArgumentNullException("dataFolder");
    if (!this->settings.quit) throw Platform::ArgumentNullException("quit");
}

std::vector<fs::path> DebugMenuSystem::DeleteDataFolderContents(
    const fs::path& folder, const std::vector<std::string>& keptNames) {
    if (folder.empty()) Refuse(folder, "the path is empty");
    if (!folder.is_absolute()) Refuse(folder, "the path is not absolute");
    std::error_code error;
    // The link test must use symlink_status and come before canonical, which would resolve the
    // link away.
    const fs::file_status status = fs::symlink_status(folder, error);
    if (error || !fs::exists(status)) Refuse(folder, "it does not exist");
    if (fs::is_symlink(status)) Refuse(folder, "it is a link");
    if (!fs::is_directory(status)) Refuse(folder, "it is not a folder");
    // Root and home are compared in canonical form, so a path such as "/data/.." is recognised as
    // the root.
    const fs::path canonical = fs::canonical(folder, error);
    if (error || canonical.empty()) Refuse(folder, "its canonical path cannot be found");
    if (canonical == canonical.root_path()) Refuse(folder, "it is the file system's root");
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        std::error_code homeError;
        const fs::path canonicalHome = fs::canonical(home, homeError);
        if (!homeError && canonical == canonicalHome) Refuse(folder, "it is the home folder");
    }

    // The listing is complete before the first deletion, so a failure while listing removes
    // nothing.
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(canonical, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name == "." || name == ".." || IsKept(name, keptNames)) continue;
        entries.push_back(canonical / name);
    }
    if (error) CouldNotDelete(canonical, error);
    // Sorting makes the deletion order and the returned list independent of the directory's own
    // order. A failed entry stops the loop; those before it stay deleted.
    std::sort(entries.begin(), entries.end());
    for (const fs::path& entry : entries) DeleteEntry(entry);
    return entries;
}

void DebugMenuSystem::DisableDebugMenu() {
    if (settings.unloadMenu) settings.unloadMenu();
}

void DebugMenuSystem::Quit() { settings.quit(); }

Platform::Tasks::Task<void> DebugMenuSystem::ResetPlayer(bool signOut) {
    // Reset takes the settings by value, so the coroutine keeps its own copy across the wait even
    // if this object is destroyed meanwhile.
    return Reset(settings, signOut);
}

Platform::Tasks::Task<void> DebugMenuSystem::Reset(DebugMenuSystemSettings settings, bool signOut) {
    if (settings.stopSaving) settings.stopSaving();
    // A write that was pending for this frame runs at its end, before the files go.
    Platform::Tasks::Task<void> endOfFrame =
        Platform::Tasks::WaitForPhase(Platform::Tasks::FramePhase::LastPostLateUpdate);
    co_await std::move(endOfFrame);
    if (settings.preferences) {
        settings.preferences->DeleteAll();
        settings.preferences->Save();
    }
    // If this throws, the sign-out and the quit are not reached, though the preferences are
    // already cleared.
    DeleteDataFolderContents(settings.dataFolder, settings.keptNames);
    if (signOut && settings.cloud) settings.cloud->Auth()->SignOut();
    settings.quit();
}

bool DebugMenuSystem::HasCloud() const noexcept { return settings.cloud != nullptr; }

bool DebugMenuSystem::IsCloudOffline() const {
    return settings.cloud != nullptr && settings.cloud->IsOffline();
}

void DebugMenuSystem::SetCloudOffline(bool offline) {
    if (settings.cloud) settings.cloud->SetOffline(offline);
}

Platform::LogLevel DebugMenuSystem::LogLevel() { return Platform::Log::ConsoleLevel(); }

void DebugMenuSystem::SetLogLevel(Platform::LogLevel level) {
    Platform::Log::SetConsoleLevel(level);
}

}  // namespace Qor::Falvenor::DebugControls
#endif
