#pragma once
#include <vector>

#include "platform/audio/IHapticPlayer.h"

namespace Qor::Platform::Audio {

// The haptic player of the desktop and of headless runs: nothing vibrates; it records each
// preset that would have been felt (played while the switch is on) and counts the plays the
// switch silenced.
class RecordingHapticPlayer final : public IHapticPlayer {
public:
    void Play(HapticPreset preset) override;
    bool IsEnabled() const override { return enabled; }
    void SetEnabled(bool value) override { enabled = value; }

    // The presets felt, in play order.
    const std::vector<HapticPreset>& Played() const { return played; }
    int SilencedCount() const { return silenced; }
    void Clear();

private:
    bool enabled = true;
    std::vector<HapticPreset> played;
    int silenced = 0;
};

}  // namespace Qor::Platform::Audio
