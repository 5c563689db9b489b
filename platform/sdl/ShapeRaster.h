#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/DrawCommand.h"

namespace Qor::Platform::Sdl {

// A shape's coverage on whole pixels: `alpha[row * width + column]` is how much of the pixel at
// (x + column, y + row) the shape covers, 0..255.
struct CoverageMask {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;
};

// Rasterises a shape given in output pixels, with antialiasing from its exact signed distance
// at each pixel centre (one pixel of ramp across every edge). This is how shapes are drawn on
// SDL's software renderer, which places triangle corners on whole pixels and so cannot smooth
// edges with geometry. Sprites and text runs give an empty mask (they are not shapes);
// lines thinner than one pixel are drawn one pixel wide at proportionally lower coverage.
CoverageMask RasterizeShape(const Render::DrawShape& shape);

}  // namespace Qor::Platform::Sdl
