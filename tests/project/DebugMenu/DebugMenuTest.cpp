/*
 * Tests for the debug menu's time, inventory, folder-deletion, player-reset and log-level
 * controls, built only when QOR_DEBUG_MENU is set. The time and inventory tests act as a user
 * typing would: they write text into a public input field, call the matching method, then look at
 * the engine, the inventory or a quit counter for the effect. The deletion tests run on real
 * temporary folders and check what survives as well as what goes. The player reset is spread over
 * time, so its test has to step an engine between the request and the checks.
 */
#include <gtest/gtest.h>

#if QOR_DEBUG_MENU
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/Inventory/Inventory.h"
#include "common/TimeProvider/FakeTimeProvider.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineHandle.h"
#include "platform/services/Files.h"
#include "platform/services/Preferences.h"
#include "platform/tasks/Forget.h"
#include "project/DebugMenu/DebugMenuInventory.h"
#include "project/DebugMenu/DebugMenuSystem.h"
#include "project/DebugMenu/DebugMenuTime.h"
#include "tests/platform/services/TempFolder.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::DebugControls {
namespace {

namespace fs = std::filesystem;
using Platform::Services::Testing::TempFolder;

class TimeControls : public ::testing::Test {
protected:
    Platform::Engine::Engine engine;
    std::shared_ptr<Platform::Engine::EngineHandle> handle = engine.Handle();
    std::shared_ptr<TimeProviders::FakeTimeProvider> time =
        std::make_shared<TimeProviders::FakeTimeProvider>();
    int quits = 0;
    // Built last because it takes the time provider and the engine handle declared above. The quit
    // callback only counts, so a test can go on after the menu has asked to quit.
    DebugMenuTime menu{time, handle, [this] { ++quits; }};
};

struct ScaleCase {
    const char* text;
    // The expected return value of ApplyDebugTimeScale: true also when the number was clamped,
    // false only when the text was refused.
    bool applied;
    float scale;  // the engine's scale afterwards (it starts at 1)
};

class TimeScaleField : public TimeControls, public ::testing::WithParamInterface<ScaleCase> {};

// Numbers are forced into 0 to 100 and still count as applied: "-3" gives 0 and "1e9" gives 100.
// Refused text leaves the engine at its starting scale of 1, and neither outcome may quit.
TEST_P(TimeScaleField, IsClampedToZeroAndTheMaximumAndIgnoredWhenNotANumber) {
    const ScaleCase& c = GetParam();
    menu.debugTimeScaleInput = c.text;
    EXPECT_EQ(menu.ApplyDebugTimeScale(), c.applied);
    // Exact float comparison is fine here, as 0, 1, 2.5, 4 and 100 all have exact binary forms.
    EXPECT_EQ(engine.Loop().TimeScale(), c.scale);
    EXPECT_EQ(quits, 0);
}

// Spaces around a number are accepted but a trailing letter is not. "nan" and "inf" are refused
// although C's own float parsing reads them as numbers, so infinity is not clamped to 100.
INSTANTIATE_TEST_SUITE_P(
    Table, TimeScaleField,
    ::testing::Values(ScaleCase{"0", true, 0.0f},  // freezes game time
                      ScaleCase{"2.5", true, 2.5f}, ScaleCase{" 4 ", true, 4.0f},
                      ScaleCase{"-3", true, 0.0f}, ScaleCase{"1e9", true, 100.0f},
                      ScaleCase{"100", true, 100.0f}, ScaleCase{"abc", false, 1.0f},
                      ScaleCase{"", false, 1.0f}, ScaleCase{"2x", false, 1.0f},
                      ScaleCase{"nan", false, 1.0f}, ScaleCase{"inf", false, 1.0f}));

TEST_F(TimeControls, WholeHoursQuitAndOtherTextsAreIgnored) {
    // The last text is a whole number and is refused for its size alone.
    for (const char* ignored : {"1.5", "x", "", "9999999999999"}) {
        menu.debugHoursInput = ignored;
        EXPECT_FALSE(menu.ApplyDebugHours()) << ignored;
    }
    EXPECT_EQ(quits, 0);
    // Negative hours are valid and move the clock back. The count of 1 afterwards comes from this
    // call alone, as the four refused texts added nothing.
    menu.debugHoursInput = "-24";
    EXPECT_TRUE(menu.ApplyDebugHours());
    EXPECT_EQ(quits, 1);
}

TEST_F(TimeControls, EnablingShowsTheOffsetAndTheScaleAndTheTextShowsBothClocks) {
    // Scale and clock are set before OnEnable because that call copies the current values into the
    // input fields.
    engine.Loop().SetTimeScale(0.5f);
    time->SetFakeNow(Platform::DateTimeOffset::Parse("2024-05-01T10:00:00Z"));
    menu.OnEnable();
    EXPECT_EQ(menu.debugHoursInput, "0");
    EXPECT_EQ(menu.debugTimeScaleInput, "0.5");
    EXPECT_NE(menu.TimeText().find("UTC 2024-05-01"), std::string::npos) << menu.TimeText();
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // text begins with "Now ".
    EXPECT_EQ(menu.TimeText().rfind("Now ", 0), 0u);
}

TEST(InventoryControls, AddsAndRemovesWithTheDebugMenuSource) {
    auto inventory = std::make_shared<Items::Inventory>();
    std::vector<std::string> sources;
    // Both subscriptions write to one list, so its length also shows that each successful change
    // raised exactly one event.
    const auto added = inventory->ObserveAdd().Subscribe(
        [&](const Items::InventoryItemEvent& event) { sources.push_back(event.faucetOrSink); });
    const auto removed = inventory->ObserveRemove().Subscribe(
        [&](const Items::InventoryItemEvent& event) { sources.push_back(event.faucetOrSink); });
    DebugMenuInventory menu(inventory);
    inventory->Add("hard-currency", BigDouble(2));
    // The set-up Add above raised an event too; clearing drops it, so only sources reported by the
    // menu are compared.
    sources.clear();
    menu.amount = "5";
    menu.AddItem("hard-currency");
    EXPECT_EQ(inventory->GetItem("hard-currency")->Amount(), BigDouble(7));
    menu.amount = "3";
    EXPECT_TRUE(menu.RemoveItem("hard-currency"));
    // The stock goes 2 + 5 = 7, then 7 - 3 = 4. Taking 30 from 4 is refused as a whole: the amount
    // stays 4 and no third source is recorded.
    menu.amount = "30";
    EXPECT_FALSE(menu.RemoveItem("hard-currency"));
    EXPECT_EQ(inventory->GetItem("hard-currency")->Amount(), BigDouble(4));
    EXPECT_EQ(sources, (std::vector<std::string>{"DebugMenu", "DebugMenu"}));

    // Unlike the time fields, which return false, an amount that is not a number throws, and the
    // stock must be untouched afterwards.
    menu.amount = "five";
    EXPECT_THROW(menu.AddItem("hard-currency"), Platform::FormatException);
    EXPECT_EQ(inventory->GetItem("hard-currency")->Amount(), BigDouble(4));
}

// The temporary stream closes at the end of the statement, so the file is complete on disk when
// this returns.
void Touch(const fs::path& file) { std::ofstream(file) << "x"; }

TEST(DataFolderReset, DeletesEverythingButTheKeptNamesAndFollowsNoLink) {
    TempFolder data;
    TempFolder outside;
    // All three links below lead here. If deletion followed one of them instead of removing the
    // link itself, this file would vanish.
    Touch(outside.Path() / "precious");
    const fs::path root = data.Path();
    Touch(root / "data.save");
    Touch(root / "data.backup.save");
    Touch(root / "cloud.db");
    // Not in the kept list by its full name, yet it must survive along with "cloud.db", whose name
    // it extends.
    Touch(root / "cloud.db-wal");
    fs::create_directories(root / "sub" / "deeper");
    Touch(root / "sub" / "deeper" / "f");
    fs::create_directory_symlink(outside.Path(), root / "link-to-outside");
    fs::create_directory_symlink(outside.Path(), root / "sub" / "inner-link");
    fs::create_symlink(outside.Path() / "precious", root / "file-link");

    const auto deleted = DebugMenuSystem::DeleteDataFolderContents(root, {"cloud.db"});
    // Only direct children are reported: the two data files, "sub", "link-to-outside" and
    // "file-link". What lies inside "sub" goes with it and is not counted.
    EXPECT_EQ(deleted.size(), 5u);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(root))
        left.push_back(entry.path().filename().string());
    // A directory iterator gives no fixed order, so the names are sorted before the comparison.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"cloud.db", "cloud.db-wal"}));
    EXPECT_TRUE(fs::exists(outside.Path() / "precious"));
}

struct RefusalCase {
    const char* name;
    // A function rather than a path, because the table is built before the test body has created
    // its temporary folder.
    std::function<fs::path(const fs::path& temp)> folder;
    const char* why;
};

class DataFolderRefusal : public ::testing::TestWithParam<RefusalCase> {};

// Each case must throw with the folder and the reason in the message, and the marker file must
// still be there afterwards.
TEST_P(DataFolderRefusal, DeletesNothing) {
    TempFolder temp;
    Touch(temp.Path() / "keep-me");
    const fs::path folder = GetParam().folder(temp.Path());
    EXPECT_THROW_MESSAGE(
        DebugMenuSystem::DeleteDataFolderContents(folder, {}), Platform::InvalidOperationException,
        "Refusing to delete the contents of '" + folder.string() + "': " + GetParam().why);
    EXPECT_TRUE(fs::exists(temp.Path() / "keep-me"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DataFolderRefusal,
    ::testing::Values(
        RefusalCase{"Empty", [](const fs::path&) { return fs::path(); }, "the path is empty"},
        RefusalCase{"Relative", [](const fs::path&) { return fs::path("data"); },
                    "the path is not absolute"},
        RefusalCase{"Missing", [](const fs::path& t) { return t / "missing"; },
                    "it does not exist"},
        RefusalCase{"ALink",
                    [](const fs::path& t) {
                        // The link points at the folder that contains it, so following it would
                        // reach the marker file.
                        fs::create_directory_symlink(t, t / "link");
                        return t / "link";
                    },
                    "it is a link"},
        RefusalCase{"AFile", [](const fs::path& t) { return t / "keep-me"; }, "it is not a folder"},
        RefusalCase{"TheRoot", [](const fs::path&) { return fs::path("/"); },
                    "it is the file system's root"},
        RefusalCase{"TheRootByDots",
                    [](const fs::path& t) {
                        fs::path up = t;
                        // Adds one ".." per path part. For /tmp/a the parts are "/", "tmp" and
                        // "a", giving /tmp/a/../../.. , one step more than needed; the root's
                        // parent is the root itself, so it still ends at "/". Comparing the text
                        // with "/" would miss this.
                        for (const auto& part : t) {
                            (void)part;
                            up /= "..";
                        }
                        return up;
                    },
                    "it is the file system's root"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFolderReset, RefusesTheHomeFolder) {
    // HOME is pointed at a temporary folder, so the real home folder is never passed to the
    // deletion.
    TempFolder home;
    const char* previous = std::getenv("HOME");
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    const std::string saved = previous ? previous : "";
    ::setenv("HOME", home.Path().c_str(), 1);
    EXPECT_THROW_MESSAGE(
        DebugMenuSystem::DeleteDataFolderContents(home.Path(), {}),
        Platform::InvalidOperationException,
        "Refusing to delete the contents of '" + home.Path().string() + "': it is the home folder");
    ::setenv("HOME", saved.c_str(), 1);
}

TEST(PlayerReset, StopsSavingDeletesAtTheEndOfTheFrameAndQuits) {
    TempFolder data;
    Platform::Engine::Engine engine;
    Platform::Services::Files files;
    auto preferences =
        std::make_shared<Platform::Services::Preferences>(files, data.Path() / "prefs.json");
    preferences->SetInt("music", 1);
    // Puts prefs.json on disk, so the check that it is gone later has something to prove.
    preferences->Save();
    Touch(data.Path() / "data.save");
    Touch(data.Path() / "data.lock");
    std::vector<std::string> steps;
    DebugMenuSystemSettings settings;
    settings.dataFolder = data.Path();
    settings.keptNames = {"data.lock"};
    settings.preferences = preferences;
    settings.stopSaving = [&] { steps.push_back("stop saving"); };
    settings.quit = [&] { steps.push_back("quit"); };
    DebugMenuSystem system(settings);
    // The call runs as far as its first wait: saving stops at once, while the files stay until the
    // frame ends. Stopping first matters, since a later save could write the deleted data back.
    Platform::Tasks::Task<void> reset = system.ResetPlayer(false);
    EXPECT_EQ(steps, std::vector<std::string>{"stop saving"});
    EXPECT_TRUE(fs::exists(data.Path() / "data.save"));
    // Finishing the frame resumes the reset, which deletes the files and then quits. The kept name
    // stays.
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(reset.IsCompletedSuccessfully());
    EXPECT_EQ(steps, (std::vector<std::string>{"stop saving", "quit"}));
    EXPECT_FALSE(fs::exists(data.Path() / "data.save"));
    EXPECT_FALSE(fs::exists(data.Path() / "prefs.json"));
    EXPECT_TRUE(fs::exists(data.Path() / "data.lock"));
    // The values in memory must be cleared too, or a later Save would bring the old preferences
    // back.
    EXPECT_FALSE(preferences->HasKey("music"));
}

TEST(LogLevelSwitch, SetsTheConsoleLevel) {
    DebugMenuSystem::SetLogLevel(Platform::LogLevel::Error);
    EXPECT_EQ(DebugMenuSystem::LogLevel(), Platform::LogLevel::Error);
    // Read back through Log itself, which shows that the menu changes the logger's own level and
    // not a copy.
    DebugMenuSystem::SetLogLevel(Platform::LogLevel::Information);
    EXPECT_EQ(Platform::Log::ConsoleLevel(), Platform::LogLevel::Information);
}

}  // namespace
}  // namespace Qor::Falvenor::DebugControls
#endif
