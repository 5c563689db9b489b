#pragma once

namespace Qor::Platform::Audio {

// What happened to a source, as told to the audio backend.
enum class AudioSourceChange {
    Played,  // started from its current time (0 after Play)
    Paused,
    Resumed,
    Stopped,   // stopped by a call (or by a new clip); its time is back at 0
    Ended,     // reached the end of a clip that does not loop; its time is back at 0
    Settings,  // clip, volume, pitch, loop flag, output group, position or time changed
};

}  // namespace Qor::Platform::Audio
