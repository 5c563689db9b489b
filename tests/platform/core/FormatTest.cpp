/*
 * Expands composite patterns, whose items have the form {index,alignment:format}, with arguments
 * of mixed types and compares the text produced. Two parameterised suites do the bulk of the work:
 * one checks each pattern under the invariant culture and under de-DE, the other checks the
 * message of the FormatException that a bad pattern raises. Single tests then cover texts, null
 * pointers, hex widths and the current culture, which is shared state and has to be put back after
 * use. Two small user types show the two ways to plug in formatting, a ToString member and a
 * Formatter specialisation.
 */
#include "platform/core/Format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/core/Exceptions.h"
#include "tests/support/Assertions.h"

namespace Qor::Tests {

// A type formatted through its own ToString member.
struct Money {
    long cents = 0;
    // Echoes what it receives rather than formatting an amount, so a test can see which format and
    // culture reached it: 250 cents with "N0" under de-DE gives "<N0|,|250>".
    std::string ToString(std::string_view format, const Platform::Culture& culture) const {
        return "<" + std::string(format) + "|" + culture.decimalSeparator + "|" +
               std::to_string(cents) + ">";
    }
};

// A type formatted through a Formatter specialisation.
struct Point {
    int x = 0;
    int y = 0;
};

}  // namespace Qor::Tests

namespace Qor::Platform {

// Has to stand in the namespace of the primary template and before the first Format call with a
// Point, because a specialisation declared after its first implicit instantiation is ill-formed.
template <>
struct Formatter<Qor::Tests::Point> {
    static void Append(std::string& out, const Qor::Tests::Point& p, std::string_view format,
                       const Culture& culture) {
        // Adds to the text already in out instead of replacing it. Both coordinates get the item's
        // format and culture, so {1234, -5} with "N0" under de-DE becomes "(1.234; -5)".
        out += "(" + ToString(p.x, format, culture) + "; " + ToString(p.y, format, culture) + ")";
    }
};

namespace {

// ---- composite items -----------------------------------------------------------------------

struct CompositeCase {
    const char* pattern;
    const char* invariant;
    const char* german;
    // GoogleTest finds this by argument-dependent lookup and shows the pattern when a row fails;
    // without it the struct would be printed as raw bytes.
    friend void PrintTo(const CompositeCase& c, std::ostream* os) { *os << c.pattern; }
};

class CompositeItems : public ::testing::TestWithParam<CompositeCase> {};

// Every row formats the same five arguments: 7, "abc", 1234.5678, true, -0.5f.
TEST_P(CompositeItems, FormatTheArgumentsUnderTheCulture) {
    const auto& c = GetParam();
    // The culture is passed explicitly here and below, so these rows do not depend on whichever
    // culture is current.
    EXPECT_EQ(Format(Culture::Invariant(), c.pattern, 7, "abc", 1234.5678, true, -0.5f),
              c.invariant);
    EXPECT_EQ(Format(Culture::Named("de-DE"), c.pattern, 7, "abc", 1234.5678, true, -0.5f),
              c.german);
}

// Doubled braces are literals and are paired from the left: in "{{{0}}}" the first two give "{",
// then comes the item {0}, and the last two give "}", hence "{7}". "{{0}}" therefore holds no item
// at all. Arguments may be used twice, out of order or not at all.
INSTANTIATE_TEST_SUITE_P(
    IndexesFormatsAndBraces, CompositeItems,
    ::testing::Values(CompositeCase{"{0}", "7", "7"}, CompositeCase{"{1}", "abc", "abc"},
                      CompositeCase{"{2}", "1234.5678", "1234,5678"},
                      CompositeCase{"{3}", "True", "True"}, CompositeCase{"{4}", "-0.5", "-0,5"},
                      CompositeCase{"{2:N0}", "1,235", "1.235"},
                      CompositeCase{"{2:0.##}", "1234.57", "1234,57"},
                      CompositeCase{"{4:P0}", "-50 %", "-50 %"},
                      CompositeCase{"{0:D3}", "007", "007"},
                      CompositeCase{"{0:}", "7", "7"},        // an empty format is "G"
                      CompositeCase{"{1:N0}", "abc", "abc"},  // texts ignore the format
                      CompositeCase{"a{0}b{1}c{0}", "a7babcc7", "a7babcc7"},
                      CompositeCase{"{{{0}}}", "{7}", "{7}"}, CompositeCase{"{{0}}", "{0}", "{0}"},
                      CompositeCase{"}}{{", "}{", "}{"}, CompositeCase{"", "", ""},
                      CompositeCase{"no items at all", "no items at all", "no items at all"}));

// The alignment is a minimum width, applied after the value is formatted: positive pads on the
// left, negative on the right. "{2,10:F1}" first gives "1234.6", six characters, and then four
// spaces in front. Spaces around the alignment are skipped, so "{0 , -3 :D2}" gives "07" and one
// space.
INSTANTIATE_TEST_SUITE_P(
    Alignment, CompositeItems,
    ::testing::Values(CompositeCase{"[{0,5}]", "[    7]", "[    7]"},
                      CompositeCase{"[{0,-5}]", "[7    ]", "[7    ]"},
                      CompositeCase{"[{1,2}]", "[abc]", "[abc]"},  // longer texts are not cut
                      CompositeCase{"[{1,-3}]", "[abc]", "[abc]"},
                      CompositeCase{"[{2,10:F1}]", "[    1234.6]", "[    1234,6]"},
                      CompositeCase{"[{0 , -3 :D2}]", "[07 ]", "[07 ]"},
                      CompositeCase{"[{3,6}{0,-2}]", "[  True7 ]", "[  True7 ]"}));

// Counting bytes would leave the first text only two spaces, and counting code points would give
// the last one three, so the three rows together pin the unit down.
TEST(CompositeFormat, AlignmentCountsUtf16CodeUnits) {
    EXPECT_EQ(Format("[{0,4}]", "\u00E9"), "[   \u00E9]");         // one unit
    EXPECT_EQ(Format("[{0,-4}]", "\u20AC"), "[\u20AC   ]");        // one unit, three bytes
    EXPECT_EQ(Format("[{0,4}]", "\U0001F600"), "[  \U0001F600]");  // a surrogate pair: two units
}

// ---- composite errors ----------------------------------------------------------------------

struct CompositeErrorCase {
    const char* pattern;
    // Offsets in these messages count from 0 and point at the opening brace of the item, or at the
    // stray closing brace.
    const char* message;
    friend void PrintTo(const CompositeErrorCase& c, std::ostream* os) { *os << c.pattern; }
};

class CompositeErrors : public ::testing::TestWithParam<CompositeErrorCase> {};

// Every row formats two arguments: 1 and "x".
TEST_P(CompositeErrors, AreFormatExceptionsWithTheirPlace) {
    const auto& c = GetParam();
    EXPECT_THROW_MESSAGE(Format(c.pattern, 1, "x"), FormatException, c.message);
}

// Spaces are refused before the index, though they are accepted after it. In "{0}}" the item
// closes at offset 2, which leaves the brace at offset 3 unmatched. Index and alignment share the
// limit 999999, and the alignment is held to it without its sign.
INSTANTIATE_TEST_SUITE_P(
    MalformedItems, CompositeErrors,
    ::testing::Values(
        CompositeErrorCase{"{0", "Format item at offset 0 is not closed in \"{0\"."},
        CompositeErrorCase{"a {0:N0", "Format item at offset 2 is not closed in \"a {0:N0\"."},
        CompositeErrorCase{"ab{", "Format item at offset 2 is not closed in \"ab{\"."},
        CompositeErrorCase{"{0,", "Format item at offset 0 is not closed in \"{0,\"."},
        CompositeErrorCase{"{}", "Format item at offset 0 has no argument index in \"{}\"."},
        CompositeErrorCase{"x{a}", "Format item at offset 1 has no argument index in \"x{a}\"."},
        CompositeErrorCase{"{ 0}", "Format item at offset 0 has no argument index in \"{ 0}\"."},
        CompositeErrorCase{"{-1}", "Format item at offset 0 has no argument index in \"{-1}\"."},
        CompositeErrorCase{"a}b",
                           "Unmatched '}' at offset 1 in \"a}b\" (write '}}' for a literal "
                           "brace)."},
        CompositeErrorCase{"{0}}",
                           "Unmatched '}' at offset 3 in \"{0}}\" (write '}}' for a "
                           "literal brace)."},
        CompositeErrorCase{"{0,}", "Format item at offset 0 has no alignment digits in \"{0,}\"."},
        CompositeErrorCase{"{0,-}",
                           "Format item at offset 0 has no alignment digits in \"{0,-}\"."},
        CompositeErrorCase{"{0,x}",
                           "Format item at offset 0 has no alignment digits in \"{0,x}\"."},
        CompositeErrorCase{"{0x}", "Format item at offset 0 has an unexpected 'x' in \"{0x}\"."},
        CompositeErrorCase{"{0,5x}",
                           "Format item at offset 0 has an unexpected 'x' in \"{0,5x}\"."},
        CompositeErrorCase{"{0\t}",
                           "Format item at offset 0 has an unexpected '\\x09' in \"{0\t}\"."},
        CompositeErrorCase{"{0:{1}}",
                           "Format item at offset 0 has '{' inside its format in \"{0:{1}}\"."},
        CompositeErrorCase{"{1000000}",
                           "Format item at offset 0 has an argument index above "
                           "999999 in \"{1000000}\"."},
        CompositeErrorCase{"{0,-1000000}",
                           "Format item at offset 0 has an alignment above 999999 "
                           "in \"{0,-1000000}\"."}));

// 999999 is within the index limit, so it fails only because no such argument exists. The last two
// rows have a well-formed item; the error comes from formatting the integer 1, so the message
// quotes the number format and gives no offset.
INSTANTIATE_TEST_SUITE_P(
    MissingArgumentsAndBadNumberFormats, CompositeErrors,
    ::testing::Values(
        CompositeErrorCase{"{0}{2}",
                           "Format item at offset 3 refers to argument 2 of \"{0}{2}\", "
                           "but only 2 arguments were given."},
        CompositeErrorCase{"{999999}",
                           "Format item at offset 0 refers to argument 999999 of "
                           "\"{999999}\", but only 2 arguments were given."},
        CompositeErrorCase{"{0:Q}", "Unknown standard number format 'Q'."},
        CompositeErrorCase{"{0:0.0'}", "Number format '0.0'' has an unclosed quote."}));

// The wording follows the count: "no arguments were", "only 1 argument was", and the plural form
// in the table above.
TEST(CompositeFormat, CountsTheArgumentsInTheMessage) {
    EXPECT_THROW_MESSAGE(Format("{0}"), FormatException,
                         "Format item at offset 0 refers to argument 0 of \"{0}\", but no "
                         "arguments were given.");
    EXPECT_THROW_MESSAGE(Format("x {1}", 5), FormatException,
                         "Format item at offset 2 refers to argument 1 of \"x {1}\", but only 1 "
                         "argument was given.");
}

// ---- kinds of arguments --------------------------------------------------------------------

TEST(CompositeFormat, CopiesTextsAsTheyAre) {
    // Braces inside an argument must survive: the expanded text is not scanned again for items.
    const std::string text = "{0} stays";
    const std::string_view view = "view";
    const char* pointer = "pointer";
    // A null character pointer and a nullptr literal both have to come out as empty text. Building
    // a std::string from the null pointer would be undefined behaviour.
    const char* none = nullptr;
    EXPECT_EQ(Format("{0}|{1}|{2}|{3}|{4}|{5}|{6}", text, view, pointer, none, 'c', false, nullptr),
              "{0} stays|view|pointer||c|False|");
}

TEST(CompositeFormat, PassesFormatAndCultureToUserTypes) {
    // The second item has no format, so an empty one arrives, and the comma shows that the culture
    // given to Format was handed on.
    EXPECT_EQ(Format(Culture::Named("de-DE"), "{0:N0} {1}", Qor::Tests::Money{250},
                     Qor::Tests::Money{-1}),
              "<N0|,|250> <|,|-1>");
    EXPECT_EQ(Format(Culture::Named("de-DE"), "{0:N0}", Qor::Tests::Point{1234, -5}),
              "(1.234; -5)");
}

// Hex shows the two's complement bits at the width of the argument's own type. Were an int8_t
// widened to int first, -1 would give FFFFFFFF instead of FF.
TEST(CompositeFormat, WritesNegativeHexInTheWidthOfTheArgumentsType) {
    EXPECT_EQ(
        Format("{0:X} {1:X} {2:X} {3:x}", std::int8_t{-1}, std::int16_t{-2}, -3, std::int64_t{-4}),
        "FF FFFE FFFFFFFD fffffffffffffffc");
    // The uint8_t must be taken as a number, not a character: 10 is A, padded with zeros to four
    // digits.
    EXPECT_EQ(Format("{0:X4} {1:X}", std::uint8_t{10}, std::uint64_t{0xDEADBEEFu}),
              "000A DEADBEEF");
}

TEST(CompositeFormat, UsesTheCurrentCultureWhenNoneIsGiven) {
    Culture::SetCurrent(Culture::Named("de-DE"));
    // Formatted into a string while de-DE is current, so that it can be compared after the culture
    // is put back.
    const std::string german = Format("{0} {1:N1}", 1.5, 1234.56);
    // The current culture outlives this test, so it is reset before the checks. The last one
    // relies on that, as would any later test that passes no culture and expects a decimal point.
    Culture::SetCurrent(Culture::Invariant());
    EXPECT_EQ(german, "1,5 1.234,6");
    EXPECT_EQ(Format("{0} {1:N1}", 1.5, 1234.56), "1.5 1,234.6");
}

}  // namespace
}  // namespace Qor::Platform
