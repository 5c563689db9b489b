#pragma once
#include <initializer_list>
#include <vector>

#include "platform/animation/Keyframe.h"
#include "platform/animation/WrapMode.h"

namespace Qor::Platform::Animation {

// A float that varies over time, given by keys with tangents and evaluated as a cubic Hermite
// spline between neighbouring keys.
//
// Keys are kept in time order and no two share a time. Between the first and the last key
// (both included) the spline is evaluated directly: at a key's time the result is exactly that
// key's value. Before the first key the pre-wrap mode applies, after the last key the post-wrap
// mode (both Clamp unless set). An empty curve evaluates to 0 everywhere, a curve of one key to
// that key's value everywhere.
//
// Errors: a key whose time is not finite is an ArgumentException "Key time must be a finite
// number." (parameter "key"); a second key at a time already taken is an ArgumentException
// "A key already exists at time {0}." (parameter "key"). Values and tangents may be anything;
// a NaN value evaluates to NaN. A NaN time evaluates to the first key's value.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd); both tangents are the
    // line's slope. Equal times give a single key at valueEnd.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // An S-shaped ease between the two points: flat (zero tangents) at both ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd,
                                    float valueEnd);
    // The same value from timeStart to timeEnd.
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    const std::vector<Keyframe>& Keys() const { return keys; }
    int KeyCount() const { return static_cast<int>(keys.size()); }
    // Inserts the key at its place in time order and returns its index.
    int AddKey(const Keyframe& key);
    // An ArgumentOutOfRangeException (parameter "index") when there is no such key.
    void RemoveKey(int index);

    WrapMode PreWrapMode() const { return preWrapMode; }
    WrapMode PostWrapMode() const { return postWrapMode; }
    void SetPreWrapMode(WrapMode mode) { preWrapMode = mode; }
    void SetPostWrapMode(WrapMode mode) { postWrapMode = mode; }

    // The time of the first and the last key; 0 for an empty curve.
    float StartTime() const { return keys.empty() ? 0.0f : keys.front().time; }
    float EndTime() const { return keys.empty() ? 0.0f : keys.back().time; }

    float Evaluate(float time) const;

private:
    double WrapTime(double time) const;

    std::vector<Keyframe> keys;
    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;
};

}  // namespace Qor::Platform::Animation
