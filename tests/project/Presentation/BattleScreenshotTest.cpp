#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/Image.h"
#include "platform/sdl/DesktopWindow.h"
#include "platform/sdl/Png.h"
#include "tests/project/Presentation/GameStage.h"
#include "tests/project/Presentation/GoldenImage.h"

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

        ExpectMatchesGolden(actual, SourceDir(), "battle", Tolerance);
    }
}

}  // namespace
}  // namespace Qor::Falvenor::Presentation
