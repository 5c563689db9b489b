#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::Platform::Engine {
class Node;
}

namespace Qor::Tooltips {

// What a tooltip floats next to: an observable node of the scene, which reads empty (a dead or
// empty handle) once the object is gone. Anchors are told apart by identity: the same observable
// object is the same anchor, whatever node it holds.
using TooltipAnchor = std::shared_ptr<
    Platform::Rx::IReadOnlyReactiveProperty<Platform::Engine::WeakRef<Platform::Engine::Node>>>;

// A reusable tooltip record: its anchor, its offset from the anchor (user-interface units) and
// its text.
class Tooltip {
public:
    const TooltipAnchor& SceneAnchor() const noexcept { return sceneAnchor; }
    Platform::Vector2 OffsetFromAnchor() const noexcept { return offsetFromAnchor; }
    const std::string& Text() const noexcept { return text; }

    // With arguments the text is the composite formatting of `format` with them ("{0}" is the
    // first), otherwise `format` as it is. A malformed pattern is a FormatException and changes
    // nothing.
    void Set(TooltipAnchor anchor, Platform::Vector2 distanceFromAnchor, const std::string& format,
             const std::vector<std::string>& textArguments = {});
    // A plain node, wrapped in a new observable that holds it.
    void Set(Platform::Engine::Node& anchor, Platform::Vector2 distanceFromAnchor,
             const std::string& format, const std::vector<std::string>& textArguments = {});

private:
    TooltipAnchor sceneAnchor;
    Platform::Vector2 offsetFromAnchor{};
    std::string text;
};

}  // namespace Qor::Tooltips
