/*
 * Stores a clip's curves in a list searched by property name and its events in a list sorted by
 * time. Sampling maps the time once through LocalTime, then evaluates the curves in list order.
 * LocalTime depends on Length, which is worked out anew on each call from the keys and events, so
 * edits leave no cached length to refresh.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Exceptions.h"

namespace Qor::Platform::Animation {

void AnimationClip::SetCurve(std::string property, AnimationCurve curve) {
    for (auto& entry : curves) {
        if (entry.property == property) {
            entry.curve = std::move(curve);
            return;
        }
    }
    curves.push_back({std::move(property), std::move(curve)});
}

bool AnimationClip::RemoveCurve(std::string_view property) {
    const auto at = std::find_if(curves.begin(), curves.end(), [&](const PropertyCurve& entry) {
        return entry.property == property;
    });
    if (at == curves.end()) return false;
    curves.erase(at);
    return true;
}

const AnimationCurve* AnimationClip::FindCurve(std::string_view property) const {
    for (const auto& entry : curves)
        if (entry.property == property) return &entry.curve;
    return nullptr;
}

void AnimationClip::AddEvent(AnimationEvent animationEvent) {
    // A NaN time compares false with every other, which would break the order that the search
    // below and Length rely on.
    if (!std::isfinite(animationEvent.time))
        throw ArgumentException("Event time must be a finite number.", "animationEvent");
    // The upper bound lies after equal times: an event at 1.0 added to 0.5, 1.0, 2.0 goes in at
    // index 2, behind the earlier 1.0.
    const auto at = std::upper_bound(
        events.begin(), events.end(), animationEvent.time,
        [](float time, const AnimationEvent& existing) { return time < existing.time; });
    events.insert(at, std::move(animationEvent));
}

float AnimationClip::Length() const {
    float length = 0.0f;
    // Starting from 0 means keys at negative times cannot make the length negative.
    for (const auto& entry : curves)
        if (entry.curve.KeyCount() > 0) length = std::max(length, entry.curve.EndTime());
    if (!events.empty()) length = std::max(length, events.back().time);
    return length;
}

double AnimationClip::LocalTime(double time) const {
    const double length = Length();
    // The negated test also sends NaN to 0. A zero length must return here, since fmod by zero
    // gives NaN.
    if (!(time > 0.0) || length <= 0.0) return 0.0;
    if (time <= length) return time;
    switch (wrapMode) {
        case WrapMode::Clamp:
            return length;
        case WrapMode::Loop:
            return std::fmod(time, length);
        case WrapMode::PingPong: {
            // One period is there and back: with length 2, time 3 leaves 3, which is past the end
            // and folds back to 4 - 3 = 1.
            const double wrapped = std::fmod(time, 2.0 * length);
            return wrapped > length ? 2.0 * length - wrapped : wrapped;
        }
    }
    return length;
}

void AnimationClip::Sample(float time, const PropertySink& sink) const {
    // The clip's wrap mode is applied first; a curve whose last key lies before the local time
    // then follows its own post-wrap mode.
    const auto local = static_cast<float>(LocalTime(time));
    for (const auto& entry : curves) sink(entry.property, entry.curve.Evaluate(local));
}

std::vector<AnimationClip::PropertyValue> AnimationClip::Sample(float time) const {
    std::vector<PropertyValue> values;
    values.reserve(curves.size());
    Sample(time, [&](const std::string& property, float value) {
        values.push_back({property, value});
    });
    return values;
}

}  // namespace Qor::Platform::Animation
