/*
 * Turns each backend notification into one formatted text line, appended to a single list in call
 * order. The first word tells the kind of event, and PlaybackLines relies on it to filter.
 */
#include "platform/audio/RecordingAudioBackend.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Format.h"

namespace Qor::Platform::Audio {

namespace {
const char* ChangeName(AudioSourceChange change) {
    switch (change) {
        case AudioSourceChange::Played:
            return "played";
        case AudioSourceChange::Paused:
            return "paused";
        case AudioSourceChange::Resumed:
            return "resumed";
        case AudioSourceChange::Stopped:
            return "stopped";
        case AudioSourceChange::Ended:
            return "ended";
        case AudioSourceChange::Settings:
            return "settings";
    }
    return "?";
}
}  // namespace

void RecordingAudioBackend::OnSourceChanged(const AudioSource& source, AudioSourceChange change) {
    // A source without a clip gets "-", so the line keeps its three fields.
    const std::string clip = source.Clip() ? source.Clip()->Name() : std::string("-");
    lines.push_back(Format("{0} {1} {2}", ChangeName(change), source.Id(), clip));
}

void RecordingAudioBackend::OnSourceDestroyed(std::uint64_t sourceId) {
    lines.push_back(Format("destroyed {0}", sourceId));
}

void RecordingAudioBackend::OnMixerChanged(const AudioMixer&, const AudioMixerGroup& group) {
    lines.push_back(Format("mixer {0} {1:0.####}", group.Name(), group.GainDecibels()));
}

std::vector<std::string> RecordingAudioBackend::PlaybackLines() const {
    std::vector<std::string> result;
    // A prefix test: searching back from position 0 can match only at the start, so "settings "
    // later in a line, say in a clip's name, does not drop it.
    for (const auto& line : lines)
        if (line.rfind("settings ", 0) != 0) result.push_back(line);
    return result;
}

}  // namespace Qor::Platform::Audio
