#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationCurve.h"
#include "platform/animation/AnimationEvent.h"
#include "platform/animation/WrapMode.h"

namespace Qor::Platform::Animation {

// A clip: float curves for named properties ("localScale.x", "alpha", ... — the names mean
// whatever the code that applies the clip says) and events at times.
//
// Curves keep the order in which their properties were first set; setting a property again
// replaces its curve in place. Events are kept in time order; events at the same time keep the
// order they were added in.
//
// Length: the latest time of any curve key or event, and never below 0; an empty clip has length
// 0. The wrap mode says what a time past the length means (Clamp: the clip's end; Loop; PingPong)
// for sampling and for playing. Times before 0 sample as 0.
class AnimationClip {
public:
    struct PropertyCurve {
        std::string property;
        AnimationCurve curve;
    };
    struct PropertyValue {
        std::string property;
        float value = 0.0f;
        friend bool operator==(const PropertyValue&, const PropertyValue&) = default;
    };
    // Receives each property's value of a sample, in curve order.
    using PropertySink = std::function<void(const std::string& property, float value)>;

    explicit AnimationClip(std::string name = {}) : name(std::move(name)) {}

    const std::string& Name() const { return name; }

    void SetCurve(std::string property, AnimationCurve curve);
    // False when the property has no curve.
    bool RemoveCurve(std::string_view property);
    // The property's curve, or null when it has none. Valid until the clip's curves change.
    const AnimationCurve* FindCurve(std::string_view property) const;
    const std::vector<PropertyCurve>& Curves() const { return curves; }

    // An event whose time is not finite is an ArgumentException "Event time must be a finite
    // number." (parameter "animationEvent").
    void AddEvent(AnimationEvent animationEvent);
    void ClearEvents() { events.clear(); }
    const std::vector<AnimationEvent>& Events() const { return events; }

    float Length() const;

    WrapMode GetWrapMode() const { return wrapMode; }
    void SetWrapMode(WrapMode mode) { wrapMode = mode; }

    // The clip-local time that `time` (since the clip began) maps to under the wrap mode, in
    // [0, Length()].
    double LocalTime(double time) const;

    // Every property's value at `time` (wrapped), in curve order.
    void Sample(float time, const PropertySink& sink) const;
    std::vector<PropertyValue> Sample(float time) const;

private:
    std::string name;
    std::vector<PropertyCurve> curves;
    std::vector<AnimationEvent> events;
    WrapMode wrapMode = WrapMode::Clamp;
};

}  // namespace Qor::Platform::Animation
