#pragma once
#include <memory>

#include "common/Haptics/IHapticsEnabledController.h"
#include "common/Initalizables/IInitializable.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::Platform::Audio {
class IHapticPlayer;
}
namespace Qor::Platform::Services {
class Preferences;
}

namespace Qor::Haptics {

// The vibration setting, read once at construction from the preference "HapticsEnabled"
// (32-bit integer, default 1; any value but 0 is on). Initialize sets the haptic player's global
// switch to it. SetEnabled stores 1 or 0 (and saves the preferences; a failed save is logged),
// sets the switch, then publishes the value, in that order. `preferences` may be null: the
// setting starts on and is not stored. Main thread only.
class HapticsEnabledController final : public IHapticsEnabledController, public IInitializable {
public:
    static constexpr const char* PreferenceKey = "HapticsEnabled";

    // ArgumentNullException "hapticPlayer" for an empty player.
    HapticsEnabledController(std::shared_ptr<Platform::Services::Preferences> preferences,
                             std::shared_ptr<Platform::Audio::IHapticPlayer> hapticPlayer);

    Platform::Rx::IReadOnlyReactiveProperty<bool>& HapticsEnabled() const override {
        return hapticsEnabled;
    }
    void SetEnabled(bool isEnabled) override;
    void Initialize() override;

private:
    std::shared_ptr<Platform::Services::Preferences> preferences;
    std::shared_ptr<Platform::Audio::IHapticPlayer> hapticPlayer;
    mutable Platform::Rx::ReactiveProperty<bool> hapticsEnabled;
};

}  // namespace Qor::Haptics
