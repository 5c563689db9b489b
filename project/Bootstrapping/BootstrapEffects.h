#pragma once
#include <cstdint>

#include "project/Bootstrapping/EffectsSettings.h"

namespace Qor::Bootstrapping {
class BootstrappingContainer;
}
namespace Qor::Platform::Services {
class DataFolder;
}

namespace Qor::Falvenor::Bootstrapping {

// The install steps of the game's effects.
class BootstrapEffects {
public:
    // The player size of the audio player pool.
    static constexpr int AudioPlayerPoolSize = 20;
    static constexpr const char* PreferencesFileName = "preferences.json";
    // The seed of the sounds' own random source (variants, volumes and pitches).
    static constexpr std::uint64_t SoundRandomSeed = 0x5f3dU;

    // "tooltips", "haptics", "audio player pool", "audio controller", "sound effects" and
    // "screen effects", in this order: binds the preferences of "preferences.json" (when
    // `settings` keeps them) under their own type, for everyone who keeps settings there, the
    // ITooltipController, the
    // IHapticsEnabledController (over the preferences and the haptic player), the
    // AudioPlayerFactory of AudioPlayerPoolSize players, the IAudioController over the audio
    // model and the container's CompositeTickable (which also steps the audio model each tick),
    // one ISoundFX for every registered SoundFXReactiveAsset and one new ScreenEffect for every
    // registered ScreenEffectReactiveAsset, each under its asset's id. Needs the bound
    // IFrameSource; the sounds draw from a random source of their own, never the battle's. Missing
    // parts of `settings` are filled with the headless defaults.
    static void InstallEffects(Qor::Bootstrapping::BootstrappingContainer& container,
                               EffectsSettings& settings,
                               const Platform::Services::DataFolder& dataFolder);
    // "flying icons": the IFlyingIconsController over the bound item presentation provider.
    static void InstallFlyingIcons(Qor::Bootstrapping::BootstrappingContainer& container);
};

}  // namespace Qor::Falvenor::Bootstrapping
