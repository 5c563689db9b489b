/*
 * Settles where the application keeps its data and turns names into paths under that root. Resolve
 * prefers a given path and otherwise asks the environment; both routes end in the constructor,
 * which makes the root absolute and normalised. Nothing is created on disk until EnsureCreated
 * runs, directly or through PathOf.
 */
#include "platform/services/DataFolder.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/core/Exceptions.h"

namespace Qor::Platform::Services {
namespace {

// The value of an environment variable when it names an absolute folder.
std::optional<std::filesystem::path> AbsoluteFolderFromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') return std::nullopt;
    std::filesystem::path folder(value);
    // A relative value is treated like an unset one, so the caller moves on to its next choice.
    if (!folder.is_absolute()) return std::nullopt;
    return folder;
}

// The text with control characters written as \xNN, so that a name from outside cannot spoil a
// message or the log it goes to.
std::string Printable(std::string_view text) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the test
        // below 0x20; as unsigned they are copied unchanged.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += Digits[byte >> 4];
            out += Digits[byte & 0x0F];
        } else {
            out += ch;
        }
    }
    return out;
}

void RequireFolderName(std::string_view applicationFolder) {
    if (applicationFolder.empty() || applicationFolder == "." || applicationFolder == ".." ||
        applicationFolder.find('/') != std::string_view::npos ||
        applicationFolder.find('\0') != std::string_view::npos)
        throw ArgumentException(
            "Application folder '" + Printable(applicationFolder) + "' is not a single folder name",
            "applicationFolder");
}

}  // namespace

DataFolder::DataFolder(Files files, std::filesystem::path root)
    : files(std::move(files)), root(std::move(root)) {
    if (this->root.empty()) throw ArgumentException("Data folder path is empty", "root");
    // Fixed against the working directory of this moment, so a later change of directory does not
    // move the root.
    this->root = std::filesystem::absolute(this->root).lexically_normal();
    if (!this->root.has_filename() && this->root != this->root.root_path())
        this->root = this->root.parent_path();  // "/a/b/" -> "/a/b"
}

DataFolder DataFolder::Resolve(Files files, const std::optional<std::filesystem::path>& given,
                               std::string_view applicationFolder) {
    // An empty path counts as not given. With a usable path, applicationFolder is neither used nor
    // checked.
    if (given && !given->empty()) return DataFolder(std::move(files), *given);
    return DataFolder(std::move(files), FromEnvironment(applicationFolder));
}

std::filesystem::path DataFolder::FromEnvironment(std::string_view applicationFolder) {
    RequireFolderName(applicationFolder);
    if (auto dataHome = AbsoluteFolderFromEnvironment("XDG_DATA_HOME"))
        return (*dataHome / applicationFolder).lexically_normal();
    if (auto home = AbsoluteFolderFromEnvironment("HOME"))
        return (*home / ".local" / "share" / applicationFolder).lexically_normal();
    throw InvalidOperationException(
        "Cannot locate the data folder: neither XDG_DATA_HOME nor HOME names an absolute folder");
}

const std::filesystem::path& DataFolder::EnsureCreated() const {
    files.CreateDirectories(root);
    return root;
}

std::filesystem::path DataFolder::PathOf(std::string_view name) const {
    // Joined first, so a refused name throws before any folder is created. Only the root is
    // created, not subfolders within the name.
    std::filesystem::path path = JoinInside(root, name);
    EnsureCreated();
    return path;
}

std::filesystem::path DataFolder::JoinInside(const std::filesystem::path& folder,
                                             std::string_view name) {
    bool usable = !name.empty() && name.front() != '/' && name.find('\0') == std::string_view::npos;
    // Checks each part between slashes: "a/../b" is refused at its second part, while "a..b" is
    // one ordinary part and passes. After the last part, end is name.size(), so start steps past
    // it and the loop stops.
    for (std::size_t start = 0; usable && start <= name.size();) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..") usable = false;
        start = end + 1;
    }
    if (!usable)
        throw ArgumentException(
            "Name '" + Printable(name) + "' is not a relative path inside the data folder", "name");
    return (folder / std::filesystem::path(name)).lexically_normal();
}

}  // namespace Qor::Platform::Services
