#pragma once
#include "platform/engine/Forward.h"

namespace Qor::Falvenor::Presentation {

struct GamePresentationAssets;

// The game page's settings button: a gear wheel at the top right, under the top bar beside the
// level banner (clear of the special offers' bubbles under it), which opens the settings pop-up
// (the loader holder of "s_SettingsPopUp").
void BuildSettingsButton(Platform::Engine::Node& column, const GamePresentationAssets& assets);

}  // namespace Qor::Falvenor::Presentation
