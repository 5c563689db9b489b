/*
 * Turns rich text into positioned runs in two stages. ShapeText parses the text into styled runs,
 * has LineBuilder cut them into words, spaces and newlines and gather these into lines, then joins
 * neighbouring pieces into measured runs whose x starts at 0 on each line. PlaceText adds the
 * offsets of a box and a baseline without measuring anything, so one shaped text can serve several
 * positions. LayOutText does both in one go. Until ShapeText copies them out, pieces are views
 * into the parsed runs, which must therefore stay alive and unmoved.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>

#include "platform/render/RichText.h"

namespace Qor::Platform::Render {

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx): "é" is C3 A9, and only
// C3 adds to the count.
std::size_t CountCodePoints(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

namespace {

enum class PieceKind { Word, Space, Newline };

// `text` views the text of `runs[run]` instead of copying it. ShapeText relies on this, since it
// compares addresses to find pieces that touch.
struct Piece {
    std::size_t run;
    std::string_view text;
    PieceKind kind;
    float width;
};

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Holds references only, so the runs, style and metrics passed in must outlive the builder.
class LineBuilder {
public:
    LineBuilder(const std::vector<StyledRun>& runs, const TextStyle& style,
                const IFontMetrics& metrics)
        : runs(runs), style(style), metrics(metrics) {}

    // A monospaced run is as wide as its cells, so 3 code points with an advance of 10 give 30;
    // any other run is measured by the font.
    float Width(std::size_t run, std::string_view text) const {
        const float advance = runs[run].MonospaceAdvance(style.fontSize);
        if (advance > 0.0f) return static_cast<float>(CountCodePoints(text)) * advance;
        return metrics.MeasureWidth(text, style.fontSize, style.weight);
    }

    // Cuts only at ASCII bytes, which never occur inside a multi-byte UTF-8 sequence, so no code
    // point is split. A piece never spans two styled runs. A "\r" ends the current piece but makes
    // none itself: "a\rb" gives the words "a" and "b", which Break treats as one word.
    std::vector<Piece> Split() const {
        std::vector<Piece> pieces;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            const std::string_view text = runs[r].text;
            std::size_t i = 0;
            while (i < text.size()) {
                if (text[i] == '\r') {
                    ++i;
                } else if (text[i] == '\n') {
                    pieces.push_back({r, text.substr(i, 1), PieceKind::Newline, 0.0f});
                    ++i;
                } else {
                    const bool space = IsSpace(text[i]);
                    // The character at `i` passes the loop's test by construction, so each piece
                    // has at least one byte and the scan moves on.
                    std::size_t end = i;
                    while (end < text.size() && text[end] != '\n' && text[end] != '\r' &&
                           IsSpace(text[end]) == space)
                        ++end;
                    const std::string_view part = text.substr(i, end - i);
                    pieces.push_back(
                        {r, part, space ? PieceKind::Space : PieceKind::Word, Width(r, part)});
                    i = end;
                }
            }
        }
        return pieces;
    }

    // Breaks the pieces into lines of pieces.
    std::vector<std::vector<Piece>> Break(const std::vector<Piece>& pieces, float maxWidth) const {
        std::vector<std::vector<Piece>> lines;
        // No pieces means no lines, while any piece gives at least one: "a\n" gives two lines, the
        // second empty.
        if (pieces.empty()) return lines;
        lines.emplace_back();
        float lineWidth = 0.0f;
        // Spaces wait here until the next word shows whether it stays on the line. Those before a
        // newline or at the end of the text never reach a line.
        std::vector<Piece> pendingSpaces;
        bool wrappedLine = false;  // the current line began at a wrap, not at a text start or \n
        std::size_t i = 0;
        while (i < pieces.size()) {
            const Piece& piece = pieces[i];
            if (piece.kind == PieceKind::Newline) {
                lines.emplace_back();
                lineWidth = 0.0f;
                pendingSpaces.clear();
                wrappedLine = false;
                ++i;
                continue;
            }
            if (piece.kind == PieceKind::Space) {
                pendingSpaces.push_back(piece);
                ++i;
                continue;
            }
            // A word: every Word piece up to the next space or line break, across style changes.
            std::size_t end = i;
            // Summing over adjacent Word pieces keeps a word whole when its style changes midway:
            // a bold "foo" directly followed by a regular "bar" wraps as "foobar".
            float wordWidth = 0.0f;
            while (end < pieces.size() && pieces[end].kind == PieceKind::Word)
                wordWidth += pieces[end++].width;
            float spacesWidth = 0.0f;
            for (const Piece& space : pendingSpaces) spacesWidth += space.width;
            const bool lineHasContent = !lines.back().empty();
            // With a maximum of 100, a line at 60 and spaces of 10, a word of 30 fits exactly and
            // stays, while one of 35 reaches 105 and wraps. An empty line always takes the word,
            // however wide, so no blank line appears before an overlong one.
            if (style.wrap && lineHasContent && lineWidth + spacesWidth + wordWidth > maxWidth) {
                lines.emplace_back();
                lineWidth = 0.0f;
                pendingSpaces.clear();
                wrappedLine = true;
            } else if (!pendingSpaces.empty() && (lineHasContent || !wrappedLine)) {
                // Spaces are kept between words and also as indentation at the start of the text
                // or after a newline.
                for (const Piece& space : pendingSpaces) lines.back().push_back(space);
                lineWidth += spacesWidth;
            }
            pendingSpaces.clear();
            for (std::size_t k = i; k < end; ++k) lines.back().push_back(pieces[k]);
            lineWidth += wordWidth;
            i = end;
        }
        return lines;
    }

private:
    const std::vector<StyledRun>& runs;
    const TextStyle& style;
    const IFontMetrics& metrics;
};

}  // namespace

ShapedText ShapeText(std::string_view richText, float boxWidth, const TextStyle& style,
                     const Color& color, const IFontMetrics& metrics) {
    ShapedText shaped;
    TextLayout& layout = shaped.layout;
    // Must outlive `builder` and `lines`, which both refer into it.
    const std::vector<StyledRun> runs = ParseRichText(richText, color);
    const LineBuilder builder(runs, style, metrics);
    const std::vector<std::vector<Piece>> lines = builder.Break(builder.Split(), boxWidth);

    // Zero or negative spacing falls back to the font's own line height.
    const float spacing = style.lineSpacing > 0.0f ? style.lineSpacing : 1.0f;
    layout.lineHeight = metrics.LineHeight(style.fontSize, style.weight) * spacing;
    layout.lineCount = static_cast<int>(lines.size());
    layout.height = layout.lineHeight * static_cast<float>(lines.size());
    shaped.ascent = metrics.Ascent(style.fontSize, style.weight);
    shaped.lineWidths.reserve(lines.size());

    for (std::size_t lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
        const std::vector<Piece>& pieces = lines[lineIndex];
        std::size_t visible = pieces.size();  // trailing spaces are not drawn or counted
        while (visible > 0 && pieces[visible - 1].kind == PieceKind::Space) --visible;

        // Merge the pieces of one style into runs, measured whole so kerning inside them counts.
        float x = 0.0f;
        std::size_t k = 0;
        while (k < visible) {
            const std::size_t run = pieces[k].run;
            const char* begin = pieces[k].text.data();
            const char* end = begin;
            // Both conditions hold for the first piece, because `end` starts at its address, so
            // every pass takes at least one. Later pieces join while they continue the same run
            // byte for byte: "ab cd" in one style becomes a single run of 5 bytes. A skipped "\r"
            // leaves a gap in the addresses and starts a new run.
            while (k < visible && pieces[k].run == run && pieces[k].text.data() == end) {
                end += pieces[k].text.size();
                ++k;
            }
            const std::string_view text(begin, static_cast<std::size_t>(end - begin));
            LaidOutRun out;
            out.text = std::string(text);
            out.color = runs[run].color;
            out.x = x;
            // Measured afresh on the joined text, so the total may differ from the sum of piece
            // widths that Break compared with the box.
            out.width = builder.Width(run, text);
            out.fontSize = style.fontSize;
            out.weight = style.weight;
            out.monospaceAdvance = runs[run].MonospaceAdvance(style.fontSize);
            out.line = static_cast<int>(lineIndex);
            x += out.width;
            layout.runs.push_back(std::move(out));
        }
        // Empty lines also get an entry, of width 0, because PlaceText counts lines by this
        // vector.
        shaped.lineWidths.push_back(x);
        layout.width = std::max(layout.width, x);
    }
    return shaped;
}

// Relies on the runs being ordered by line, as ShapeText emits them, so one cursor passes through
// them once.
void PlaceText(const ShapedText& shaped, const Rect& box, const TextStyle& style,
               TextLayout& placed) {
    const TextLayout& layout = shaped.layout;
    placed.lineCount = layout.lineCount;
    placed.width = layout.width;
    placed.height = layout.height;
    placed.lineHeight = layout.lineHeight;
    placed.runs.resize(layout.runs.size());

    // Top alignment is the starting value. When the block is taller than the box, the middle case
    // moves it above the box: a height of 60 in a box of 40 starts 10 above `box.y`.
    float top = box.y;
    if (style.vertical == VerticalAlignment::Middle)
        top = box.y + (box.height - layout.height) * 0.5f;
    if (style.vertical == VerticalAlignment::Bottom) top = box.Bottom() - layout.height;

    std::size_t r = 0;
    for (std::size_t lineIndex = 0; lineIndex < shaped.lineWidths.size(); ++lineIndex) {
        const float lineWidth = shaped.lineWidths[lineIndex];
        // Each line gets its own offset: centred in a box 200 wide, a line of 120 starts 40 from
        // the left edge.
        float left = box.x;
        if (style.horizontal == HorizontalAlignment::Center)
            left = box.x + (box.width - lineWidth) * 0.5f;
        if (style.horizontal == HorizontalAlignment::Right) left = box.Right() - lineWidth;
        const float baseline =
            top + layout.lineHeight * static_cast<float>(lineIndex) + shaped.ascent;
        // `r` is not reset between lines, and an empty line leaves it where it is because no run
        // carries that line's index.
        for (; r < layout.runs.size() && layout.runs[r].line == static_cast<int>(lineIndex); ++r) {
            const LaidOutRun& from = layout.runs[r];
            LaidOutRun& to = placed.runs[r];
            to.text.assign(from.text);  // the storage of what was placed before is reused
            to.color = from.color;
            to.x = from.x + left;
            to.baseline = baseline;
            to.width = from.width;
            to.fontSize = from.fontSize;
            to.weight = from.weight;
            to.monospaceAdvance = from.monospaceAdvance;
            to.line = from.line;
        }
    }
}

// The box's width is the wrapping limit for shaping, and the whole box then serves for placing.
TextLayout LayOutText(std::string_view richText, const Rect& box, const TextStyle& style,
                      const Color& color, const IFontMetrics& metrics) {
    TextLayout layout;
    PlaceText(ShapeText(richText, box.width, style, color, metrics), box, style, layout);
    return layout;
}

}  // namespace Qor::Platform::Render
