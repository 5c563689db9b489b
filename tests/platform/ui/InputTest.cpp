/*
 * Checks the input state that the UI exposes and the tie between a UISystem and its engine. A
 * state passed to Frame() is what GetInput() reports until the next one. The remaining tests look
 * the system up by engine and destroy the two in either order.
 */
#include <gtest/gtest.h>

#include "tests/platform/ui/UITestSupport.h"

namespace Qor::Platform::UI {
namespace {

using Testing::UITest;

class InputTest : public UITest {};

TEST_F(InputTest, ReadsTheFramesState) {
    Platform::Input::InputState state = Pointer({12, 34}, true, true, false);
    state.touches.push_back({5, {12, 34}, Platform::Input::TouchPhase::Began});
    state.backPressed = true;
    state.screenSize = {1080, 1920};
    Frame(state);
    const Input& input = ui.GetInput();
    EXPECT_TRUE(input.PointerPressedThisFrame());
    EXPECT_EQ(input.PointerPosition(), (Vector2{12, 34}));
    EXPECT_EQ(input.TouchCount(), 1);
    EXPECT_TRUE(input.FirstTouchBegan());
    EXPECT_TRUE(input.BackKeyPressed());
    EXPECT_EQ(input.ScreenSize(), (Vector2{1080, 1920}));
    // The touch stays in the list but no longer counts as begun, so the flags must follow the new
    // state and not linger.
    state.touches[0].phase = Platform::Input::TouchPhase::Stationary;
    state.pointerPressed = false;
    state.backPressed = false;
    Frame(state);
    EXPECT_FALSE(input.FirstTouchBegan());
    EXPECT_FALSE(input.PointerPressedThisFrame());
    EXPECT_FALSE(input.BackKeyPressed());
}

// An empty state carries no screen size, so the default of the support code applies.
TEST_F(InputTest, UsesTheDefaultScreenWhileTheStateHasNone) {
    ui.GetInput().SetState({});
    EXPECT_EQ(ui.GetInput().ScreenSize(), Screen);
}

TEST_F(InputTest, TellsWhetherTheUICaughtThePointer) {
    PlaceImage(NewCanvas("Canvas").GetNode(), "Panel", {0, 0, 100, 100});
    Press({50, 50});
    EXPECT_TRUE(ui.GetInput().IsPointerOverUI());
    Press({500, 50});
    EXPECT_FALSE(ui.GetInput().IsPointerOverUI());
}

TEST_F(InputTest, FindsTheUISystemOfItsEngineOnly) {
    EXPECT_EQ(UISystem::For(engine), &ui);
    Engine::Engine other{clock};
    EXPECT_EQ(UISystem::For(other), nullptr);
    // An engine takes one UISystem at a time, so a second one is refused while the first lives.
    EXPECT_THROW(UISystem second(engine), InvalidOperationException);
}

TEST_F(InputTest, OutlivesOrIsOutlivedByItsEngine) {
    auto engineFirst = std::make_unique<Engine::Engine>(clock);
    auto system = std::make_unique<UISystem>(*engineFirst);
    engineFirst->CreateScene("S").CreateRoot("C").AddComponent<Canvas>();
    engineFirst->Step(Dt);
    engineFirst.reset();
    system.reset();  // after its engine: nothing to reach

    Engine::Engine kept{clock};
    auto early = std::make_unique<UISystem>(kept);
    early.reset();
    EXPECT_EQ(UISystem::For(kept), nullptr);
    // Destroying the first system released the engine, so a new one may attach and be found.
    UISystem again(kept);
    kept.Step(Dt);
    EXPECT_EQ(UISystem::For(kept), &again);
}

}  // namespace
}  // namespace Qor::Platform::UI
