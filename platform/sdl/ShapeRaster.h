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
// edges with geometry. Triangle meshes are covered as the union of their triangles, from 4 x 4
// samples a pixel. Sprites and text runs give an empty mask (they are not shapes); lines thinner
// than one pixel are drawn one pixel wide at proportionally lower coverage.
CoverageMask RasterizeShape(const Render::DrawShape& shape);

// Where one row of a mask has coverage: every covered pixel of the row is in [begin, end), and
// [fullBegin, fullEnd) is the row's longest run of fully covered pixels (empty, with fullBegin ==
// fullEnd, when it has none). Columns are the mask's; begin <= fullBegin <= fullEnd <= end, and
// the pixels at begin and end - 1 are covered.
struct MaskRow {
    int row = 0;
    int begin = 0;
    int fullBegin = 0;
    int fullEnd = 0;
    int end = 0;
};
using MaskRows = std::vector<MaskRow>;

// The rows of `mask` that have coverage, from the top.
MaskRows RowsOf(const CoverageMask& mask);
// The same into `rows` (its storage reused).
void RowsOf(const CoverageMask& mask, MaskRows& rows);

}  // namespace Qor::Platform::Sdl
