/*
 * Renders the game page and the settings pop-up in a hidden 1280 by 720 window and compares each
 * picture with a stored one. The window only draws, so a test must also pass the same size to the
 * UI and the world through Widen, and then run frames so that the layout and the cameras use it
 * before Check takes the picture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/render/Image.h"
#include "platform/sdl/DesktopWindow.h"
#include "platform/sdl/Png.h"
#include "platform/ui/UISystem.h"
#include "platform/world/WorldServices.h"
#include "project/Domain/Constants/SceneIds.h"
#include "tests/project/Presentation/GameStage.h"
#include "tests/project/Presentation/GoldenImage.h"

namespace Qor::Falvenor::Presentation {
namespace {

// How far a picture may differ from the stored one in ExpectMatchesGolden.
constexpr int Tolerance = 8;

std::string SourceDir() {
    if (const char* dir = std::getenv("QOR_SOURCE_DIR"); dir && *dir) return dir;
    return QOR_TEST_SOURCE_DIR;
}

// A hidden software window of the given size, as a resized desktop window would be.
std::shared_ptr<Platform::Sdl::DesktopWindow> Window(int width, int height) {
    // Must be set before SDL starts; no screen or sound device is then needed.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::Sdl::WindowOptions options;
    options.width = width;
    options.height = height;
    options.visible = false;
    options.renderer = Platform::Sdl::RendererKind::Software;
    options.vsync = false;
    return std::make_shared<Platform::Sdl::DesktopWindow>(options);
}

// The window's size reaches the UI and the world's cameras as the window's input gives it.
void Widen(Testing::GameStage& stage, int width, int height) {
    // Both calls are needed: one sizes the UI, the other the world, and they must agree with the
    // window.
    stage.ui.GetInput().SetDefaultScreenSize(
        {static_cast<float>(width), static_cast<float>(height)});
    stage.services.SetScreenSize({width, height});
}

void Check(Platform::Sdl::DesktopWindow& window, Testing::GameStage& stage,
           const std::string& name) {
    // Draws the UI's last frame, so run frames before calling this.
    const Platform::Render::Image actual = window.RenderToImage(stage.ui.FrameDrawList());
    if (const char* dir = std::getenv("QOR_SHOTS_DIR"); dir && *dir)
        Platform::Sdl::SavePng(actual, (std::filesystem::path(dir) / (name + ".png")).string());
    ExpectMatchesGolden(actual, SourceDir(), name, Tolerance);
}

TEST(LandscapeScreenshot, TheBattleAndTheGamePageInAWideWindowLookAsTheirGolden) {
    auto window = Window(1280, 720);
    ASSERT_TRUE(window->IsSoftwareRenderer());
    Testing::GameStage stage(window, 12, 3);
    Widen(stage, 1280, 720);
    stage.battle.engine.RunFrames(720);
    Check(*window, stage, "landscape-game-page");
}

TEST(LandscapeScreenshot, TheSettingsPopUpInAWideWindowLooksAsItsGolden) {
    auto window = Window(1280, 720);
    ASSERT_TRUE(window->IsSoftwareRenderer());
    Testing::GameStage stage(window, 0, 2);
    Widen(stage, 1280, 720);
    // Loaded after Widen, so the pop-up is laid out for the wide screen from its first frame.
    Platform::Tasks::Forget(
        stage.battle.engine.LoadAdditive(std::string(SceneIds::PopUps::SettingsPopUp)));
    stage.battle.engine.RunFrames(10);
    Check(*window, stage, "landscape-settings-pop-up");
}

}  // namespace
}  // namespace Qor::Falvenor::Presentation
