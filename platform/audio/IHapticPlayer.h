#pragma once
#include "platform/audio/HapticPreset.h"

namespace Qor::Platform::Audio {

// Plays preset vibration patterns. The global switch decides whether anything is felt: while it
// is off, Play does nothing. The switch starts on. Main thread only.
class IHapticPlayer {
public:
    virtual ~IHapticPlayer() = default;

    virtual void Play(HapticPreset preset) = 0;
    virtual bool IsEnabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
};

}  // namespace Qor::Platform::Audio
