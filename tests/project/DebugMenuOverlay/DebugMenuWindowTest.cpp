// Draws the debug menu in the developer overlay of a hidden desktop window and keeps the picture
// as debug-menu.png in $QOR_SCREENSHOT_DIR when that is set (there is no golden: the ImGui font
// and layout are the library's).
#include <gtest/gtest.h>

#if QOR_DEBUG_MENU
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/Inventory/Inventory.h"
#include "common/TimeProvider/FakeTimeProvider.h"
#include "platform/engine/Engine.h"
#include "platform/kits/Cloud/LocalCloud.h"
#include "platform/render/DrawList.h"
#include "platform/render/Image.h"
#include "platform/sdl/DesktopWindow.h"
#include "platform/sdl/Png.h"
#include "platform/tasks/Forget.h"
#include "project/DebugMenuOverlay/DebugMenuWindow.h"
#include "tests/platform/services/TempFolder.h"

namespace Qor::Falvenor::DebugControls {
namespace {

// Draws the same panel before and after its scene is loaded and expects two different pictures, so
// the scene alone decides whether the menu is shown.
TEST(DebugMenuWindow, ShowsTheMenuOnceItsSceneIsLoaded) {
    // Both variables must be set before the window is made, since SDL reads them when it starts
    // its video and audio.
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // no display, no sound card
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::Sdl::WindowOptions options;
    options.width = 540;
    options.height = 960;
    options.visible = false;
    options.renderer = Platform::Sdl::RendererKind::Software;
    Platform::Sdl::DesktopWindow window(options);

    Platform::Engine::Engine engine;
    // The scene has to be registered before LoadAdditive can find it by name further down.
    RegisterDebugMenuScene(engine);
    auto time = std::make_shared<TimeProviders::FakeTimeProvider>();
    time->SetFakeNow(Platform::DateTimeOffset::Parse("2026-12-28T09:30:00+01:00"));
    auto inventory = std::make_shared<Items::Inventory>();
    inventory->Add("soft-currency", BigDouble(12500));
    inventory->Add("hard-currency", BigDouble(40));
    Platform::Services::Testing::TempFolder data;
    DebugMenuSystemSettings settings;
    settings.dataFolder = data.Path();
    settings.quit = [] {};
    settings.cloud = std::make_shared<Platform::Kits::Cloud::LocalCloud>(
        data.Path() / "cloud.db", engine.Loop().Dispatcher());
    auto menu = std::make_shared<DebugMenu>();
    menu->engine = engine.Handle();
    menu->time = std::make_shared<DebugMenuTime>(time, engine.Handle(), [] {});
    menu->inventory = std::make_shared<DebugMenuInventory>(inventory);
    menu->system = std::make_shared<DebugMenuSystem>(settings);

    // The callback holds a shared pointer, so the menu lives as long as the overlay keeps the
    // callback.
    AddDebugMenuPanel(window.Overlay(), [menu] { return menu; });
    window.Overlay().SetVisible(true);
    Platform::Render::DrawList list;
    // This first picture is thrown away, as is the one after opening, so both compared pictures
    // come from a layout that has settled.
    window.RenderToImage(list, true);
    const Platform::Render::Image closed = window.RenderToImage(list, true);
    EXPECT_FALSE(menu->IsOpen());

    Platform::Tasks::Forget(engine.LoadAdditive("s_DebugMenu"));
    // Loading is not awaited; these frames give it time to finish. The check that follows is an
    // ASSERT because the rest makes sense only with an open menu.
    for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60.0f);
    ASSERT_TRUE(menu->IsOpen());
    window.RenderToImage(list, true);  // ImGui sizes the grown window on its first frame
    const Platform::Render::Image open = window.RenderToImage(list, true);
    EXPECT_TRUE(menu->enabled);
    // The field is filled when the menu is enabled, so "1", the engine's untouched scale, shows
    // that this step ran.
    EXPECT_EQ(menu->time->debugTimeScaleInput, "1");
    EXPECT_TRUE(menu->system->HasCloud());
    EXPECT_FALSE(Platform::Render::CompareImages(closed, open, 0).Within());

    // An empty value counts as unset, so no folder is created and no picture is written.
    if (const char* dir = std::getenv("QOR_SCREENSHOT_DIR"); dir != nullptr && *dir != '\0') {
        std::filesystem::create_directories(dir);
        Platform::Sdl::SavePng(open, (std::filesystem::path(dir) / "debug-menu.png").string());
    }
}

}  // namespace
}  // namespace Qor::Falvenor::DebugControls
#endif
