#pragma once
#include <memory>
#include <string>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/Disposable.h"

namespace Qor::Animations {
class LegacyAnimation;
}
namespace Qor::Platform::Services {
class Preferences;
}
namespace Qor::Platform::UI {
class Button;
}

namespace Qor::Onboarding::Presentation {

// A hint animation on a button, played until the player has pressed the button once on this
// device. When enabled: reads the stored integer under preferenceKey (0 when absent), follows the
// button's clicks and plays the animation's default clip unless the stored value is 1. A click
// stores 1 under the key and stops the animation. Disabling ends the click subscription and
// stops the animation. Nothing clears the stored flag.
class PlayAnimationUntilButtonIsClicked final : public Platform::Engine::Component {
public:
    ~PlayAnimationUntilButtonIsClicked() override;

    // Scene data.
    void SetButton(Platform::UI::Button* value);
    void SetAnimation(Animations::LegacyAnimation* value);
    void SetPreferenceKey(std::string key) { preferenceKey = std::move(key); }
    void SetPreferences(std::shared_ptr<Platform::Services::Preferences> value) {
        preferences = std::move(value);
    }
    // The editor's reset: the first button and animation on the object or its descendants.
    void ResetInEditor();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Engine::WeakRef<Platform::UI::Button> button;
    Platform::Engine::WeakRef<Animations::LegacyAnimation> animation;
    std::string preferenceKey;
    std::shared_ptr<Platform::Services::Preferences> preferences;
    Platform::Rx::Disposable clicks;
};

}  // namespace Qor::Onboarding::Presentation
