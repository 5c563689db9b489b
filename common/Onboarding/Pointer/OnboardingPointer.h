#pragma once
#include <string>
#include <vector>

#include "common/Onboarding/SceneAnchor.h"
#include "platform/core/Vector2.h"

namespace Qor::Onboarding {

// An active pointer: an arrow beside its anchor at `AngleFromAnchor` degrees (0 to the right,
// counter-clockwise positive), moved by `OffsetFromAnchor` (canvas units of the pointer's
// parent), with an optional text (empty for none), blocking other input while shown when
// `BlockOtherInput`. Records are pooled: one keeps its values until it is set again.
class OnboardingPointer {
public:
    const SceneAnchor& GetSceneAnchor() const noexcept { return sceneAnchor; }
    float AngleFromAnchor() const noexcept { return angleFromAnchor; }
    Platform::Vector2 OffsetFromAnchor() const noexcept { return offsetFromAnchor; }
    const std::string& Text() const noexcept { return text; }
    bool BlockOtherInput() const noexcept { return blockOtherInput; }

    // With arguments the text is `text` with its numbered placeholders ("{0}", "{1}" ...)
    // replaced by them in order; without, `text` as it is. A malformed pattern with arguments is
    // a FormatException and changes nothing.
    void Set(SceneAnchor anchor, float angle, Platform::Vector2 offset, const std::string& text,
             bool blockInput, const std::vector<std::string>& textArguments = {});

private:
    SceneAnchor sceneAnchor;
    float angleFromAnchor = 0.0f;
    Platform::Vector2 offsetFromAnchor{};
    std::string text;
    bool blockOtherInput = false;
};

}  // namespace Qor::Onboarding
