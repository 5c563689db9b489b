#pragma once
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/engine/Node.h"
#include "platform/engine/WeakRef.h"

namespace Qor::ReactiveAssets {

// A holder asset of a scene object's transform: the node that carries it (position, rotation,
// scale and parent), held weakly, so the value reads empty once the node is destroyed.
class TransformReactiveAsset
    : public ReactiveAsset<Platform::Engine::WeakRef<Platform::Engine::Node>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::ReactiveAssets
