/*
 * Checks where text lands when it is broken into lines and aligned in a box. Fixed font metrics
 * make every expected position simple arithmetic. LayOutText does the whole job in one call, while
 * ShapeText and PlaceText split it, so that text shaped once can be placed in several boxes. The
 * last suite holds both ways to the same numbers.
 */
#include "platform/render/TextLayout.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "platform/render/FixedAdvanceFontMetrics.h"

namespace Qor::Platform::Render {
namespace {

// Font size 10 with the default fixed metrics: 5 units a code point, lines 12.5 apart, baseline
// 10 below a line's top.
const FixedAdvanceFontMetrics Metrics;

// The font size is fixed at 10 because the expected numbers in the tests are worked out for it.
TextStyle Style(HorizontalAlignment h = HorizontalAlignment::Left,
                VerticalAlignment v = VerticalAlignment::Top, bool wrap = false) {
    TextStyle style;
    style.fontSize = 10;
    style.horizontal = h;
    style.vertical = v;
    style.wrap = wrap;
    return style;
}

// Joins the runs of each line, since a tag can split a line into several runs. A line without runs
// keeps its slot as an empty string, so blank lines can be compared too.
std::vector<std::string> Lines(const TextLayout& layout) {
    std::vector<std::string> lines(static_cast<std::size_t>(layout.lineCount));
    for (const auto& run : layout.runs) lines[static_cast<std::size_t>(run.line)] += run.text;
    return lines;
}

struct AlignCase {
    const char* name;
    HorizontalAlignment horizontal;
    VerticalAlignment vertical;
    float x;         // left edge of "abcd" (20 wide) in a 100 x 50 box at (10, 20)
    float baseline;  // one line, 12.5 high
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

class TextAlignment : public ::testing::TestWithParam<AlignCase> {};

// A run's x is its left edge whatever the alignment, and its baseline is measured from the same
// origin as the box, not from the box's top.
TEST_P(TextAlignment, PlacesTheLineInTheBox) {
    const auto& c = GetParam();
    const auto layout = LayOutText("abcd", {10, 20, 100, 50}, Style(c.horizontal, c.vertical),
                                   Color::White, Metrics);
    ASSERT_EQ(layout.runs.size(), 1u);
    EXPECT_FLOAT_EQ(layout.runs[0].x, c.x);
    EXPECT_FLOAT_EQ(layout.runs[0].baseline, c.baseline);
    EXPECT_FLOAT_EQ(layout.runs[0].width, 20);
}

// Centred, the text starts at 10 + (100 - 20) / 2 = 50, and its baseline is 20 + 18.75 + 10 =
// 48.75. At the bottom right it starts at 110 - 20 = 90, and the line's top is at 70 - 12.5 =
// 57.5, which puts the baseline at 67.5.
INSTANTIATE_TEST_SUITE_P(
    Boxes, TextAlignment,
    ::testing::Values(AlignCase{"TopLeft", HorizontalAlignment::Left, VerticalAlignment::Top, 10,
                                30},
                      AlignCase{"MiddleCenter", HorizontalAlignment::Center,
                                VerticalAlignment::Middle, 50, 20 + (50 - 12.5f) / 2 + 10},
                      AlignCase{"BottomRight", HorizontalAlignment::Right,
                                VerticalAlignment::Bottom, 90, 70 - 12.5f + 10}),
    [](const auto& info) { return std::string(info.param.name); });

// A text, the width it may fill and the lines expected from it, without their tags.
struct WrapCase {
    const char* name;
    const char* text;
    float width;
    bool wrap;
    std::vector<std::string> lines;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class TextLines : public ::testing::TestWithParam<WrapCase> {};

// The box is 100 high in each case, so just the width and the wrap flag vary.
TEST_P(TextLines, BreakWhereTheRulesSay) {
    const auto& c = GetParam();
    const auto layout = LayOutText(c.text, {0, 0, c.width, 100},
                                   Style(HorizontalAlignment::Left, VerticalAlignment::Top, c.wrap),
                                   Color::White, Metrics);
    EXPECT_EQ(Lines(layout), c.lines);
}

// A line that fills the width exactly still fits: 35 in 35. "verylongword" is 60 wide and gets a
// line of its own rather than being cut. A carriage return with its newline is one break. In the
// case with tags "xx ab" would just fit in 25, but "abcd" is one word, so all of it moves down.
// Spaces are dropped at the end of a line, not at the start of the text or after a newline. Empty
// text has no lines at all.
INSTANTIATE_TEST_SUITE_P(
    Breaks, TextLines,
    ::testing::Values(
        // 5 units a character: "one two" is 35 wide.
        WrapCase{"FitsOnOneLine", "one two", 35, true, {"one two"}},
        WrapCase{"WrapsBeforeTheWordThatCrosses", "one two three", 40, true, {"one two", "three"}},
        WrapCase{"DropsSpacesAtTheBreak", "one   two", 20, true, {"one", "two"}},
        WrapCase{
            "LongWordOverflowsAlone", "a verylongword b", 20, true, {"a", "verylongword", "b"}},
        WrapCase{"NoWrapKeepsOneLine", "one two three", 10, false, {"one two three"}},
        WrapCase{"NewlinesBreak", "a\nb\r\n\nc", 100, false, {"a", "b", "", "c"}},
        WrapCase{"LeadingSpacesOfALineStay", "  a\n b", 100, true, {"  a", " b"}},
        WrapCase{"TrailingSpacesAreDropped", "ab   ", 100, false, {"ab"}},
        WrapCase{
            "WordAcrossTagsStaysWhole", "xx <color=#f00>ab</color>cd", 25, true, {"xx", "abcd"}},
        WrapCase{"Empty", "", 100, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextLayout, MonospacedRunsAdvanceByTheirCellWhateverTheFont) {
    FixedAdvanceFontMetrics metrics;
    // The font now advances 3 units at size 10, so the cell of 6 cannot be mistaken for the font's
    // own advance.
    metrics.advanceEm = 0.3f;
    const auto layout = LayOutText("<mspace=0.6em>12.3k</mspace>g", {0, 0, 200, 40},
                                   Style(HorizontalAlignment::Right), Color::White, metrics);
    ASSERT_EQ(layout.runs.size(), 2u);
    EXPECT_EQ(layout.runs[0].text, "12.3k");
    EXPECT_FLOAT_EQ(layout.runs[0].monospaceAdvance, 6);
    EXPECT_FLOAT_EQ(layout.runs[0].width, 30);
    EXPECT_FLOAT_EQ(layout.runs[1].width, 3);
    // Five cells of 6 make 30, and "g" adds 3 in the font's advance. The line of 33 ends at 200,
    // so it starts at 167 and "g" at 197.
    EXPECT_FLOAT_EQ(layout.runs[0].x, 200 - 33);
    EXPECT_FLOAT_EQ(layout.runs[1].x, 200 - 3);
    EXPECT_FLOAT_EQ(layout.width, 33);
}

TEST(TextLayout, CentresEachLineOnItsOwnAndReportsTheBlockSize) {
    const auto layout = LayOutText("ab\nabcd", {0, 0, 100, 100}, Style(HorizontalAlignment::Center),
                                   Color::White, Metrics);
    ASSERT_EQ(layout.runs.size(), 2u);
    // "ab" is 10 wide and starts at (100 - 10) / 2 = 45, while "abcd" is 20 wide and starts at 40.
    // The block is as wide as its widest line, 20, and two lines high, 25.
    EXPECT_FLOAT_EQ(layout.runs[0].x, 45);
    EXPECT_FLOAT_EQ(layout.runs[1].x, 40);
    EXPECT_FLOAT_EQ(layout.runs[1].baseline, 12.5f + 10);
    EXPECT_EQ(layout.lineCount, 2);
    EXPECT_FLOAT_EQ(layout.width, 20);
    EXPECT_FLOAT_EQ(layout.height, 25);
}

TEST(TextLayout, RunsCarryTheirTagColours) {
    const auto layout =
        LayOutText("a<color=#00f>b</color>", {0, 0, 100, 20}, Style(), Color::White, Metrics);
    ASSERT_EQ(layout.runs.size(), 2u);
    EXPECT_EQ(layout.runs[0].color, Color::White);
    EXPECT_EQ(layout.runs[1].color, Color::FromBytes(0, 0, 255));
    // The second run starts where "a" ends, one advance of 5 along; the tag itself takes no room.
    EXPECT_FLOAT_EQ(layout.runs[1].x, 5);
}

// The first string has 1 + 2 + 3 = 6 bytes but 3 code points. Two euro signs also take 6 bytes,
// yet measure 2 * 5 = 10 and not 30.
TEST(TextLayout, CountsCodePointsNotBytes) {
    EXPECT_EQ(CountCodePoints("a\xC3\xA9\xE2\x82\xAC"), 3u);  // a, e-acute, euro sign
    EXPECT_FLOAT_EQ(Metrics.MeasureWidth("\xE2\x82\xAC\xE2\x82\xAC", 10, FontWeight::Regular), 10);
}

}  // namespace
}  // namespace Qor::Platform::Render

namespace Qor::Platform::Render {
namespace {

// One alignment on each axis; the boxes and the text are the same for all cases.
struct PlaceCase {
    const char* name;
    HorizontalAlignment horizontal;
    VerticalAlignment vertical;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class ShapedTextPlacement : public ::testing::TestWithParam<PlaceCase> {};

// Text shaped once for a box width and placed in boxes of that width anywhere, of any height,
// gives exactly the layout made for each box (the same numbers, not nearly the same); placing
// into a layout that held a longer text leaves none of it.
TEST_P(ShapedTextPlacement, GivesTheLayoutOfEachBox) {
    const auto& c = GetParam();
    const TextStyle style = Style(c.horizontal, c.vertical, true);
    // Covers a colour change inside a line, a wrap, a newline and trailing spaces at once. "one
    // two" is 35 wide and fits in 43.7, but with "three" it would be 65.
    const char* text = "one <color=#f00>two</color> three\nfour  ";
    // The width is given here because it decides the line breaks. Boxes used with this shaped text
    // must have the same width.
    const ShapedText shaped = ShapeText(text, 43.7f, style, Color::White, Metrics);
    TextLayout placed = LayOutText("a longer text that was here before\nand\nmore", {0, 0, 500, 99},
                                   style, Color::White, Metrics);
    // The boxes differ in position and height. The second is 13.1 high, less than the three lines
    // of 12.5, so middle and bottom alignment must place the text above the box's top.
    for (const Rect box : {Rect{0, 0, 43.7f, 60}, Rect{10.3f, -7.9f, 43.7f, 13.1f},
                           Rect{-1234.56f, 987.65f, 43.7f, 200}}) {
        // The same layout object is filled again for each box, so results from the box before must
        // not linger either.
        PlaceText(shaped, box, style, placed);
        const TextLayout expected = LayOutText(text, box, style, Color::White, Metrics);
        EXPECT_EQ(placed.lineCount, expected.lineCount);
        // Floats are compared exactly on purpose: a different order of additions in the two ways
        // could round differently, and a tolerance would hide it.
        EXPECT_EQ(placed.width, expected.width);
        EXPECT_EQ(placed.height, expected.height);
        EXPECT_EQ(placed.lineHeight, expected.lineHeight);
        // The loop below indexes both lists by the expected count, so a mismatch has to stop the
        // test here.
        ASSERT_EQ(placed.runs.size(), expected.runs.size());
        for (std::size_t i = 0; i < expected.runs.size(); ++i) {
            const LaidOutRun& a = placed.runs[i];
            const LaidOutRun& b = expected.runs[i];
            EXPECT_EQ(a.text, b.text);
            EXPECT_EQ(a.color, b.color);
            EXPECT_EQ(a.x, b.x) << i;
            EXPECT_EQ(a.baseline, b.baseline) << i;
            EXPECT_EQ(a.width, b.width);
            EXPECT_EQ(a.line, b.line);
            EXPECT_EQ(a.monospaceAdvance, b.monospaceAdvance);
        }
    }
}

// Each alignment computes its offset differently, so each one could round in its own way.
INSTANTIATE_TEST_SUITE_P(Boxes, ShapedTextPlacement,
                         ::testing::Values(PlaceCase{"TopLeft", HorizontalAlignment::Left,
                                                     VerticalAlignment::Top},
                                           PlaceCase{"MiddleCenter", HorizontalAlignment::Center,
                                                     VerticalAlignment::Middle},
                                           PlaceCase{"BottomRight", HorizontalAlignment::Right,
                                                     VerticalAlignment::Bottom}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Qor::Platform::Render
