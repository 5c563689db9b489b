#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/Image.h"
#include "platform/sdl/DesktopWindow.h"
#include "platform/sdl/Png.h"
#include "tests/project/Presentation/GameStage.h"

namespace Qor::Falvenor::Presentation {
namespace {

// SDL's software renderer and SDL_ttf give the same pixels for the same packages; the tolerance
// only absorbs rounding in glyph and edge coverage.
constexpr int Tolerance = 8;
constexpr int SeededFrames = 720;

std::string SourceDir() {
    if (const char* dir = std::getenv("QOR_SOURCE_DIR"); dir && *dir) return dir;
    return QOR_TEST_SOURCE_DIR;
}

TEST(BattleScreenshot, TheBattleAfterTwelveSeededSecondsLooksAsItsGolden) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::Sdl::WindowOptions options;
    options.visible = false;
    options.renderer = Platform::Sdl::RendererKind::Software;
    options.vsync = false;
    auto window = std::make_shared<Platform::Sdl::DesktopWindow>(options);
    ASSERT_TRUE(window->IsSoftwareRenderer());
    {
        Testing::GameStage stage(window, 12, 3);
        stage.battle.engine.RunFrames(SeededFrames);
        // The battle runs: enemies came, some fell and paid their loot.
        EXPECT_GT(stage.spawner->spawned, 12u);
        EXPECT_GT(stage.inventory->GetItemAmount("soft-currency").Value(), BigDouble(1250));
        const Platform::Render::Image actual = window->RenderToImage(stage.ui.FrameDrawList());

        const std::string golden = SourceDir() + "/tests/project/Presentation/golden/battle.png";
        const auto dir = std::filesystem::temp_directory_path();
        const std::string actualPath = (dir / "qor-battle-actual.png").string();
        Platform::Sdl::SavePng(actual, actualPath);
        if (const char* update = std::getenv("QOR_UPDATE_GOLDEN");
            update && std::string(update) == "1") {
            Platform::Sdl::SavePng(actual, golden);
            GTEST_SKIP() << "Rewrote " << golden;
        }
        const Platform::Render::Image expected = Platform::Sdl::LoadPng(golden);
        const auto difference = Platform::Render::CompareImages(expected, actual, Tolerance);
        if (!difference.Within()) {
            if (difference.sameSize)
                Platform::Sdl::SavePng(Platform::Render::DifferenceImage(expected, actual),
                                       (dir / "qor-battle-diff.png").string());
            ADD_FAILURE() << difference.pixelsOverTolerance << " pixels differ by more than "
                          << Tolerance << " (largest " << difference.maxChannelDelta
                          << ", first at " << difference.firstX << "," << difference.firstY
                          << "); this run's frame is " << actualPath
                          << " (QOR_UPDATE_GOLDEN=1 rewrites the golden)";
        }
    }
}

}  // namespace
}  // namespace Qor::Falvenor::Presentation
