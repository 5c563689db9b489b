/*
 * Keeps the stored preference, the haptic player's switch and the observable setting in step; the
 * preference is read once and the in-memory value serves from then on.
 */
#include "common/Haptics/HapticsEnabledController.h"

#include <exception>
#include <string>
#include <utility>

#include "platform/audio/IHapticPlayer.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/services/Preferences.h"

namespace Qor::Haptics {

// hapticsEnabled is computed from this->preferences, so that member must stay declared before it;
// the parameter of the same name has already been moved from.
HapticsEnabledController::HapticsEnabledController(
    std::shared_ptr<Platform::Services::Preferences> preferences,
    std::shared_ptr<Platform::Audio::IHapticPlayer> hapticPlayer)
    : preferences(std::move(preferences)),
      hapticPlayer(std::move(hapticPlayer)),
      hapticsEnabled(!this->preferences || this->preferences->GetInt(PreferenceKey, 1) != 0) {
    if (!this->hapticPlayer) throw Platform::ArgumentNullException("hapticPlayer");
}

void HapticsEnabledController::Initialize() { hapticPlayer->SetEnabled(hapticsEnabled.Value()); }

void HapticsEnabledController::SetEnabled(bool isEnabled) {
    if (preferences) {
        preferences->SetInt(PreferenceKey, isEnabled ? 1 : 0);
        // A std::exception ends here, so the player and the published value still change when
        // saving fails.
        try {
            preferences->Save();
        } catch (const std::exception& error) {
            Platform::Log::Warning(std::string("The haptics setting could not be saved: ") +
                                   error.what());
        }
    }
    hapticPlayer->SetEnabled(isEnabled);
    hapticsEnabled.Set(isEnabled);
}

}  // namespace Qor::Haptics
