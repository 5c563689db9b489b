/*
 * Fills a tooltip record with its text, offset and anchor; a plain node is first wrapped in an
 * observable and then takes the same path.
 */
#include "common/Tooltips/Tooltip.h"

#include <utility>

#include "platform/core/Format.h"
#include "platform/engine/Node.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::Tooltips {

void Tooltip::Set(TooltipAnchor anchor, Platform::Vector2 distanceFromAnchor,
                  const std::string& format, const std::vector<std::string>& textArguments) {
    // Formatting can throw, so it works on a local string and the fields are assigned only
    // afterwards.
    std::string formatted = format;
    // Without arguments the pattern is not parsed, so braces in the text stay as they are.
    if (!textArguments.empty()) {
        std::vector<Platform::FormatArg> args;
        args.reserve(textArguments.size());
        for (const auto& argument : textArguments)
            args.push_back(Platform::MakeFormatArg(argument));
        formatted = Platform::FormatWith(Platform::Culture::Current(), format, args);
    }
    sceneAnchor = std::move(anchor);
    offsetFromAnchor = distanceFromAnchor;
    text = std::move(formatted);
}

void Tooltip::Set(Platform::Engine::Node& anchor, Platform::Vector2 distanceFromAnchor,
                  const std::string& format, const std::vector<std::string>& textArguments) {
    // Each call makes a new holder, so two calls with the same node give two different anchors.
    auto holder = std::make_shared<
        Platform::Rx::ReactiveProperty<Platform::Engine::WeakRef<Platform::Engine::Node>>>(
        Platform::Engine::WeakRef<Platform::Engine::Node>(anchor));
    Set(std::move(holder), distanceFromAnchor, format, textArguments);
}

}  // namespace Qor::Tooltips
