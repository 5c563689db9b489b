#pragma once

namespace Qor::Platform::World {

// What a SpriteShape's fill colour and phase do.
enum class FillMode {
    // Blend the whole shape towards the fill colour by the phase (the flash of a hit).
    Tint,
    // Fill the shape from its left edge (in its own space) to phase x its width with the fill
    // colour, like the bar of a health gauge; the rest keeps the shape's colour.
    Bar,
};

}  // namespace Qor::Platform::World
