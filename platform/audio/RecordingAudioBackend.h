#pragma once
#include <string>
#include <vector>

#include "platform/audio/IAudioBackend.h"

namespace Qor::Platform::Audio {

// A backend that plays nothing and writes down what it was told, one line per call, for tests
// and headless runs:
//   "played 1 coin"  "paused 1 coin"  "resumed 1 coin"  "stopped 1 coin"  "ended 1 coin"
//   "settings 1 coin"  "destroyed 1"  "mixer SFX -6.0206"
// (the source id, then its clip's name or "-" without a clip; the group and its gain in dB).
class RecordingAudioBackend final : public IAudioBackend {
public:
    void OnSourceChanged(const AudioSource& source, AudioSourceChange change) override;
    void OnSourceDestroyed(std::uint64_t sourceId) override;
    void OnMixerChanged(const AudioMixer& mixer, const AudioMixerGroup& group) override;

    const std::vector<std::string>& Lines() const { return lines; }
    // Only the lines that are not "settings" lines.
    std::vector<std::string> PlaybackLines() const;
    void Clear() { lines.clear(); }

private:
    std::vector<std::string> lines;
};

}  // namespace Qor::Platform::Audio
