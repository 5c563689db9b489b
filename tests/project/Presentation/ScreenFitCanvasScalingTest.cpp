/*
 * Checks that the game's canvases choose between matching the width and matching the height as the
 * window changes shape. Each case starts at the reference size, resizes to the case's screen, lets
 * one frame run and reads every collected scaler, then goes back to show that the choice is not
 * sticky. The screen size is held in two places, the UI input and the world services, and the
 * tests change both together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UISystem.h"
#include "platform/world/WorldServices.h"
#include "project/Domain/Constants/SceneIds.h"
#include "tests/project/Presentation/GameStage.h"

namespace Qor::Falvenor::Presentation {
namespace {

struct Screen {
    const char* name;
    int width;
    int height;
    float match;  // what every game canvas matches on that screen
};

// GoogleTest finds this function by argument lookup and uses it to print a case by its name
// instead of its raw bytes.
void PrintTo(const Screen& s, std::ostream* out) { *out << s.name; }

// The canvas scalers of the loaded scenes' roots.
std::vector<Platform::UI::CanvasScaler*> Scalers(Platform::Engine::Engine& engine) {
    std::vector<Platform::UI::CanvasScaler*> scalers;
    // Only components on the root nodes themselves are collected, so a scaler deeper in a scene is
    // not checked.
    for (const std::string_view name : {SceneIds::Pages::Game, SceneIds::TopBar,
                                        SceneIds::ScreenEffectsOverlay, SceneIds::TooltipOverlay})
        for (Platform::Engine::Node* root : engine.GetScene(name).RootNodes())
            if (auto* scaler = root->GetComponent<Platform::UI::CanvasScaler>())
                scalers.push_back(scaler);
    return scalers;
}

class ResizedWindow : public ::testing::TestWithParam<Screen> {};

TEST_P(ResizedWindow, TheGameCanvasesMatchTheWidthUpToThePortraitShapeAndTheHeightBeyond) {
    const Screen& s = GetParam();
    Testing::GameStage stage(std::make_shared<Platform::Render::NullRenderBackend>(), 0, 2);
    stage.battle.engine.RunFrames(2);
    // Without this lower bound the loops below would pass on an empty list and prove nothing.
    ASSERT_GE(Scalers(stage.battle.engine).size(), 4u);
    for (auto* scaler : Scalers(stage.battle.engine)) EXPECT_EQ(scaler->MatchWidthOrHeight(), 0.0f);

    // A window resized while the scenes are up.
    stage.ui.GetInput().SetDefaultScreenSize(
        {static_cast<float>(s.width), static_cast<float>(s.height)});
    // Both sizes change before the next frame, so the scalers do not run with one old and one new
    // value.
    stage.services.SetScreenSize({s.width, s.height});
    stage.battle.engine.RunFrames(1);
    for (auto* scaler : Scalers(stage.battle.engine))
        EXPECT_EQ(scaler->MatchWidthOrHeight(), s.match);

    // And back to the reference.
    stage.ui.GetInput().SetDefaultScreenSize({540.0f, 960.0f});
    stage.services.SetScreenSize({540, 960});
    stage.battle.engine.RunFrames(1);
    for (auto* scaler : Scalers(stage.battle.engine)) EXPECT_EQ(scaler->MatchWidthOrHeight(), 0.0f);
}

// The limit is the reference shape, 540 / 960 = 0.5625. A 1080 x 1920 screen has the same ratio
// and still matches the width, while 1080 x 1800 gives 0.6 and already matches the height. The
// value jumps from 0 to 1 with nothing in between. The names become part of the test names, so
// they must be unique and use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Screens, ResizedWindow,
                         ::testing::Values(Screen{"Reference", 540, 960, 0.0f},
                                           Screen{"TallPhone", 1080, 2400, 0.0f},
                                           Screen{"NineBySixteen", 1080, 1920, 0.0f},
                                           Screen{"ShorterThanPortrait", 1080, 1800, 1.0f},
                                           Screen{"Square", 800, 800, 1.0f},
                                           Screen{"Landscape", 1280, 720, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Qor::Falvenor::Presentation
