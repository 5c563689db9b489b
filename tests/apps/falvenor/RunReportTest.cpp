/*
 * Checks how the game reports trouble with its saved game, in two places. The parameterised cases
 * feed a hand-made save status to the function that writes the summary's last line. The overlay
 * tests run a real launch frame by frame over good, unwritable and unreadable folders, and compare
 * the notice and its visible band with the launch's state. A launch must exist before the overlay,
 * whose callback reads it.
 */
#include "apps/falvenor/RunReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "apps/falvenor/GameLaunch.h"
#include "apps/falvenor/NoticeOverlay.h"
#include "platform/core/Culture.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Files.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/ui/UISystem.h"
#include "platform/world/WorldServices.h"
#include "tests/platform/services/TempFolder.h"

namespace Qor::Falvenor::App {
namespace {

using Platform::DateTimeOffset;
using Platform::Services::Testing::TempFolder;

// One row of the table: the save status that goes in and the exact line expected out.
struct LineCase {
    const char* name;
    int failures;
    const char* lastFailure;
    const char* lastGoodSave;  // "" for none
    // False stands for a last write still under way at the end; the line then reports a failure
    // even with no failed writes counted.
    bool finished;
    const char* line;

    // GoogleTest finds this function through the argument's type and uses it to describe a failing
    // case; without it the struct would be printed as raw bytes.
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

class SavedGameLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(SavedGameLines, SayWhatBecameOfTheSavedGame) {
    const auto& c = GetParam();
    Saving::SaveStatus status;
    status.consecutiveFailures = c.failures;
    status.lastFailure = c.lastFailure;
    // The time stays unset unless the row gives one, which selects the "there is no good save"
    // wording.
    if (*c.lastGoodSave) status.lastGoodSave = DateTimeOffset::Parse(c.lastGoodSave);
    EXPECT_EQ(SavedGameLine(status, c.finished, "/data/falvenor/data.save", 3), c.line);
}

// FailedAfterAGoodSave also pins the time format: 10:00:00.5 at +02:00 is printed as 08:00:00Z,
// converted to UTC with the half second dropped. The generator at the end turns each row's name
// into part of the test's name, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, SavedGameLines,
    ::testing::Values(
        LineCase{"Saved", 0, "", "2024-05-01T10:00:00Z", true,
                 "Saved game: /data/falvenor/data.save (session 3)"},
        LineCase{"FailedAfterAGoodSave", 2, "Could not write file 'x': No space left on device",
                 "2024-05-01T10:00:00.5+02:00", true,
                 "Saving failed: Could not write file 'x': No space left on device; the last good "
                 "save is from 2024-05-01 08:00:00Z"},
        LineCase{"FailedWithoutAnyGoodSave", 1, "Could not write file 'x': Permission denied", "",
                 true,
                 "Saving failed: Could not write file 'x': Permission denied; there is no good "
                 "save"},
        LineCase{"NotFinished", 0, "", "2024-05-01T10:00:00Z", false,
                 "Saving failed: the last write did not finish; the last good save is from "
                 "2024-05-01 10:00:00Z"}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// The game as the window runs it, over a data folder given by the test, with the notice overlay.
class TroubleOverlay : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, not in the order written here: the
    // clock comes before the engine, and the engine before the world and UI that are built on it.
    TroubleOverlay()
        : world(Platform::World::WorldServices::Install(engine)),
          ui(engine, std::make_shared<Platform::Render::NullRenderBackend>()) {}
    // Resetting the launch here closes the game before the culture changes; as a plain member it
    // would go only after this body.
    ~TroubleOverlay() override {
        launch.reset();
        Platform::Culture::SetCurrent(Platform::Culture::Invariant());
    }

    // Must be called before BandShown or any use of the overlay, which is null until then. The
    // callback looks through the launch pointer whenever it is asked, so the launch is created
    // first.
    void Launch(const std::filesystem::path& folder) {
        launch = std::make_unique<GameLaunch>(
            engine, Platform::Services::DataFolder(Platform::Services::Files(), folder),
            QOR_CONFIG_DIR, 5);
        launch->RunWithoutPlayer();
        overlay = &NoticeOverlay::Create(engine, [this] { return TroubleNotice(*launch); });
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock->Advance(1.0 / 60.0);
            engine.Step(1.0f / 60.0f);
        }
    }

    // The band is the overlay node's first child. Asking for the hierarchy's state also counts a
    // hidden parent as hidden.
    bool BandShown() const { return overlay->GetNode().Child(0).ActiveInHierarchy(); }

    Platform::LogCapture log;
    std::shared_ptr<Platform::Tasks::ManualRealTimeClock> clock =
        std::make_shared<Platform::Tasks::ManualRealTimeClock>();
    Platform::Engine::Engine engine{clock};
    Platform::World::WorldServices& world;
    Platform::UI::UISystem ui;
    std::unique_ptr<GameLaunch> launch;
    NoticeOverlay* overlay = nullptr;
};

TEST_F(TroubleOverlay, StaysHiddenWhileAllIsWell) {
    TempFolder data;
    Launch(data.Path());
    Frames(120);
    ASSERT_TRUE(launch->IsStarted());
    EXPECT_EQ(overlay->Shown(), "");
    EXPECT_FALSE(BandShown());
}

TEST_F(TroubleOverlay, ShowsThatSavingKeepsFailing) {
    // An unwritable folder does not stop the game: it starts without a save, and only the saving
    // fails.
    Launch("/proc");  // takes no file, whoever asks
    Frames(120);
    ASSERT_TRUE(launch->IsStarted());
    EXPECT_EQ(overlay->Shown(),
              "Saving failed: Could not write file '/proc/data.save': No such file or directory; "
              "the game keeps trying");
    EXPECT_TRUE(BandShown());
    // Kept as a number so that the count after 360 more frames, 6 s, can be seen to have grown.
    const int failed = launch->SaveStatus()->failedWrites;
    Frames(60 * 6);
    EXPECT_GT(launch->SaveStatus()->failedWrites, failed) << "it keeps trying";
}

TEST_F(TroubleOverlay, ShowsThatTheStartUpKeepsFailing) {
    TempFolder data;
    // The directory blocks the save's name, so every attempt to read it fails until it is removed
    // below.
    std::filesystem::create_directory(data / "data.save");
    Launch(data.Path());
    Frames(30);
    EXPECT_FALSE(launch->IsStarted());
    EXPECT_EQ(overlay->Shown(), "The game could not start: Could not read file '" +
                                    (data / "data.save").string() +
                                    "': Is a directory; it keeps trying");
    EXPECT_TRUE(BandShown());

    std::filesystem::remove(data / "data.save");
    // No new launch is made: within these 6 s the running one must retry by itself and find the
    // name free.
    Frames(60 * 6);
    ASSERT_TRUE(launch->IsStarted());
    // Gives the overlay a frame after the start in which to ask for the notice again and hide its
    // band.
    Frames(1);
    EXPECT_EQ(overlay->Shown(), "");
    EXPECT_FALSE(BandShown());
}

TEST_F(TroubleOverlay, ASecondGameOnTheFolderIsRefusedAtOnce) {
    TempFolder data;
    Launch(data.Path());
    // The constructor itself throws, with no frame stepped, because the first launch still holds
    // the folder.
    EXPECT_THROW(
        GameLaunch(engine, Platform::Services::DataFolder(Platform::Services::Files(), data.Path()),
                   QOR_CONFIG_DIR, 5),
        Platform::IOException);
}

}  // namespace
}  // namespace Qor::Falvenor::App
