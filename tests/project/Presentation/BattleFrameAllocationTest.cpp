#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/sdl/DesktopWindow.h"
#include "tests/project/Presentation/GameStage.h"
#include "tests/support/AllocationCounter.h"

namespace Qor::Falvenor::Presentation {
namespace {

std::shared_ptr<Platform::Sdl::DesktopWindow> HiddenSoftwareWindow() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::Sdl::WindowOptions options;
    options.visible = false;
    options.renderer = Platform::Sdl::RendererKind::Software;
    options.vsync = false;
    return std::make_shared<Platform::Sdl::DesktopWindow>(options);
}

// A warmed-up battle of 200 units with its effects on, drawn again by the software renderer: the
// draw list's storage, the masks, the shaped texts and the rendered runs are all kept, so drawing
// the frame allocates nothing.
TEST(BattleFrameAllocations, DrawingAWarmedUpBattleFrameAgainAllocatesNothing) {
    auto window = HiddenSoftwareWindow();
    ASSERT_TRUE(window->IsSoftwareRenderer());
    Testing::GameStage stage(window, 199, 5);
    stage.EnableEffects();
    stage.battle.engine.RunFrames(120);
    const Platform::Render::DrawList& frame = stage.ui.FrameDrawList();
    window->Render(frame);
    const std::size_t before = Qor::Testing::AllocationCount();
    window->Render(frame);
    EXPECT_EQ(Qor::Testing::AllocationCount() - before, 0u);
}

// The whole frame (the battle, the presenters, recording and drawing). What it still allocates
// is the battle's own: enemies that fall are taken back and others made with their stats and
// subscriptions, the hit flashes' and the rising numbers' tweens, the UI pass's lists of scenes
// and roots. Drawing and recording add nothing, so the frame stays well under this bound (some
// 400 a frame, down from some 1300).
TEST(BattleFrameAllocations, AWarmedUpBattleFrameAllocatesLittle) {
    auto window = HiddenSoftwareWindow();
    Testing::GameStage stage(window, 199, 5);
    stage.EnableEffects();
    stage.battle.engine.RunFrames(120);
    constexpr int Frames = 30;
    const std::size_t before = Qor::Testing::AllocationCount();
    stage.battle.engine.RunFrames(Frames);
    EXPECT_LT((Qor::Testing::AllocationCount() - before) / Frames, 600u);
}

}  // namespace
}  // namespace Qor::Falvenor::Presentation
