/*
 * Registers a renderer with WorldServices while it is enabled, marks the shared sorted list stale
 * when its layer or order changes, and blends the tint colour.
 */
#include "platform/world/WorldRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/world/WorldServices.h"

namespace Qor::Platform::World {

WorldRenderer::~WorldRenderer() {
    // After OnDisable the handle is empty and this does nothing; otherwise the services would keep
    // a pointer to a destroyed renderer.
    if (WorldServices* world = services.Get()) world->RemoveRenderer(*this);
}

void WorldRenderer::SetSortingLayer(int value) {
    if (value == sortingLayer) return;
    sortingLayer = value;
    if (WorldServices* world = services.Get()) world->sortedValid = false;
}

void WorldRenderer::SetSortingOrder(int value) {
    if (value == sortingOrder) return;
    sortingOrder = value;
    if (WorldServices* world = services.Get()) world->sortedValid = false;
}

void WorldRenderer::SetFillPhase(float value) noexcept {
    // clamp would let NaN through, so it is turned into no fill.
    fillPhase = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

Color WorldRenderer::ApplyFill(const Color& color) const noexcept {
    if (fillPhase <= 0.0f) return color;
    const float keep = 1.0f - fillPhase;
    // Red 0.2 with fill red 1.0 at phase 0.25 gives 0.4. Alpha stays that of the base colour.
    return {color.r * keep + fillColor.r * fillPhase, color.g * keep + fillColor.g * fillPhase,
            color.b * keep + fillColor.b * fillPhase, color.a};
}

void WorldRenderer::OnEnable() {
    WorldServices& world = WorldServices::Of(GetEngine());
    world.AddRenderer(*this);
    services = world;
    OnRendererEnable();
}

void WorldRenderer::OnDisable() {
    // Mirrors OnEnable, so both hooks run while the renderer is registered.
    OnRendererDisable();
    if (WorldServices* world = services.Get()) world->RemoveRenderer(*this);
    services = {};
}

}  // namespace Qor::Platform::World
