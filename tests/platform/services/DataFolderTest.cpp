/*
 * Checks where the data folder is placed, when it is created and which names may be joined to it.
 * Two tables drive parameterised tests: one sets XDG_DATA_HOME, HOME and an explicit folder and
 * compares the resolved root, the other passes names to JoinInside. The remaining tests work in a
 * temporary folder and show that creation waits for the first use and comes after the name check.
 */
#include "platform/services/DataFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

#include "platform/core/Exceptions.h"
#include "tests/platform/services/TempFolder.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Services {
namespace {

using Testing::TempFolder;
using Testing::WriteRaw;

// Sets (or, for nullptr, removes) an environment variable for one test, then puts it back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name(name) {
        // Copied into a string before Set runs, because setenv and unsetenv may invalidate the
        // pointer that getenv returned.
        if (const char* old = ::getenv(name)) previous = old;
        Set(value);
    }
    // An empty optional means the variable was not set, so it is removed again; one that was set
    // to "" is restored as "".
    ~ScopedEnvironment() { Set(previous ? previous->c_str() : nullptr); }
    // A copy would restore the variable a second time, possibly after another test has changed it.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void Set(const char* value) {
        if (value == nullptr)
            ::unsetenv(name);
        else
            ::setenv(name, value, 1);
    }
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name;
    std::optional<std::string> previous;
};

struct ResolveCase {
    // Used as the test name's suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* xdgDataHome;  // nullptr: not set
    const char* home;
    const char* given;   // nullptr: none
    const char* folder;  // "" when resolution must fail; relative: against the current folder
};

class DataFolderResolution : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(DataFolderResolution, PicksTheGivenFolderThenXdgThenHome) {
    const auto& c = GetParam();
    // Both variables are set for each row, so the result does not depend on the environment the
    // tests run in.
    ScopedEnvironment xdg("XDG_DATA_HOME", c.xdgDataHome);
    ScopedEnvironment home("HOME", c.home);
    std::optional<std::filesystem::path> given;
    // A given "" is still passed on as a present but empty path, which Resolve must treat like
    // none: the GivenEmptyIsNone row expects the XDG folder.
    if (c.given) given = c.given;
    if (std::string(c.folder).empty()) {
        EXPECT_THROW_MESSAGE(DataFolder::Resolve(Files(), given), InvalidOperationException,
                             "Cannot locate the data folder: neither XDG_DATA_HOME nor HOME names "
                             "an absolute folder");
        return;
    }
    // A relative expectation such as "run/data" is completed with the current folder, since
    // Resolve must return an absolute root.
    const std::filesystem::path expected = std::filesystem::path(c.folder).is_absolute()
                                               ? std::filesystem::path(c.folder)
                                               : std::filesystem::current_path() / c.folder;
    EXPECT_EQ(DataFolder::Resolve(Files(), given).Root(), expected);
}

// An XDG value that is empty or relative is passed over in favour of HOME, and a relative HOME
// counts as none, so OnlyRelativeHome fails. The trailing slash rows matter because
// std::filesystem::path treats "/srv/game/" and "/srv/game" as different.
INSTANTIATE_TEST_SUITE_P(
    Environments, DataFolderResolution,
    ::testing::Values(
        ResolveCase{"Xdg", "/data/xdg", "/home/u", nullptr, "/data/xdg/falvenor"},
        ResolveCase{"XdgWithSlash", "/data/xdg/", "/home/u", nullptr, "/data/xdg/falvenor"},
        ResolveCase{"HomeWhenXdgUnset", nullptr, "/home/u", nullptr,
                    "/home/u/.local/share/falvenor"},
        ResolveCase{"HomeWhenXdgEmpty", "", "/home/u", nullptr, "/home/u/.local/share/falvenor"},
        ResolveCase{"HomeWhenXdgRelative", "data", "/home/u", nullptr,
                    "/home/u/.local/share/falvenor"},
        ResolveCase{"GivenWins", "/data/xdg", "/home/u", "/srv/game", "/srv/game"},
        ResolveCase{"GivenTrailingSlash", "/data/xdg", "/home/u", "/srv/game/", "/srv/game"},
        ResolveCase{"GivenRelative", nullptr, nullptr, "run/data", "run/data"},
        ResolveCase{"GivenEmptyIsNone", "/data/xdg", nullptr, "", "/data/xdg/falvenor"},
        ResolveCase{"Nothing", nullptr, nullptr, nullptr, ""},
        ResolveCase{"OnlyRelativeHome", "", "home", nullptr, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFolder, IsCreatedOnFirstUse) {
    TempFolder temp;
    const DataFolder folder(Files(), temp / "deep" / "falvenor");
    EXPECT_FALSE(std::filesystem::exists(folder.Root()));
    // PathOf is what creates the folder, parents included; the constructor did not, as the check
    // before shows.
    EXPECT_EQ(folder.PathOf("preferences.json"), temp / "deep" / "falvenor" / "preferences.json");
    EXPECT_TRUE(std::filesystem::is_directory(folder.Root()));

    std::filesystem::remove_all(folder.Root());  // gone behind our back: made again
    EXPECT_EQ(folder.EnsureCreated(), folder.Root());
    EXPECT_TRUE(std::filesystem::is_directory(folder.Root()));
}

TEST(DataFolder, ThatCannotBeCreatedIsAnIOError) {
    TempFolder temp;
    // A regular file stands where a parent folder is needed, so creation must fail whatever rights
    // the user has.
    WriteRaw(temp / "taken", "a file");
    const DataFolder folder(Files(), temp / "taken" / "falvenor");
    EXPECT_THROW_MESSAGE(folder.PathOf("a.save"), IOException,
                         "Could not create folder '" + (temp / "taken" / "falvenor").string() +
                             "': Not a directory");
}

struct NameCase {
    // A std::string rather than a char pointer, so that a name can hold a zero byte.
    std::string name;
    const char* joined;           // nullptr: refused
    const char* shown = nullptr;  // the name as the message shows it, when not as it is
};

class DataFolderNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(DataFolderNames, StayInsideTheFolder) {
    const auto& c = GetParam();
    const std::filesystem::path root = "/srv/falvenor";
    if (c.joined == nullptr) {
        EXPECT_THROW_MESSAGE(DataFolder::JoinInside(root, c.name), ArgumentException,
                             "Name '" + std::string(c.shown ? c.shown : c.name) +
                                 "' is not a relative path inside the data folder");
        // Called a second time to read ParamName, which the macro does not check. That the call
        // throws at all is already checked above, so this try needs no failure branch.
        try {
            DataFolder::JoinInside(root, c.name);
        } catch (const ArgumentException& error) {
            EXPECT_EQ(error.ParamName(), "name");
        }
    } else {
        EXPECT_EQ(DataFolder::JoinInside(root, c.name), std::filesystem::path(c.joined));
    }
}

// Dots are special only as a whole path part: "..a" and "a.." are plain names, while "." parts and
// doubled slashes disappear from the result.
INSTANTIATE_TEST_SUITE_P(
    Accepted, DataFolderNames,
    ::testing::Values(NameCase{"data.save", "/srv/falvenor/data.save"},
                      NameCase{"saves/slot1.save", "/srv/falvenor/saves/slot1.save"},
                      NameCase{"./a.json", "/srv/falvenor/a.json"},
                      NameCase{"a//b", "/srv/falvenor/a/b"}, NameCase{"..a", "/srv/falvenor/..a"},
                      NameCase{"a..", "/srv/falvenor/a.."},
                      NameCase{"a/./b", "/srv/falvenor/a/b"}));

// "a/b/.." is refused although it would stay inside the folder, and "a/.." although it leads just
// to the root. The last two rows hold a zero byte and an escape character, which the message must
// show as \x00 and \x1B instead of raw.
INSTANTIATE_TEST_SUITE_P(Refused, DataFolderNames,
                         ::testing::Values(NameCase{"", nullptr}, NameCase{"/etc/passwd", nullptr},
                                           NameCase{"/data.save", nullptr}, NameCase{"..", nullptr},
                                           NameCase{"../x", nullptr},
                                           NameCase{"a/../../x", nullptr},
                                           NameCase{"a/..", nullptr}, NameCase{"a/b/..", nullptr},
                                           NameCase{std::string("a\0b", 3), nullptr, "a\\x00b"},
                                           NameCase{"../\x1b[2J", nullptr, "../\\x1B[2J"}));

TEST(DataFolder, RefusesNamesBeforeTouchingTheDisk) {
    TempFolder temp;
    const DataFolder folder(Files(), temp / "falvenor");
    EXPECT_THROW(folder.PathOf("../escape"), ArgumentException);
    // The folder is still absent, so the bad name was refused before PathOf got as far as creating
    // it.
    EXPECT_FALSE(std::filesystem::exists(temp / "falvenor"));
}

}  // namespace
}  // namespace Qor::Platform::Services
