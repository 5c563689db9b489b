/*
 * Pins down the conversions between UTF-8 and UTF-16 from both sides: texts that must convert and
 * texts that must be refused with an exact message. Three parameterized suites feed tables of
 * literals through the validity checks, the length count and the converters, so that these have to
 * agree on each row. The plain tests then drive the one-code-point decoder and the append
 * functions directly. The last two sweep the whole scalar range and large sets of byte sequences,
 * using the encoder to decide what the validator should accept.
 */
#include "platform/core/Utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform {
namespace {

// ---- well-formed texts

struct ValidCase {
    // Both texts carry their own length, so a row may hold a NUL in the middle and the comparisons
    // still cover what follows it.
    std::string utf8;
    std::u16string utf16;
};

class UtfValid : public ::testing::TestWithParam<ValidCase> {};

TEST_P(UtfValid, ConvertsBothWaysAndCountsUtf16Units) {
    const auto& c = GetParam();
    EXPECT_TRUE(IsValidUtf8(c.utf8));
    EXPECT_TRUE(IsValidUtf16(c.utf16));
    // The length is asked of the UTF-8 text but counted in UTF-16 units: the five bytes F0 90 8D
    // 88 21 give 3, two for the surrogate pair and one for the exclamation mark.
    EXPECT_EQ(Utf16Length(c.utf8), c.utf16.size());
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
}

// The rows sit on the edges where the encoded length changes: 7F is the last one-byte value, C2 80
// the first two-byte one, DF BF the last. The row with a NUL passes explicit lengths, because
// construction from a plain literal would stop at the NUL and leave just "a".
INSTANTIATE_TEST_SUITE_P(
    Table, UtfValid,
    ::testing::Values(ValidCase{"", u""}, ValidCase{"a", u"a"},
                      ValidCase{std::string("a\0b", 3),
                                std::u16string(u"a\0b", 3)},  // NUL is a character
                      ValidCase{"\x7F", u"\x7F"},
                      ValidCase{"\xC2\x80", u"\x0080"},                  // smallest two-byte form
                      ValidCase{"\xC3\xA9t\xC3\xA9", u"\x00E9t\x00E9"},  // é t é
                      ValidCase{"\xDF\xBF", u"\x07FF"},
                      ValidCase{"\xE0\xA0\x80", u"\x0800"},  // smallest three-byte form
                      ValidCase{"\xE2\x82\xAC", u"\x20AC"},  // €
                      ValidCase{"\xED\x9F\xBF", u"\xD7FF"},  // just below the surrogates
                      ValidCase{"\xEE\x80\x80", u"\xE000"},  // just above them
                      ValidCase{"\xEF\xBF\xBF", u"\xFFFF"},
                      ValidCase{"\xF0\x90\x80\x80", u"\xD800\xDC00"},    // U+10000, two units
                      ValidCase{"\xF0\x90\x8D\x88!", u"\xD800\xDF48!"},  // U+10348
                      ValidCase{"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"}));  // U+10FFFF, the last

// ---- malformed UTF-8

struct MalformedCase {
    std::string utf8;
    // Points at a string literal, which lives as long as the program, so the row needs no copy of
    // it.
    const char* message;
};

class UtfMalformed : public ::testing::TestWithParam<MalformedCase> {};

// Counting and converting must fail with the same text, so a caller that asks for the length first
// sees the same error as one that converts at once.
TEST_P(UtfMalformed, IsRejectedWithTheBytesAndTheirIndex) {
    const auto& c = GetParam();
    EXPECT_FALSE(IsValidUtf8(c.utf8));
    EXPECT_THROW_MESSAGE(Utf16Length(c.utf8), ArgumentException, c.message);
    EXPECT_THROW_MESSAGE(Utf8ToUtf16(c.utf8), ArgumentException, c.message);
}

// Builds the expected message by joining adjacent literals, so the shown bytes must be a literal
// too, while the index is a bare number that gets stringized. For "ab\xBF", "BF" and 2 the message
// starts "Unable to translate bytes [BF] at index 2".
#define QOR_MALFORMED(bytes, shown, index)                              \
    MalformedCase {                                                     \
        bytes, "Unable to translate bytes [" shown "] at index " #index \
               " from specified code page to "                          \
               "Unicode."                                               \
    }

// The bytes shown are those that could still have begun a well-formed sequence. E0 80 80 reports
// only E0, since 80 cannot follow E0, while E2 82 reports both bytes because only the third is
// absent. Indexes count bytes, so C3 A9 C3 fails at 2. The literals before "A" are split because a
// hex escape swallows each hex digit that follows, and "\xC3A" would be read as one escape.
INSTANTIATE_TEST_SUITE_P(
    Table, UtfMalformed,
    ::testing::Values(QOR_MALFORMED("\x80", "80", 0),  // continuation byte alone
                      QOR_MALFORMED("ab\xBF", "BF", 2),
                      QOR_MALFORMED("\xC0\x80", "C0", 0),          // overlong NUL
                      QOR_MALFORMED("\xC1\xBF", "C1", 0),          // overlong U+007F
                      QOR_MALFORMED("\xE0\x80\x80", "E0", 0),      // overlong three-byte
                      QOR_MALFORMED("\xE0\x9F\xBF", "E0", 0),      // overlong U+07FF
                      QOR_MALFORMED("\xF0\x8F\xBF\xBF", "F0", 0),  // overlong U+FFFF
                      QOR_MALFORMED("\xED\xA0\x80", "ED", 0),      // surrogate U+D800
                      QOR_MALFORMED("x\xED\xBF\xBF", "ED", 1),     // surrogate U+DFFF
                      QOR_MALFORMED("\xF4\x90\x80\x80", "F4", 0),  // U+110000
                      QOR_MALFORMED("\xF5\x80\x80\x80", "F5", 0),  // no such lead byte
                      QOR_MALFORMED("\xFF", "FF", 0), QOR_MALFORMED("\xFE\xFF", "FE", 0),
                      QOR_MALFORMED("\xC3", "C3", 0),  // cut short at the end
                      QOR_MALFORMED("\xE2\x82", "E2 82", 0),
                      QOR_MALFORMED("\xF0\x90\x8D", "F0 90 8D", 0),
                      QOR_MALFORMED("\xC3\xA9\xC3", "C3", 2),
                      QOR_MALFORMED("\xC3"
                                    "A",
                                    "C3", 0),  // cut short by another character
                      QOR_MALFORMED("\xE2\x82"
                                    "A",
                                    "E2 82", 0),
                      QOR_MALFORMED("\xF0\x90\x8D\xC3\xA9", "F0 90 8D", 0)));

#undef QOR_MALFORMED

// ---- malformed UTF-16

struct UnpairedCase {
    std::u16string utf16;
    const char* message;
};

class UtfUnpaired : public ::testing::TestWithParam<UnpairedCase> {};

// Only the UTF-16 to UTF-8 direction can meet a lone surrogate as a unit; in UTF-8 the same values
// show up as malformed bytes, which the suite above covers.
TEST_P(UtfUnpaired, IsRejectedWithTheUnitAndItsIndex) {
    const auto& c = GetParam();
    EXPECT_FALSE(IsValidUtf16(c.utf16));
    EXPECT_THROW_MESSAGE(Utf16ToUtf8(c.utf16), ArgumentException, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UtfUnpaired,
    ::testing::Values(
        UnpairedCase{
            u"\xD800",
            "Unable to translate Unicode character \\uD800 at index 0 to specified code page."},
        UnpairedCase{
            u"ab\xDBFF",
            "Unable to translate Unicode character \\uDBFF at index 2 to specified code page."},
        UnpairedCase{
            u"\xD800"
            "a",
            "Unable to translate Unicode character \\uD800 at index 0 to specified code page."},
        UnpairedCase{
            u"\xD800\xD800\xDC00",
            "Unable to translate Unicode character \\uD800 at index 0 to specified code page."},
        UnpairedCase{
            u"a\xDC00",
            "Unable to translate Unicode character \\uDC00 at index 1 to specified code page."},
        UnpairedCase{
            u"\xD800\xDC00\xDFFF",
            "Unable to translate Unicode character \\uDFFF at index 2 to specified code page."}));

// ---- decoding one code point at a time

TEST(Utf, DecodesOneCodePointAtATime) {
    // Sequences of one, two, three and four bytes in a row, ten bytes in total, so the loop visits
    // positions 0, 1, 3 and 6.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x90\x8D\x88";
    std::vector<char32_t> codePoints;
    std::vector<std::size_t> lengths;
    for (std::size_t position = 0; position < text.size();) {
        char32_t codePoint = 0;
        const std::size_t length = DecodeUtf8(text, position, codePoint);
        // This has to end the test: with a length of zero the position would stand still and the
        // loop would not finish.
        ASSERT_NE(length, 0u) << "at " << position;
        codePoints.push_back(codePoint);
        lengths.push_back(length);
        position += length;
    }
    EXPECT_EQ(codePoints, (std::vector<char32_t>{U'a', U'\u00E9', U'\u20AC', U'\U00010348'}));
    EXPECT_EQ(lengths, (std::vector<std::size_t>{1, 2, 3, 4}));
}

TEST(Utf, DecodingStopsAtTheEndAndAtMalformedBytes) {
    // A marker that none of the inputs decodes to; the check further down shows that failed
    // decodes leave the output untouched.
    char32_t codePoint = U'?';
    EXPECT_EQ(DecodeUtf8("", 0, codePoint), 0u);
    // A position at the end and one far beyond it both give zero and no exception.
    EXPECT_EQ(DecodeUtf8("a", 1, codePoint), 0u);
    EXPECT_EQ(DecodeUtf8("a", 7, codePoint), 0u);
    // The view ends inside the sequence: the bytes after it are never read.
    const std::string longer = "\xE2\x82\xAC";
    EXPECT_EQ(DecodeUtf8(std::string_view(longer.data(), 2), 0, codePoint), 0u);
    EXPECT_EQ(DecodeUtf8("\xED\xA0\x80", 0, codePoint), 0u);
    EXPECT_EQ(codePoint, U'?');
    // Gives the number of bytes at fault from a position, and zero where nothing is wrong. The
    // cut-off E2 82 counts 2, the whole sequence 0, its middle byte 82 taken alone 1, and the end
    // of the text 0.
    EXPECT_EQ(MalformedUtf8Length(std::string_view(longer.data(), 2), 0), 2u);
    EXPECT_EQ(MalformedUtf8Length(longer, 0), 0u);
    EXPECT_EQ(MalformedUtf8Length(longer, 1), 1u);
    EXPECT_EQ(MalformedUtf8Length(longer, 3), 0u);
}

TEST(Utf, EncodingRejectsValuesThatAreNotScalarValues) {
    std::string utf8;
    std::u16string utf16;
    // Both ends of the surrogate range, the first value past U+10FFFF and the largest 32-bit
    // value.
    for (char32_t bad :
         {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}, char32_t{0xFFFFFFFF}}) {
        EXPECT_THROW_MESSAGE(AppendUtf8(utf8, bad), ArgumentException,
                             "Invalid Unicode code point.");
        EXPECT_THROW_MESSAGE(AppendUtf16(utf16, bad), ArgumentException,
                             "Invalid Unicode code point.");
    }
    // The strings are shared by the four rounds, so a byte or unit written before one of the
    // throws would show here.
    EXPECT_TRUE(utf8.empty());
    EXPECT_TRUE(utf16.empty());
}

// Every scalar value survives both conversions, and decodes to itself.
TEST(Utf, EveryScalarValueRoundTrips) {
    for (char32_t value = 0; value <= 0x10FFFF; ++value) {
        // Surrogates are not scalar values, and the append functions throw on them.
        if (value >= 0xD800 && value <= 0xDFFF) continue;
        std::string utf8;
        AppendUtf8(utf8, value);
        std::u16string utf16;
        AppendUtf16(utf16, value);
        char32_t decoded = 0;
        // The assertions here stop at the first failure; otherwise one broken range could report
        // many thousands of values.
        ASSERT_EQ(DecodeUtf8(utf8, 0, decoded), utf8.size())
            << std::hex << static_cast<std::uint32_t>(value);
        ASSERT_EQ(decoded, value);
        // The shortest form is required: 0x7FF takes two bytes, 0x800 three and 0x10000 four.
        ASSERT_EQ(utf8.size(), value < 0x80 ? 1u : value < 0x800 ? 2u : value < 0x10000 ? 3u : 4u);
        ASSERT_EQ(Utf16Length(utf8), utf16.size());
        ASSERT_EQ(Utf8ToUtf16(utf8), utf16);
        ASSERT_EQ(Utf16ToUtf8(utf16), utf8);
    }
}

// A sequence that begins with a lead byte of length n is well-formed exactly when it is the
// encoding of some scalar value: checked for every two- and three-byte sequence and for every
// four-byte one with a chosen set of last bytes. The oracle is the encoder, not the decoder.
TEST(Utf, ValidityMatchesTheEncodingsExactly) {
    // Three bytes make a 24-bit key, hence 1 << 24 entries. Two- and three-byte forms can share
    // the table without clashing: two-byte keys such as 0xC3A9 stay below 0x10000, while
    // three-byte keys start at 0xE00000.
    std::vector<bool> encodes(1u << 24, false);      // indexed by the sequence's bytes
    std::vector<bool> encodesFour(1u << 24, false);  // by the first three bytes of four-byte forms
    // One-byte values are left out, since the loops below try only lead bytes from C0 up.
    for (char32_t value = 0x80; value <= 0x10FFFF; ++value) {
        if (value >= 0xD800 && value <= 0xDFFF) continue;
        std::string utf8;
        AppendUtf8(utf8, value);
        std::uint32_t key = 0;
        // Stops after three bytes, so the 64 four-byte forms that differ only in their last byte
        // share a key: F0 90 8D 88 is filed under 0xF0908D.
        for (std::size_t i = 0; i < utf8.size() && i < 3; ++i)
            key = key << 8 | static_cast<unsigned char>(utf8[i]);
        if (utf8.size() == 4) {
            // Every continuation byte completes a valid three-byte prefix.
            encodesFour[key] = true;
            EXPECT_EQ(static_cast<unsigned char>(utf8[3]) & 0xC0, 0x80);
        } else {
            encodes[key] = true;
        }
    }
    // C0 and C1 are included although the encoder does not produce them; their entries stay false,
    // so the validator must refuse them with each second byte.
    for (std::uint32_t lead = 0xC0; lead <= 0xDF; ++lead)
        for (std::uint32_t second = 0; second <= 0xFF; ++second) {
            const char bytes[] = {static_cast<char>(lead), static_cast<char>(second)};
            ASSERT_EQ(IsValidUtf8(std::string_view(bytes, 2)), encodes[lead << 8 | second])
                << lead << " " << second;
        }
    for (std::uint32_t lead = 0xE0; lead <= 0xEF; ++lead)
        for (std::uint32_t rest = 0; rest <= 0xFFFF; ++rest) {
            // The casts keep the low eight bits, so a rest of 0x82AC gives the bytes 82 and AC.
            const char bytes[] = {static_cast<char>(lead), static_cast<char>(rest >> 8),
                                  static_cast<char>(rest)};
            ASSERT_EQ(IsValidUtf8(std::string_view(bytes, 3)), encodes[lead << 16 | rest])
                << lead << " " << rest;
        }
    for (std::uint32_t lead = 0xF0; lead <= 0xFF; ++lead)
        for (std::uint32_t middle = 0; middle <= 0xFFFF; ++middle)
            for (const unsigned last : {0x00u, 0x7Fu, 0x80u, 0xBFu, 0xC0u, 0xFFu}) {
                const char bytes[] = {static_cast<char>(lead), static_cast<char>(middle >> 8),
                                      static_cast<char>(middle), static_cast<char>(last)};
                const bool expected = encodesFour[lead << 16 | middle] && (last & 0xC0) == 0x80;
                ASSERT_EQ(IsValidUtf8(std::string_view(bytes, 4)), expected)
                    << lead << " " << middle << " " << last;
            }
}

}  // namespace
}  // namespace Qor::Platform
