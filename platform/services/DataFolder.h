#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/services/Files.h"

namespace Qor::Platform::Services {

// The folder where the game keeps what must outlive a run (the saved game, preferences).
//
// Where it is: a folder given (the command line's choice, made absolute against the current
// folder), else $XDG_DATA_HOME/<application>, else $HOME/.local/share/<application>. An
// environment value that is empty or relative is ignored, as the XDG base-directory rules say.
// The folder is created, with its parents, the first time a path in it is asked for, and again
// should it have vanished since.
class DataFolder {
public:
    static constexpr std::string_view DefaultApplicationFolder = "falvenor";

    // A folder given; it is made absolute but not created yet.
    DataFolder(Files files, std::filesystem::path root);

    // `given` when it has a value and is not empty, else the folder the environment names.
    // InvalidOperationException "Cannot locate the data folder: neither XDG_DATA_HOME nor HOME
    // names an absolute folder" when there is none.
    static DataFolder Resolve(Files files, const std::optional<std::filesystem::path>& given = {},
                              std::string_view applicationFolder = DefaultApplicationFolder);
    // The folder the environment names, read when called (see Resolve).
    static std::filesystem::path FromEnvironment(
        std::string_view applicationFolder = DefaultApplicationFolder);

    // The folder, without creating it.
    const std::filesystem::path& Root() const { return root; }
    // Creates the folder if it is missing (IOException when that fails) and returns it.
    const std::filesystem::path& EnsureCreated() const;

    // The path of `name` inside the folder, after creating the folder. `name` is relative, made
    // of components separated by "/" (subfolders are not created). A name that could reach
    // outside the folder, or is not a usable name, is refused with ArgumentException "Name
    // '<name>' is not a relative path inside the data folder" (parameter "name"): an empty
    // name, an absolute one, any ".." component, a NUL character. Control characters of the
    // name are written as "\xNN" in the message.
    std::filesystem::path PathOf(std::string_view name) const;

    // The same check and join as PathOf, for any folder, without touching the disk.
    static std::filesystem::path JoinInside(const std::filesystem::path& folder,
                                            std::string_view name);

    const Files& FileAccess() const { return files; }

private:
    Files files;
    std::filesystem::path root;
};

}  // namespace Qor::Platform::Services
