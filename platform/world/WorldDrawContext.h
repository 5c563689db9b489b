#pragma once
#include <vector>

#include "platform/core/Affine2D.h"
#include "platform/core/Vector2.h"
#include "platform/render/DrawList.h"

namespace Qor::Platform::World {

// What a world camera hands each renderer while it draws: the draw list (its layer already set),
// the camera's map from world space to screen pixels (y down), and scratch storage renderers may
// reuse for outlines within one call. Valid only during the camera's Render call.
struct WorldDrawContext {
    Render::DrawList& list;
    Affine2D worldToScreen;
    float pixelsPerUnit = 1.0f;
    Vector2 screenSize{};
    std::vector<Vector2>& scratch;
};

}  // namespace Qor::Platform::World
