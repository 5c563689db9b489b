/*
 * Pumps the window once per call, gives the UI the new state first, then passes size, focus and
 * quit changes on to the engine side.
 */
#include "apps/falvenor/WindowInputSource.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/world/WorldServices.h"

namespace Qor::Falvenor::App {

void WindowInputSource::Pump() {
    const Platform::Input::InputState& state = window.PumpEvents();
    ui.GetInput().SetState(state);

    if (state.screenSize != worldScreen && state.screenSize.x >= 1.0f &&
        state.screenSize.y >= 1.0f) {
        if (auto* world = Platform::World::WorldServices::TryOf(engine)) {
            world->SetScreenSize({static_cast<int>(std::lround(state.screenSize.x)),
                                  static_cast<int>(std::lround(state.screenSize.y))});
            // Remembered only after a world took it, so a size that arrives before the world
            // exists is offered again at each pump.
            worldScreen = state.screenSize;
        }
    }
    if (state.focusChanged) engine.SetFocus(state.hasFocus);
    if (state.quitRequested && !engine.IsQuitRequested()) engine.Quit();
}

}  // namespace Qor::Falvenor::App
