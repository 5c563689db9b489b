#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"

namespace Qor::Platform::Render {

// A stretch of label text with one style.
struct StyledRun {
    std::string text;  // well-formed UTF-8, tags removed
    Color color;
    // The advance of every character in the run when monospaced (0: the font's own advances),
    // in ems of the font size when `monospaceInEm`, else in draw-list units.
    float monospace = 0.0f;
    bool monospaceInEm = false;

    friend bool operator==(const StyledRun&, const StyledRun&) = default;

    // The monospace advance in draw-list units at `fontSize` (0 when not monospaced).
    float MonospaceAdvance(float fontSize) const {
        return monospaceInEm ? monospace * fontSize : monospace;
    }
};

// The rich text of labels. Tags, names matched without regard to case:
//   <color=#RGB>, <color=#RGBA>, <color=#RRGGBB>, <color=#RRGGBBAA> (hex digits of either case),
//   <color=NAME> for black, blue, green, orange, purple, red, white, yellow; the value may stand
//   in double quotes. Colours nest: </color> goes back to the colour before the matching tag.
//   The tag's alpha (1 when not written) is multiplied by the label's own alpha.
//   <mspace=N>, <mspace=Nem>, <mspace=Npx>: from here every character advances by N ems of the
//   font size (em) or N draw-list units (no unit or px), until </mspace>. N is a number
//   without sign (digits with at most one decimal point, written "." or ","), so the tag text
//   made in any culture is honoured. <mspace=0> ends monospacing like </mspace>.
// A closing tag with nothing open is dropped. Anything else between "<" and ">" (an unknown tag,
// a known tag with a bad value, a "<" with no ">" after it) is kept as literal text.
// Malformed UTF-8 in the text becomes U+FFFD, one per malformed sequence.
//
// Runs come in text order, adjacent runs of equal style are merged and no run is empty.
std::vector<StyledRun> ParseRichText(std::string_view text, const Color& baseColor);

// The text a reader sees: the runs' texts joined.
std::string PlainText(std::string_view richText);

}  // namespace Qor::Platform::Render
