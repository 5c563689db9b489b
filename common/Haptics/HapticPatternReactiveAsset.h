#pragma once
#include <memory>
#include <string>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/audio/HapticPreset.h"
#include "platform/audio/IHapticPlayer.h"

namespace Qor::Haptics {

// A preset vibration pattern, chosen in the data, that scene data plays (a button, an animation
// event). Play goes through the haptic player the asset was given; the player's global switch
// decides whether anything is felt. Without a player, or before the asset is loaded, Play does
// nothing.
class HapticPatternReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<Platform::Audio::HapticPreset> {
public:
    HapticPatternReactiveAsset(std::string id, Platform::Audio::HapticPreset preset)
        : ReactiveAsset(std::move(id), preset) {}

    void SetPlayer(std::shared_ptr<Platform::Audio::IHapticPlayer> value) {
        player = std::move(value);
    }
    void Play() const {
        if (player && HasValue()) player->Play(Value());
    }

private:
    std::shared_ptr<Platform::Audio::IHapticPlayer> player;
};

}  // namespace Qor::Haptics
