#pragma once
#include <cstdint>
#include <memory>

#include "platform/audio/IHapticPlayer.h"
#include "platform/audio/RecordingHapticPlayer.h"

struct _SDL_GameController;

namespace Qor::Platform::Sdl {

// The desktop's haptic player: a preset plays as a rumble of the first game controller SDL
// reports that can rumble (its low- and high-frequency motors and a length per preset), and is
// recorded as well, so what would have been felt can be read back (Recorded()). Without such a
// controller it only records. The global switch silences both. Opening looks for a controller
// once; a controller plugged in later is not picked up. Main thread only.
class RumbleHapticPlayer final : public Audio::IHapticPlayer {
public:
    struct Rumble {
        std::uint16_t low = 0;
        std::uint16_t high = 0;
        std::uint32_t milliseconds = 0;
    };

    // Initialises SDL's game-controller subsystem (what fails there leaves a player that only
    // records) and opens the first controller that rumbles.
    static std::shared_ptr<RumbleHapticPlayer> Open();
    ~RumbleHapticPlayer() override;
    RumbleHapticPlayer(const RumbleHapticPlayer&) = delete;
    RumbleHapticPlayer& operator=(const RumbleHapticPlayer&) = delete;

    void Play(Audio::HapticPreset preset) override;
    bool IsEnabled() const override { return recorder.IsEnabled(); }
    void SetEnabled(bool enabled) override { recorder.SetEnabled(enabled); }

    bool HasController() const noexcept { return controller != nullptr; }
    const Audio::RecordingHapticPlayer& Recorded() const noexcept { return recorder; }
    // The motors and length of each preset.
    static Rumble RumbleOf(Audio::HapticPreset preset);

private:
    RumbleHapticPlayer() = default;

    _SDL_GameController* controller = nullptr;
    bool subsystem = false;
    Audio::RecordingHapticPlayer recorder;
};

}  // namespace Qor::Platform::Sdl
