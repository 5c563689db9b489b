#pragma once
#include <memory>

namespace Qor::Platform::Audio {
class AudioSystem;
class IHapticPlayer;
}  // namespace Qor::Platform::Audio

namespace Qor::Falvenor::Bootstrapping {

// What the start-up plays sounds and vibrations on. A window gives the audio model over its
// mixer device and, where there is one, a controller's rumble; headless runs leave both empty and
// get the silent model and a recording haptic player, which behave the same.
struct EffectsSettings {
    // Whoever gives the audio model steps it (the world services do, once a frame); one that the
    // start-up makes itself is stepped by the container's ticks.
    std::shared_ptr<Platform::Audio::AudioSystem> audio;
    std::shared_ptr<Platform::Audio::IHapticPlayer> haptics;
    // Whether the volume and vibration settings are kept in "preferences.json" of the data
    // folder (off: they start at their defaults every run).
    bool storePreferences = true;
};

}  // namespace Qor::Falvenor::Bootstrapping
