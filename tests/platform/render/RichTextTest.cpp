/*
 * Checks how text with colour and mspace tags is split into styled runs. ParseRichText takes the
 * text and a base colour, and the tests compare the whole list of runs, so text, colour, spacing
 * and the places where runs split must all agree. PlainText is checked for dropping the same tags
 * while keeping unknown ones as text.
 */
#include "platform/render/RichText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace Qor::Platform::Render {

// This stands outside the unnamed namespace because StyledRun does too: GoogleTest looks the
// overload up in the namespace of the type and would not find it inside.
void PrintTo(const StyledRun& run, std::ostream* os) {
    *os << "{\"" << run.text << "\" rgba(" << run.color.r << "," << run.color.g << ","
        << run.color.b << "," << run.color.a << ") mono " << run.monospace
        << (run.monospaceInEm ? "em" : "") << "}";
}

namespace {

// Differs from the colours the tags set, so a run shows whether it took the tag's colour or fell
// back to this one.
const Color Base = Color::FromBytes(10, 20, 30);
const Color Red = Color::FromBytes(255, 0, 0);

// A monospace value of 0 means the run uses the font's own advances.
StyledRun Plain(const char* text, Color color = Base) { return {text, color, 0.0f, false}; }
// With em set the value is a multiple of the font size; otherwise it is in plain units.
StyledRun Mono(const char* text, float value, bool em, Color color = Base) {
    return {text, color, value, em};
}

struct RichCase {
    const char* name;
    const char* text;
    std::vector<StyledRun> runs;
};

void PrintTo(const RichCase& c, std::ostream* os) { *os << c.name; }

class RichTextParse : public ::testing::TestWithParam<RichCase> {};

// Neighbouring text of one style has to come as a single run: "a</color>b" gives "ab", not two
// runs.
TEST_P(RichTextParse, GivesStyledRuns) {
    EXPECT_EQ(ParseRichText(GetParam().text, Base), GetParam().runs);
}

// Short hex digits are doubled, so #0f08 means 0, 255, 0 with alpha 0x88, which is 136. A closing
// colour tag returns to the outer colour, while a new mspace replaces the one before and 0 ends
// it. A tag that cannot be read stays as text, and a stray "<" does not hide a valid tag after it.
// Each of the two malformed bytes becomes its own replacement character.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextParse,
    ::testing::Values(
        RichCase{"NoTags", "Gold 12", {Plain("Gold 12")}}, RichCase{"Empty", "", {}},
        RichCase{"ColorSixDigits",
                 "a<color=#FF0000>b</color>c",
                 {Plain("a"), Plain("b", Red), Plain("c")}},
        RichCase{"ColorThreeDigitsAnyCase", "<COLOR=#f00>x", {Plain("x", Red)}},
        RichCase{
            "ColorWithAlpha", "<color=#FF000080>x", {Plain("x", Color::FromBytes(255, 0, 0, 128))}},
        RichCase{
            "ColorFourDigits", "<color=#0f08>x", {Plain("x", Color::FromBytes(0, 255, 0, 136))}},
        RichCase{"QuotedName",
                 "<color=\"yellow\">x</color>",
                 {Plain("x", Color::FromBytes(255, 255, 0))}},
        RichCase{"NestedColorsPopToTheOuter",
                 "<color=#f00>r<color=#00f>b</color>r</color>n",
                 {Plain("r", Red), Plain("b", Color::FromBytes(0, 0, 255)), Plain("r", Red),
                  Plain("n")}},
        RichCase{"UnmatchedCloseIsDropped", "a</color>b", {Plain("ab")}},
        RichCase{"BadColorStaysLiteral", "<color=#12345>x", {Plain("<color=#12345>x")}},
        RichCase{"MonospaceInEm",
                 "<mspace=0.56em>12.3k</mspace> gold",
                 {Mono("12.3k", 0.56f, true), Plain(" gold")}},
        RichCase{"MonospaceCommaDecimal", "<mspace=0,56em>9", {Mono("9", 0.56f, true)}},
        RichCase{"MonospaceInUnits",
                 "<mspace=12>ab<mspace=14px>c",
                 {Mono("ab", 12.0f, false), Mono("c", 14.0f, false)}},
        RichCase{"MonospaceZeroEnds", "<mspace=1em>a<mspace=0>b", {Mono("a", 1, true), Plain("b")}},
        RichCase{"NegativeMonospaceStaysLiteral", "<mspace=-1em>a", {Plain("<mspace=-1em>a")}},
        RichCase{"UnknownTagStaysLiteral", "<b>bold</b>", {Plain("<b>bold</b>")}},
        RichCase{"LessThanWithoutClose", "1 < 2", {Plain("1 < 2")}},
        RichCase{"LessThanBeforeATag", "a<b<color=#f00>c", {Plain("a<b"), Plain("c", Red)}},
        RichCase{"BothTagsTogether",
                 "<color=#f00><mspace=0.5em>7</mspace></color>",
                 {Mono("7", 0.5f, true, Red)}},
        RichCase{"MalformedUtf8Replaced", "a\xC0\x80z", {Plain("a\xEF\xBF\xBD\xEF\xBF\xBDz")}}),
    [](const auto& info) { return std::string(info.param.name); });

// Alpha 0x80 is 128 of 255, about 0.502, and half of that is about 0.251. A faded label therefore
// fades its tagged parts too.
TEST(RichText, TagAlphaIsMultipliedByTheLabelAlpha) {
    const auto runs = ParseRichText("<color=#FF000080>x", Color::White.WithAlpha(0.5f));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FLOAT_EQ(runs[0].color.a, (128.0f / 255.0f) * 0.5f);
}

TEST(RichText, PlainTextDropsOnlyKnownTags) {
    EXPECT_EQ(PlainText("<mspace=0.56em>12.3k</mspace> <color=#fff>of</color> <i>x</i>"),
              "12.3k of <i>x</i>");
}

}  // namespace
}  // namespace Qor::Platform::Render
