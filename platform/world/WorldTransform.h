#pragma once
#include "platform/core/Affine2D.h"
#include "platform/engine/Node.h"

namespace Qor::Platform::World {

// The 2D view of a node's transform that the world draws with. The game is drawn on the plane
// z = 0 seen from the front, so z positions and scales play no part here (z decides nothing about
// drawing order: sorting layers and orders do).
//
// WorldMatrix maps a point of the node's own space to world space by the node's rule
// (LocalPosition + Rz(LocalRotation) * (LocalScale * p), chained up to the root), but as one
// matrix, so every point of a drawing is mapped by the same numbers: it equals
// Node::TransformPoint within float rounding.
//
// Horizontal flip: a node faces left when its x axis comes out mirrored in world space, that is
// when an odd number of the scales on its way to the root have a negative x (or y: a mirrored y
// seen rotated half a turn is a mirrored x). Drawings mirror with it, except text, which stays
// readable.
Affine2D LocalMatrix(const Engine::Node& node);
Affine2D WorldMatrix(const Engine::Node& node);

// The node's drawing is mirrored left to right in world space.
bool IsFlippedX(const Engine::Node& node);
// Makes the node's own x scale negative (flipped) or positive, keeping its size; a zero scale
// stays zero.
void SetFlipX(Engine::Node& node, bool flipped);
// +1 when the node's drawing faces right (not mirrored), -1 when it faces left.
float FacingSign(const Engine::Node& node);

}  // namespace Qor::Platform::World
