#pragma once
#include <memory>
#include <vector>

#include "common/Audio/SoundFXReactiveAsset.h"

namespace Qor::Platform::Audio {
class AudioClip;
}

namespace Qor::Falvenor::Presentation {

// The game's sound effects, each a holder asset (the start-up binds a sound effect under each
// id) over clips generated here: short tones and noise bursts, and a music loop of a few bars.
// The sounds send to no mixer group; the holders of the default mixer's groups are given by
// Route, which the window calls with its mixer before the start-up runs.
struct GameSounds {
    static constexpr const char* HitId = "sfx-hit";
    static constexpr const char* KillId = "sfx-kill";
    static constexpr const char* CoinId = "sfx-coin";
    static constexpr const char* ChestId = "sfx-chest";
    static constexpr const char* LevelUpId = "sfx-level-up";
    static constexpr const char* ButtonId = "sfx-button";
    static constexpr const char* MusicId = "music-loop";

    std::shared_ptr<Audio::SoundFXReactiveAsset> hit;
    std::shared_ptr<Audio::SoundFXReactiveAsset> kill;
    std::shared_ptr<Audio::SoundFXReactiveAsset> coin;
    std::shared_ptr<Audio::SoundFXReactiveAsset> chest;
    std::shared_ptr<Audio::SoundFXReactiveAsset> levelUp;
    std::shared_ptr<Audio::SoundFXReactiveAsset> button;
    std::shared_ptr<Audio::SoundFXReactiveAsset> music;

    static std::shared_ptr<GameSounds> Create();
    // Every holder, in the order above.
    std::vector<std::shared_ptr<Audio::SoundFXReactiveAsset>> All() const;
    // Sends the effects to `sfx` and the music to `musicGroup` (either may be null).
    void Route(const std::shared_ptr<const Platform::Audio::AudioMixerGroup>& sfx,
               const std::shared_ptr<const Platform::Audio::AudioMixerGroup>& musicGroup);

    // The generated clips, by name (for tests and the window's overlay).
    static std::shared_ptr<const Platform::Audio::AudioClip> MakeMusicLoop();
};

}  // namespace Qor::Falvenor::Presentation
