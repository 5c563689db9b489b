#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/animation/AnimationClip.h"

namespace Qor::Platform::Animation {

// Plays one clip over time: each Step advances the playback, applies the clip's values at the
// new time to the property sink, then hands every event whose time the step crossed to the event
// handler, in the order playback met them.
//
// Timing. Time is counted in double from 0 at Play. A step from time a to time b fires the events
// of a forward run with a < time <= b; the first step after Play also fires events at exactly 0.
// Looping clips run pass after pass: an event fires once per pass that crosses it; at the wrap
// both an event at the clip's end and one at 0 fire (they are different moments of the loop).
// Ping-pong runs backwards on odd passes, firing events with b < time <= a in descending order;
// the turning point's event fires once. A clip in Clamp mode (and any clip of length 0) plays
// once: the step that reaches its length applies the values at the length, fires the remaining
// events and ends the playback (IsPlaying turns false). A time within 1e-6 s of the length counts
// as the length, so a 0.25 s clip stepped at 1/60 s ends on the 15th step despite rounding.
//
// Re-entrancy: the handlers may call Stop or Play; the remaining events of that step are then not
// fired. Neither handler may change the clip being played.
class AnimationClipPlayer {
public:
    using EventHandler = std::function<void(const AnimationEvent&)>;

    explicit AnimationClipPlayer(AnimationClip::PropertySink sink = {}, EventHandler events = {});

    void SetPropertySink(AnimationClip::PropertySink sink) { propertySink = std::move(sink); }
    void SetEventHandler(EventHandler handler) { eventHandler = std::move(handler); }

    // Starts `clip` from time 0 and applies its values at 0 at once; a running playback is
    // replaced without firing its events. A null clip is an ArgumentNullException "clip".
    void Play(std::shared_ptr<const AnimationClip> clip);
    // Stops where it stands; the values applied last stay.
    void Stop();
    // Moves a playing clip to `time` seconds since its start and applies its values there, firing
    // no events; the next Step goes on from there (events at exactly `time` are not fired). Does
    // nothing when stopped. A negative or non-finite time is an ArgumentOutOfRangeException
    // "time".
    void Seek(double time);
    // Applies `clip`'s values at `time` (wrapped by its mode) without playing or firing events.
    void SampleAt(const AnimationClip& clip, float time) const;

    bool IsPlaying() const { return playing; }
    const std::shared_ptr<const AnimationClip>& Clip() const { return clip; }
    // Seconds since Play, unwrapped (a looping clip's time keeps growing).
    double Time() const { return time; }

    // Playback speed, a factor on each step's delta; 1 unless set. Negative or non-finite
    // speeds are an ArgumentOutOfRangeException "speed".
    float Speed() const { return speed; }
    void SetSpeed(float value);

    // Advances a playing clip by deltaTime x Speed seconds; does nothing when stopped.
    void Step(float deltaTime);

private:
    // Fires the events of one pass between local times from and to (from <= to when forward).
    // False when a handler stopped or restarted the playback.
    bool FireForward(double from, double to, bool includeFrom);
    bool FireBackward(double from, double to, bool includeFrom);

    AnimationClip::PropertySink propertySink;
    EventHandler eventHandler;
    std::shared_ptr<const AnimationClip> clip;
    double time = 0.0;
    float speed = 1.0f;
    bool playing = false;
    bool firstStep = false;
    std::uint64_t generation = 0;
};

}  // namespace Qor::Platform::Animation
