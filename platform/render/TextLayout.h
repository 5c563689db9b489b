#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/IFontMetrics.h"
#include "platform/render/Rect.h"
#include "platform/render/TextStyle.h"

namespace Qor::Platform::Render {

// One stretch of one line of laid-out text, ready to draw: its left edge and baseline in
// draw-list units, its width and style. A monospaced run (`monospaceAdvance` above 0) puts each
// code point in a cell that wide, the glyph centred in its cell.
struct LaidOutRun {
    std::string text;
    Color color;
    float x = 0.0f;
    float baseline = 0.0f;
    float width = 0.0f;
    float fontSize = 0.0f;
    FontWeight weight = FontWeight::Regular;
    float monospaceAdvance = 0.0f;
    int line = 0;
};

// Rich text set inside a box. `width` is the widest line (trailing spaces not counted), `height`
// the line count times the line height; both may exceed the box.
struct TextLayout {
    std::vector<LaidOutRun> runs;
    int lineCount = 0;
    float width = 0.0f;
    float height = 0.0f;
    float lineHeight = 0.0f;
};

// Rich text broken into lines for a box `boxWidth` wide, not yet placed: each run's `x` is
// measured from the start of its line and its baseline is left at 0. What a box of that width
// and the same style and colour shows whatever its place and height, so it may be kept and
// placed again (PlaceText) while the text stays the same.
struct ShapedText {
    TextLayout layout;
    std::vector<float> lineWidths;  // by line, trailing spaces not counted
    float ascent = 0.0f;
};
ShapedText ShapeText(std::string_view richText, float boxWidth, const TextStyle& style,
                     const Color& color, const IFontMetrics& metrics);
// Places shaped text in `box` (laid out with the same style) into `placed`, whose storage is
// reused: the layout LayOutText gives for the box.
void PlaceText(const ShapedText& shaped, const Rect& box, const TextStyle& style,
               TextLayout& placed);

// Lays out `richText` (see RichText.h) as a label with `style` in `box`, `color` being its
// default colour. Lines break at "\n" ("\r" is ignored) and, with `style.wrap`, between words
// (at spaces and tabs) where the next word would cross the box's right edge; the spaces at such a
// break are dropped, and so are the spaces at the end of every line. Each line is aligned on its
// own; the block of lines is aligned vertically in the box. An empty text has no line.
TextLayout LayOutText(std::string_view richText, const Rect& box, const TextStyle& style,
                      const Color& color, const IFontMetrics& metrics);

// The number of code points of UTF-8 text, each malformed byte counting as one.
std::size_t CountCodePoints(std::string_view text);

}  // namespace Qor::Platform::Render
