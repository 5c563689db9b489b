/*
 * Gives UI tests an engine they step by hand: Frame hands over one input state and then advances
 * the engine by a sixtieth of a second, and Drawn returns the resulting draw list for inspection.
 */
#pragma once
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/input/InputState.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RecordedFrame.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/ui/UISystem.h"

namespace Qor::RateApp::Presentation::Tests {

// An engine with the UI kit on a 540 x 960 screen (the pop-ups' reference size, so canvas units
// are pixels), tapped at screen points (y downwards).
class PortraitStage {
public:
    static constexpr float Dt = 1.0f / 60.0f;
    static constexpr Platform::Vector2 Screen{540.0f, 960.0f};

    PortraitStage() { ui.GetInput().SetDefaultScreenSize(Screen); }

    void Frame(Platform::Input::InputState state = {}) {
        // A state without a screen size gets the portrait size, so callers need to fill in only
        // the pointer.
        if (state.screenSize == Platform::Vector2{}) state.screenSize = Screen;
        ui.GetInput().SetState(std::move(state));
        engine.Step(Dt);
    }
    // Press and release arrive in the same frame, so a tap takes a single step.
    void Tap(Platform::Vector2 at) {
        Platform::Input::InputState state;
        state.pointerPosition = at;
        state.pointerPressed = true;
        state.pointerReleased = true;
        Frame(state);
    }
    Platform::Render::RecordedFrame Drawn() {
        return Platform::Render::RecordedFrame(ui.FrameDrawList());
    }

    std::shared_ptr<Platform::Tasks::ManualRealTimeClock> clock =
        std::make_shared<Platform::Tasks::ManualRealTimeClock>();
    Platform::Engine::Engine engine{clock};
    std::shared_ptr<Platform::Render::NullRenderBackend> backend =
        std::make_shared<Platform::Render::NullRenderBackend>();
    // Built from the engine and the backend, so it has to stay below both; it is also destroyed
    // before them.
    Platform::UI::UISystem ui{engine, backend};
};

}  // namespace Qor::RateApp::Presentation::Tests
