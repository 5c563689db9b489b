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

// A run of covered pixels in one row of a mask: `length` pixels from `column` on, every one of
// them fully covered (`full`) or every one partly covered.
struct MaskSpan {
    int row = 0;
    int column = 0;
    int length = 0;
    bool full = false;
};
using MaskSpans = std::vector<MaskSpan>;

// The covered pixels of `mask` as runs, row by row from the top and left to right within a row;
// pixels without coverage are in no run, and two runs that touch differ in `full`.
MaskSpans SpansOf(const CoverageMask& mask);

}  // namespace Qor::Platform::Sdl
