/*
 * Advances one clip's time and reports values and events through two callbacks. Step stores the
 * new time, samples, then splits the covered stretch into passes of the clip's length and hands
 * each to FireForward or FireBackward. Since callbacks may call Play or Stop in the middle of a
 * step, both raise a generation counter; Step and the firing methods compare it after calling out
 * and give up when it has changed.
 */
#include "platform/animation/AnimationClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Exceptions.h"

namespace Qor::Platform::Animation {

namespace {
constexpr double EndEpsilon = 1e-6;
}

AnimationClipPlayer::AnimationClipPlayer(AnimationClip::PropertySink sink, EventHandler events)
    : propertySink(std::move(sink)), eventHandler(std::move(events)) {}

void AnimationClipPlayer::Play(std::shared_ptr<const AnimationClip> next) {
    if (!next) throw ArgumentNullException("clip");
    clip = std::move(next);
    time = 0.0;
    playing = true;
    // The playback state is complete before the sink runs below, so a sink that calls Stop acts on
    // the new playback.
    firstStep = true;
    ++generation;
    if (propertySink) clip->Sample(0.0f, propertySink);
}

void AnimationClipPlayer::Stop() {
    playing = false;
    ++generation;
}

void AnimationClipPlayer::Seek(double at) {
    // Checked before the playing test, so a bad time throws even when stopped.
    if (!std::isfinite(at) || at < 0.0) throw ArgumentOutOfRangeException("time");
    if (!playing) return;
    time = at;
    // Without this, a Seek to 0 straight after Play would let the next step fire the events at 0.
    firstStep = false;
    if (propertySink) clip->Sample(static_cast<float>(at), propertySink);
}

void AnimationClipPlayer::SampleAt(const AnimationClip& target, float at) const {
    if (propertySink) target.Sample(at, propertySink);
}

void AnimationClipPlayer::SetSpeed(float value) {
    // Zero is allowed: steps then apply the values again without moving the time.
    if (!std::isfinite(value) || value < 0.0f) throw ArgumentOutOfRangeException("speed");
    speed = value;
}

bool AnimationClipPlayer::FireForward(double from, double to, bool includeFrom) {
    const std::uint64_t current = generation;
    // Copy the clip's handle: a handler may replace the playback (and drop the clip) mid-way.
    const auto playingClip = clip;
    for (const auto& event : playingClip->Events()) {
        const double at = event.time;
        if (at > to) break;
        // An event exactly at from was already fired by the step that ended there, unless the
        // caller asks for it.
        if (at < from || (at == from && !includeFrom)) continue;
        if (eventHandler) eventHandler(event);
        if (generation != current) return false;
    }
    return true;
}

bool AnimationClipPlayer::FireBackward(double from, double to, bool includeFrom) {
    const std::uint64_t current = generation;
    const auto playingClip = clip;
    const auto& events = playingClip->Events();
    // Walks the sorted events from the end, so from is the later bound and the first event before
    // to ends the search.
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        const double at = it->time;
        if (at < to) break;
        if (at > from || (at == from && !includeFrom)) continue;
        if (eventHandler) eventHandler(*it);
        if (generation != current) return false;
    }
    return true;
}

void AnimationClipPlayer::Step(float deltaTime) {
    if (!playing) return;
    const double length = clip->Length();
    const double previous = time;
    double next = previous + static_cast<double>(deltaTime) * speed;
    // A clip of length 0 has no passes to divide the time into, so it takes the Clamp path and
    // ends on its first step.
    const WrapMode mode = length > 0.0 ? clip->GetWrapMode() : WrapMode::Clamp;
    const bool includeStart = firstStep;
    // Cleared before any callback: a handler that calls Play sets it again for the new playback,
    // and clearing it later would undo that.
    firstStep = false;
    const std::uint64_t current = generation;

    if (mode == WrapMode::Clamp) {
        const bool ended = next >= length - EndEpsilon;
        if (ended) next = length;
        time = next;
        if (propertySink) clip->Sample(static_cast<float>(next), propertySink);
        if (generation != current) return;
        // When a handler calls Play, returning here keeps the line below from ending the new
        // playback. Handlers of the last events still see IsPlaying as true.
        if (!FireForward(previous, next, includeStart)) return;
        if (ended) playing = false;
        return;
    }

    time = next;
    if (propertySink) clip->Sample(static_cast<float>(next), propertySink);
    if (generation != current) return;

    // With length 2, a step from 1.5 to 4.5 covers passes 0 to 2, with local stretches 1.5 to 2, 0
    // to 2 and 0 to 0.5. A step landing exactly on 2 also opens pass 1 with the empty stretch 0 to
    // 0, which in Loop mode fires the events at 0; the next step starts in pass 1 and does not
    // repeat them.
    const auto firstPass = static_cast<std::int64_t>(std::floor(previous / length));
    const auto lastPass = static_cast<std::int64_t>(std::floor(next / length));
    for (std::int64_t pass = firstPass; pass <= lastPass; ++pass) {
        const double passStart = static_cast<double>(pass) * length;
        const double from = std::max(previous, passStart) - passStart;
        const double to = std::min(next, passStart + length) - passStart;
        const bool enteredAtStart = pass > firstPass;
        if (mode == WrapMode::Loop) {
            if (!FireForward(from, to, includeStart || enteredAtStart)) return;
        } else if (pass % 2 == 0) {
            // A forward pass of ping-pong begins where the backward pass before it fired its
            // last event (time 0); only the very first step includes it.
            if (!FireForward(from, to, includeStart && pass == firstPass)) return;
        } else {
            // Offsets into an odd pass are mirrored: with length 2, offsets 0.5 to 1.5 run from
            // 1.5 down to 0.5. The start is left out because the forward pass already fired the
            // events at the turning point.
            if (!FireBackward(length - from, length - to, false)) return;
        }
    }
}

}  // namespace Qor::Platform::Animation
