/*
 * Composes node transforms into 2D matrices and reads or sets horizontal mirroring through them.
 */
#include "platform/world/WorldTransform.h"

#include <cmath>

namespace Qor::Platform::World {

Affine2D LocalMatrix(const Engine::Node& node) {
    const Vector3& position = node.LocalPosition();
    const Vector3& scale = node.LocalScale();
    return Affine2D::TranslateRotateScale({position.x, position.y}, node.LocalRotation(),
                                          {scale.x, scale.y});
}

Affine2D WorldMatrix(const Engine::Node& node) {
    Affine2D matrix = LocalMatrix(node);
    // Each parent multiplies from the left, so the node's own transform applies first: x = 1 under
    // a parent at 3 with scale 2 lands at 5.
    for (const Engine::Node* at = node.Parent(); at != nullptr; at = at->Parent())
        matrix = LocalMatrix(*at) * matrix;
    return matrix;
}

bool IsFlippedX(const Engine::Node& node) { return WorldMatrix(node).IsMirrored(); }

void SetFlipX(Engine::Node& node, bool flipped) {
    // Dropping the old sign first makes repeated calls harmless.
    Vector3 scale = node.LocalScale();
    const float size = std::fabs(scale.x);
    scale.x = flipped ? -size : size;
    node.SetLocalScale(scale);
}

float FacingSign(const Engine::Node& node) { return IsFlippedX(node) ? -1.0f : 1.0f; }

}  // namespace Qor::Platform::World
