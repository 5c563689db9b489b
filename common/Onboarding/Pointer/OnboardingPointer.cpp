/*
 * Fills a pooled pointer record in one call, building the final text first and then overwriting
 * all its fields, so nothing of the record's previous use remains.
 */
#include "common/Onboarding/Pointer/OnboardingPointer.h"

#include <utility>

#include "platform/core/Format.h"

namespace Qor::Onboarding {

void OnboardingPointer::Set(SceneAnchor anchor, float angle, Platform::Vector2 offset,
                            const std::string& format, bool blockInput,
                            const std::vector<std::string>& textArguments) {
    std::string formatted = format;
    if (!textArguments.empty()) {
        std::vector<Platform::FormatArg> args;
        args.reserve(textArguments.size());
        for (const auto& argument : textArguments)
            args.push_back(Platform::MakeFormatArg(argument));
        // The pattern is parsed only when there are arguments, so "{0}" alone stays literal. The
        // result goes to a local because this call can throw.
        formatted = Platform::FormatWith(Platform::Culture::Current(), format, args);
    }
    sceneAnchor = std::move(anchor);
    angleFromAnchor = angle;
    offsetFromAnchor = offset;
    text = std::move(formatted);
    blockOtherInput = blockInput;
}

}  // namespace Qor::Onboarding
