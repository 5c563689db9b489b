/*
 * Keeps keys sorted by time and evaluates a cubic between the two around a given time. The
 * constructors and factories add their keys through AddKey, which refuses non-finite and duplicate
 * times, so times rise strictly. Evaluate relies on this: it settles curves of fewer than two keys
 * first, lets WrapTime bring the time into the key range, then finds the segment by binary search
 * and can divide by its width.
 */
#include "platform/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace Qor::Platform::Animation {

namespace {

// A NaN time would break the sorted order, and an infinite one would leave a segment without a
// usable width.
void CheckTime(const Keyframe& key) {
    if (!std::isfinite(key.time))
        throw ArgumentException("Key time must be a finite number.", "key");
}

// Maps `offset` (time past the start of a span of length `span`) back into [0, span].
double WrapOffset(double offset, double span, WrapMode mode) {
    // Needs a span above 0. Evaluate ensures it by wrapping only with two or more keys, whose
    // times differ.
    if (mode == WrapMode::Loop) {
        double wrapped = std::fmod(offset, span);
        // fmod keeps the sign of the offset: with span 2, offset -0.5 stays -0.5 and becomes 1.5
        // here.
        if (wrapped < 0.0) wrapped += span;
        return wrapped;
    }
    // Ping-pong: a period is one run forwards and one backwards.
    double wrapped = std::fmod(offset, 2.0 * span);
    // With span 2, offset -0.5 becomes 3.5 and folds to 0.5, the mirror image of running past the
    // start.
    if (wrapped < 0.0) wrapped += 2.0 * span;
    return wrapped > span ? 2.0 * span - wrapped : wrapped;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> initial) {
    keys.reserve(initial.size());
    // Going through AddKey sorts the keys, and a duplicate time makes the constructor throw.
    for (const auto& key : initial) AddKey(key);
}

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> initial)
    : AnimationCurve(std::vector<Keyframe>(initial)) {}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
    // Equal times would divide by zero in the slope and be refused as duplicate keys.
    if (timeStart == timeEnd) return AnimationCurve{Keyframe{timeEnd, valueEnd, 0.0f, 0.0f}};
    // Points given in reverse work too: from (2, 10) to (0, 0) the slope is -10 / -2 = 5, and
    // AddKey puts the keys in order.
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve{Keyframe{timeStart, valueStart, slope, slope},
                          Keyframe{timeEnd, valueEnd, slope, slope}};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{Keyframe{timeEnd, valueEnd, 0.0f, 0.0f}};
    return AnimationCurve{Keyframe{timeStart, valueStart, 0.0f, 0.0f},
                          Keyframe{timeEnd, valueEnd, 0.0f, 0.0f}};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return Linear(timeStart, value, timeEnd, value);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    CheckTime(key);
    const auto at = std::lower_bound(keys.begin(), keys.end(), key.time,
                                     [](const Keyframe& k, float t) { return k.time < t; });
    // The search gives the first key not earlier than the new one, so this is the only key that
    // can share its time.
    if (at != keys.end() && at->time == key.time)
        throw ArgumentException(Format("A key already exists at time {0}.", key.time), "key");
    // Taken before the insert, which may move the storage and invalidate the iterator.
    const auto index = at - keys.begin();
    keys.insert(at, key);
    return static_cast<int>(index);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= KeyCount()) throw ArgumentOutOfRangeException("index");
    keys.erase(keys.begin() + index);
}

// Needs at least one key. Times past the end are also measured from the first key: with keys from
// 1 to 3 in Loop mode, 3.5 has offset 2.5, wraps to 0.5 and gives 1.5.
double AnimationCurve::WrapTime(double time) const {
    const double start = keys.front().time;
    const double end = keys.back().time;
    if (time < start) {
        if (preWrapMode == WrapMode::Clamp) return start;
        return start + WrapOffset(time - start, end - start, preWrapMode);
    }
    if (time > end) {
        if (postWrapMode == WrapMode::Clamp) return end;
        return start + WrapOffset(time - start, end - start, postWrapMode);
    }
    return time;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (keys.size() == 1) return keys.front().value;
    if (std::isnan(time)) return keys.front().value;

    const double t = WrapTime(time);
    // The first key later than t; t lies in [previous key, this key).
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), t,
                         [](double value, const Keyframe& k) { return value < k.time; });
    // No key is later when t is the last key's time, so its value is returned exactly.
    if (next == keys.end()) return keys.back().value;
    if (next == keys.begin()) return keys.front().value;
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;
    if (t == k0.time) return k0.value;
    // A non-finite tangent on either side turns the segment into a step that holds the earlier
    // key's value until the next key.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

    const double span = static_cast<double>(k1.time) - k0.time;
    // The share of the segment already passed, between 0 and 1. Tangents are slopes per unit of
    // time, so they are multiplied by span below to suit it.
    const double s = (t - k0.time) / span;
    const double s2 = s * s;
    const double s3 = s2 * s;
    const double h00 = 2.0 * s3 - 3.0 * s2 + 1.0;
    const double h10 = s3 - 2.0 * s2 + s;
    const double h01 = -2.0 * s3 + 3.0 * s2;
    const double h11 = s3 - s2;
    // With flat tangents from (0, 0) to (2, 10), t = 0.5 gives s = 0.25 and h01 = 0.15625, so the
    // value is 1.5625.
    const double value =
        h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
    return static_cast<float>(value);
}

}  // namespace Qor::Platform::Animation
