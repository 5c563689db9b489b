#pragma once
#include "common/ReactiveAssets/SetReactiveComponent/SetReactiveComponentAsset.h"
#include "platform/engine/Node.h"

namespace Qor::ReactiveAssets {

// Publishes its object's transform (the node) into a TransformReactiveAsset.
class SetReactiveTransformAsset final : public SetReactiveComponentAsset<Platform::Engine::Node> {};

}  // namespace Qor::ReactiveAssets
