#pragma once
#include <memory>

#include "platform/engine/WeakRef.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::Platform::Engine {
class Node;
}

namespace Qor::Onboarding {

// What a hint is placed on: an observable scene object (a transform holder asset, for one), which
// reads empty while the object's scene is not loaded or once the object is gone. Anchors are told
// apart by identity: the same observable is the same anchor, whatever object it holds.
using SceneAnchor = std::shared_ptr<
    Platform::Rx::IReadOnlyReactiveProperty<Platform::Engine::WeakRef<Platform::Engine::Node>>>;

// The object the anchor holds now, or null (no anchor, no value, or a destroyed object).
Platform::Engine::Node* AnchorObject(const SceneAnchor& anchor);

}  // namespace Qor::Onboarding
