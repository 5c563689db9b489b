#include <gtest/gtest.h>

#include <filesystem>

#include "apps/falvenor/AppRunner.h"
#include "platform/core/Culture.h"
#include "platform/core/Log.h"
#include "tests/platform/services/TempFolder.h"
#include "tests/support/ThrowCounter.h"

// The game, run as `falvenor --headless --frames 600 --data-dir <folder>` runs it, throws no
// exception at all: not on a first start (no saved game yet), not on a later one (the game saved
// by the first), not in the 600 frames of play. Failures are errors; look-ups, casts and reads
// of files that may be missing answer through their results.
namespace Qor::Falvenor::App {
namespace {

using Platform::Services::Testing::TempFolder;

class GameRun : public ::testing::Test {
protected:
    GameRun() {
        options.headless = true;
        options.frames = 600;
        options.dataDir = data.Path();
    }
    ~GameRun() override { Platform::Culture::SetCurrent(Platform::Culture::Invariant()); }

    // Runs the game once and expects it to succeed without throwing.
    void RunExpectingNoThrow(const char* which) {
        const Testing::ThrowCounter throws;
        EXPECT_EQ(RunApp(options), 0) << which;
        EXPECT_EQ(throws.Count(), 0u)
            << which << " threw: " << ::testing::PrintToString(throws.ThrownTypes());
    }

    Platform::LogCapture log;
    TempFolder data;
    LaunchOptions options;
};

TEST_F(GameRun, AFirstAndALaterStartAndSixHundredFramesThrowNothing) {
    RunExpectingNoThrow("the first start");
    ASSERT_TRUE(std::filesystem::exists(data / "data.save"));
    RunExpectingNoThrow("a start from the saved game");
}

}  // namespace
}  // namespace Qor::Falvenor::App
