#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/core/Affine2D.h"
#include "platform/core/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"
#include "platform/world/LocalBounds.h"
#include "platform/world/WorldDrawContext.h"

namespace Qor::Platform::World {

class WorldServices;

// The base of every component that world cameras draw (shapes, skeletons, particles).
//
// Registration: while active and enabled, a renderer is in its engine's WorldServices register
// and every enabled camera draws it; WorldServices must be installed before a renderer is
// enabled (InvalidOperationException "World services are not installed on this engine."
// otherwise, written to the engine log by the lifecycle, and the renderer then draws nothing).
//
// Order: cameras draw renderers by ascending sorting layer, then ascending sorting order, then in
// the order they were enabled (a renderer enabled again goes behind those enabled before it).
//
// Fill: every renderer carries a fill colour and a fill phase in [0, 1] that blend the colours it
// draws towards the fill colour's red, green and blue (phase 0: unchanged, 1: the fill colour;
// alpha is kept), the way a hit flash or a poison tint lights a unit. Channels above 1 stay as
// given; the backend clamps when it draws.
class WorldRenderer : public Engine::Component {
public:
    ~WorldRenderer() override;

    int SortingLayer() const noexcept { return sortingLayer; }
    void SetSortingLayer(int value);
    int SortingOrder() const noexcept { return sortingOrder; }
    void SetSortingOrder(int value);

    const Color& FillColor() const noexcept { return fillColor; }
    void SetFillColor(const Color& value) noexcept { fillColor = value; }
    float FillPhase() const noexcept { return fillPhase; }
    // Clamped to [0, 1]; NaN counts as 0.
    void SetFillPhase(float value) noexcept;

    // `color` with the fill applied.
    Color ApplyFill(const Color& color) const noexcept;

    // Records the renderer into the context's list; `localToScreen` maps the node's own space to
    // screen pixels. Called by cameras only while the renderer is enabled.
    virtual void Draw(const WorldDrawContext& context, const Affine2D& localToScreen) = 0;
    // What the renderer covers in its own space; none means "anywhere" (never skipped).
    virtual std::optional<LocalBounds> Bounds() const { return std::nullopt; }

protected:
    WorldRenderer() = default;

    // Registration is the base's; a subclass extends it through these.
    void OnEnable() final;
    void OnDisable() final;
    virtual void OnRendererEnable() {}
    virtual void OnRendererDisable() {}

private:
    friend class WorldServices;

    Engine::WeakRef<WorldServices> services;
    std::size_t registryIndex = static_cast<std::size_t>(-1);
    std::uint64_t sequence = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    Color fillColor = Color::White;
    float fillPhase = 0.0f;
};

}  // namespace Qor::Platform::World
