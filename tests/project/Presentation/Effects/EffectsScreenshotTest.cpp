/*
 * Composes one picture of a kill, its loot in flight and a celebration banner, and saves it as a
 * PNG. The test adds a scene of its own to the stage's engine, so banner and battle advance with
 * the same frames and land in the same draw list. It queues the banner text first, then runs until
 * a new drop is reported and a few frames more, so that both effects are visible at once. The
 * checks cover the drop, the banner's text and colour and the saved file, not the pixels.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/ScreenEffects/CelebrationTextController.h"
#include "common/ScreenEffects/Presentation/CelebrationTextPresenter.h"
#include "common/UI/TextView.h"
#include "platform/core/Color.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/sdl/DesktopWindow.h"
#include "platform/sdl/Png.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "tests/project/Presentation/GameStage.h"

namespace Qor::Falvenor::Presentation {
namespace {

using Platform::Color;
using Platform::Engine::Node;
using Platform::UI::RectTransform;

// Builds a centred line of text across the parent. The anchors stretch it over the full width, so
// the size delta of -20 means 20 narrower than the parent: 420 in the 440 wide banner. The height
// does not stretch and is 1.4 times the font size, 47.6 for size 34. The label is returned for
// reading, while the TextView on the same node is what the presenter gets.
Platform::UI::Label& BannerText(Node& parent, const char* name, float y, float size) {
    Node& node = parent.CreateChild(name);
    RectTransform& rect = RectTransform::Of(node);
    rect.SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    rect.SetAnchoredPosition({0.0f, y});
    rect.SetSizeDelta({-20.0f, size * 1.4f});
    auto& label = node.AddComponent<Platform::UI::Label>();
    label.SetFontSize(size);
    label.SetAlignment(Platform::Render::HorizontalAlignment::Center,
                       Platform::Render::VerticalAlignment::Middle);
    label.SetColor(Color{1, 1, 1, 1});
    node.AddComponent<Qor::UI::TextView>();
    return label;
}

// A kill of the seeded battle with its loot in flight to the counters and a celebration banner
// over the battle, drawn by the software renderer on the dummy video driver; the frame is saved
// for looking at (there is no golden: the banner's scene is the test's own).
TEST(EffectsScreenshot, AKillWithIconsInFlightAndACelebrationBanner) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::Sdl::WindowOptions options;
    options.visible = false;
    options.renderer = Platform::Sdl::RendererKind::Software;
    options.vsync = false;
    auto window = std::make_shared<Platform::Sdl::DesktopWindow>(options);
    Testing::GameStage stage(window, 12, 3);
    stage.EnableEffects();

    auto scene = stage.battle.engine.CreateScene("s_Celebration");
    Node& root = scene.CreateRoot("Celebration");
    // Inactive until the presenter has its texts, images and controller, so it does not become
    // active half wired.
    root.SetActive(false);
    // A high sorting order puts the banner's canvas above the game's own.
    root.AddComponent<Platform::UI::Canvas>().SetSortingOrder(500);
    auto& scaler = root.AddComponent<Platform::UI::CanvasScaler>();
    scaler.SetScaleMode(Platform::UI::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({540.0f, 960.0f});
    Node& banner = root.CreateChild("Banner");
    RectTransform& bannerRect = RectTransform::Of(banner);
    bannerRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    bannerRect.SetAnchoredPosition({0.0f, 170.0f});
    bannerRect.SetSizeDelta({440.0f, 120.0f});
    auto& ribbon = banner.AddComponent<Platform::UI::Image>();
    ribbon.SetCornerRadius(18.0f);
    auto& header = BannerText(banner, "Header", 18.0f, 34.0f);
    auto& content = BannerText(banner, "Content", -28.0f, 20.0f);
    auto& presenter = root.AddComponent<ScreenEffects::Presentation::CelebrationTextPresenter>();
    presenter.SetTexts(header.GetNode().GetComponent<Qor::UI::TextView>(),
                       content.GetNode().GetComponent<Qor::UI::TextView>());
    presenter.SetColorImages({&ribbon}, {});
    auto controller = std::make_shared<ScreenEffects::CelebrationTextController>(nullptr);
    presenter.Model().Set(controller);
    root.SetActive(true);

    int drops = 0;
    // The lambda refers to the local counter, so the counter is declared first and outlives the
    // subscription.
    auto dropped = stage.loot->OnItemDropped().Subscribe([&](const auto&) { ++drops; });
    stage.battle.engine.RunFrames(360);
    // Queued before the wait for a kill, so the banner is already up when the loot bursts out. The
    // first colour is the one the ribbon must show.
    controller->Enqueue("Stage cleared!", "The woods grow quieter", {},
                        Color{0.85f, 0.45f, 0.1f, 0.95f}, Color{1, 1, 1, 1});
    // Drops from the first 360 frames do not count; the wait ends only at one that comes after
    // this point.
    const int before = drops;
    stage.battle.engine.RunUntil([&] { return drops > before; }, 1.0f / 60.0f, 600);
    // Fourteen frames are a little under a quarter of a second, short enough to catch the icons
    // still in flight.
    stage.battle.engine.RunFrames(14);  // the loot bursts out and turns for its counter

    EXPECT_GT(drops, before);
    EXPECT_EQ(header.Text(), "Stage cleared!");
    EXPECT_EQ(ribbon.GetColor(), (Color{0.85f, 0.45f, 0.1f, 0.95f}));
    const auto frame = window->RenderToImage(stage.ui.FrameDrawList());
    // The fixed name means that a new run replaces the picture of the last one.
    const auto path = std::filesystem::temp_directory_path() / "qor-effects-kill.png";
    Platform::Sdl::SavePng(frame, path.string());
    EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace Qor::Falvenor::Presentation
