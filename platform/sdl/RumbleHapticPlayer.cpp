/*
 * Opens the first attached controller that reports rumble and plays haptic presets on it through a
 * table of motor strengths and lengths. Play passes a preset to the recorder first, whose enabled
 * switch also decides whether the motors run, so a player without a controller still works.
 */
#include "platform/sdl/RumbleHapticPlayer.h"

#include <SDL.h>

#include <string>

#include "platform/core/Log.h"

namespace Qor::Platform::Sdl {

std::shared_ptr<RumbleHapticPlayer> RumbleHapticPlayer::Open() {
    auto player = std::shared_ptr<RumbleHapticPlayer>(new RumbleHapticPlayer());
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Information(std::string("No game controllers for rumble: ") + SDL_GetError());
        return player;
    }
    // Set only after the subsystem started, so the destructor stops only what Open started.
    player->subsystem = true;
    for (int i = 0; i < SDL_NumJoysticks() && !player->controller; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* candidate = SDL_GameControllerOpen(i);
        if (!candidate) continue;
        if (SDL_GameControllerHasRumble(candidate) == SDL_TRUE) {
            player->controller = candidate;
            Log::Information(std::string("Haptics rumble on ") + SDL_GameControllerName(candidate));
        } else {
            // A controller that cannot rumble is closed at once; the loop ends as soon as one is
            // kept.
            SDL_GameControllerClose(candidate);
        }
    }
    return player;
}

RumbleHapticPlayer::~RumbleHapticPlayer() {
    // The controller is closed while its subsystem still runs.
    if (controller) SDL_GameControllerClose(controller);
    if (subsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Strengths run from 0 to 0xFFFF: Selection's low motor at 0x1000 gets about 6 percent of full
// strength. A preset outside the list gives zeros, which is no rumble.
RumbleHapticPlayer::Rumble RumbleHapticPlayer::RumbleOf(Audio::HapticPreset preset) {
    using Audio::HapticPreset;
    switch (preset) {
        case HapticPreset::Selection:
            return {0x1000, 0x3000, 30};
        case HapticPreset::Success:
            return {0x4000, 0x8000, 120};
        case HapticPreset::Warning:
            return {0x6000, 0x6000, 160};
        case HapticPreset::Failure:
            return {0x9000, 0x4000, 220};
        case HapticPreset::LightImpact:
            return {0x2000, 0x5000, 40};
        case HapticPreset::MediumImpact:
            return {0x5000, 0x7000, 60};
        case HapticPreset::HeavyImpact:
            return {0xA000, 0x8000, 90};
        case HapticPreset::RigidImpact:
            return {0x3000, 0xC000, 35};
        case HapticPreset::SoftImpact:
            return {0x6000, 0x2000, 80};
    }
    return {};
}

void RumbleHapticPlayer::Play(Audio::HapticPreset preset) {
    recorder.Play(preset);
    if (!recorder.IsEnabled() || !controller) return;
    const Rumble rumble = RumbleOf(preset);
    SDL_GameControllerRumble(controller, rumble.low, rumble.high, rumble.milliseconds);
}

}  // namespace Qor::Platform::Sdl
