/*
 * Renders the rating pop-up over a running battle in a hidden software window and compares the
 * frame with a golden image. A stub controller reaches the pop-up through a reactive asset, which
 * is filled before the pop-up's scene is registered and loaded. The stub ignores every request, so
 * the pop-up stays as it was first shown.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/RateApp/IRateAppPopUpController.h"
#include "common/RateApp/Presentation/RateAppPopUpScene.h"
#include "common/RateApp/RateAppPopUpControllerReactiveAsset.h"
#include "platform/rx/Subject.h"
#include "platform/sdl/DesktopWindow.h"
#include "platform/sdl/Png.h"
#include "platform/tasks/Forget.h"
#include "tests/project/Presentation/GameStage.h"
#include "tests/project/Presentation/GoldenImage.h"

namespace Qor::Falvenor::Presentation {
namespace {

using RateApp::Presentation::RateAppPopUpScene::SceneName;

// The environment variable is used only when it is set and not empty; otherwise the path compiled
// into the test applies.
std::string SourceDir() {
    if (const char* dir = std::getenv("QOR_SOURCE_DIR"); dir && *dir) return dir;
    return QOR_TEST_SOURCE_DIR;
}

// A prompt that only answers what the pop-up asks of it.
class ShownPrompt final : public RateApp::IRateAppPopUpController {
public:
    // Hands out a reference to the prompt's own subject, so the prompt must outlive its listeners.
    // No method here emits a value, so no close is ever announced.
    Platform::Rx::IObservable<bool>& OnRatePopUpClosed() override { return closed; }
    void ClosePopUp() override {}
    void DontShowPopUpAgain() override {}
    void TriggerRateApp() override {}
    void ShowPopUp() override {}
    bool CanShowPopUp() const override { return true; }
    bool IsPopUpLoaded() const override { return true; }

private:
    Platform::Rx::Subject<bool> closed;
};

std::shared_ptr<Platform::Sdl::DesktopWindow> Window() {
    // Both drivers must be set before the window starts SDL, so that the test needs neither a
    // display nor a sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::Sdl::WindowOptions options;
    options.visible = false;
    options.renderer = Platform::Sdl::RendererKind::Software;
    options.vsync = false;
    return std::make_shared<Platform::Sdl::DesktopWindow>(options);
}

TEST(RateAppScreenshot, TheRatingPopUpOverTheBattleLooksAsItsGolden) {
    auto window = Window();
    ASSERT_TRUE(window->IsSoftwareRenderer());
    Testing::GameStage stage(window, 6, 2);
    auto asset =
        std::make_shared<RateApp::RateAppPopUpControllerReactiveAsset>("RateAppPopUpController");
    // The asset is reset first and then given the stub, so no earlier value remains when the
    // scene's builder receives it.
    asset->ResetValue();
    asset->Set(std::make_shared<ShownPrompt>());
    stage.battle.engine.RegisterScene(
        std::string(SceneName),
        RateApp::Presentation::RateAppPopUpScene::Builder(asset, "Falvenor"));
    Platform::Tasks::Forget(stage.battle.engine.LoadAdditive(std::string(SceneName)));
    stage.battle.engine.RunFrames(30);
    ASSERT_TRUE(stage.battle.engine.GetScene(SceneName).IsLoaded());
    const Platform::Render::Image actual = window->RenderToImage(stage.ui.FrameDrawList());
    // The picture is saved before the comparison, so it can be looked at even when the comparison
    // fails.
    if (const char* dir = std::getenv("QOR_SHOTS_DIR"); dir && *dir)
        Platform::Sdl::SavePng(actual,
                               (std::filesystem::path(dir) / "rate-app-pop-up.png").string());
    ExpectMatchesGolden(actual, SourceDir(), "rate-app-pop-up", 8);
}

}  // namespace
}  // namespace Qor::Falvenor::Presentation
