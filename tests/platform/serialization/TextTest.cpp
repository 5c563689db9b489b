/*
 * Checks the stored forms of a text by writing and reading single values and comparing exact
 * bytes. A signed 32-bit header selects the form: 0 is empty, -1 is absent, a lower value is the
 * complement of the UTF-8 byte count, and a positive value counts UTF-16 units. In the UTF-8 form
 * the UTF-16 length follows the header and has to agree with the bytes. Malformed input must fail
 * with a message that names the offset.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/serialization/BinaryReader.h"
#include "platform/serialization/BinaryWriter.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Serialization {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct TextCase {
    const char* name;
    std::optional<std::string> text;
    Bytes bytes;
};

class TextForm : public ::testing::TestWithParam<TextCase> {};

// One case drives both directions. The reader gets the expected bytes, not the writer's output, so
// matching mistakes in the two cannot cancel out.
TEST_P(TextForm, IsWrittenAndReadBack) {
    BinaryWriter writer;
    writer.WriteOptionalText(GetParam().text);
    EXPECT_EQ(writer.Bytes(), GetParam().bytes);

    BinaryReader reader(GetParam().bytes);
    EXPECT_EQ(reader.ReadOptionalText(), GetParam().text);
    EXPECT_TRUE(reader.AtEnd());
}

// The header is the complement of the byte count: 1 byte gives -2 (0xFE), 2 give -3 (0xFD), 4 give
// -5 (0xFB). Plain negation would make one byte collide with -1, the mark for absent.
INSTANTIATE_TEST_SUITE_P(
    Utf8Form, TextForm,
    ::testing::Values(
        TextCase{"Empty", std::string(), {0x00, 0x00, 0x00, 0x00}},
        TextCase{"Absent", std::nullopt, {0xFF, 0xFF, 0xFF, 0xFF}},
        TextCase{
            "OneLetter", std::string("k"), {0xFE, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x6B}},
        // "é" is two UTF-8 bytes and one UTF-16 unit.
        TextCase{"TwoByteLetter",
                 std::string("\xC3\xA9"),
                 {0xFD, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0xC3, 0xA9}},
        // U+1F600 lies outside the basic plane: four UTF-8 bytes, two UTF-16 units.
        TextCase{"OutsideBasicPlane",
                 std::string("\xF0\x9F\x98\x80"),
                 {0xFB, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00, 0xF0, 0x9F, 0x98, 0x80}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextForm, OlderUtf16FormIsRead) {
    // Header 2: two UTF-16 code units, "h" and U+00E9.
    const Bytes bytes = {0x02, 0x00, 0x00, 0x00, 0x68, 0x00, 0xE9, 0x00};
    BinaryReader reader(bytes);
    // The unit 0x00E9 comes back as the two bytes C3 A9: both stored forms yield UTF-8 in memory.
    EXPECT_EQ(reader.ReadOptionalText(), std::optional<std::string>("h\xC3\xA9"));
    EXPECT_TRUE(reader.AtEnd());
}

struct BadTextCase {
    const char* name;
    Bytes bytes;
    const char* message;
};

class TextDefects : public ::testing::TestWithParam<BadTextCase> {};

TEST_P(TextDefects, AreRejected) {
    BinaryReader reader(GetParam().bytes);
    EXPECT_THROW_MESSAGE(reader.ReadOptionalText(), SerializationException, GetParam().message);
}

// Extreme headers test the arithmetic. 0x80000000 is the lowest 32-bit integer, whose complement
// is 2147483647 while its negation would overflow; 2147483647 UTF-16 units need 4294967294 bytes,
// more than a signed 32-bit value holds. Missing bytes are reported where they are needed, faulty
// content at the start of the text.
INSTANTIATE_TEST_SUITE_P(
    Malformed, TextDefects,
    ::testing::Values(
        BadTextCase{"ShortHeader",
                    {0xFE, 0xFF},
                    "Unexpected end of data (4 bytes needed, 2 left) at offset 0"},
        BadTextCase{"BytesBeyondTheEnd",
                    {0xF5, 0xFF, 0xFF, 0xFF, 0x0A, 0x00, 0x00, 0x00, 0x61},
                    "Unexpected end of data (10 bytes needed, 1 left) at offset 8"},
        BadTextCase{"HugeByteCount",
                    {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x61},
                    "Unexpected end of data (2147483647 bytes needed, 1 left) at offset 8"},
        BadTextCase{"HugeUtf16Count",
                    {0xFF, 0xFF, 0xFF, 0x7F, 0x61, 0x00},
                    "Unexpected end of data (4294967294 bytes needed, 2 left) at offset 4"},
        BadTextCase{"InvalidUtf8",
                    {0xFE, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0xC3},
                    "Invalid UTF-8 in text at offset 0"},
        BadTextCase{"WrongUtf16Length",
                    {0xFE, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00, 0x6B},
                    "UTF-16 length 2 of text does not match its UTF-8 bytes (1) at offset 0"},
        BadTextCase{"NegativeUtf16Length",
                    {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x6B},
                    "UTF-16 length -1 of text does not match its UTF-8 bytes (1) at offset 0"},
        BadTextCase{"LoneSurrogateInUtf16Form",
                    {0x01, 0x00, 0x00, 0x00, 0x00, 0xD8},
                    "Invalid UTF-16 in text at offset 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextForm, AbsentTextWhereATextIsRequiredIsRejected) {
    const Bytes bytes = {0xFF, 0xFF, 0xFF, 0xFF};
    BinaryReader reader(bytes);
    // ReadText returns a plain string and so has no value for absent, where ReadOptionalText would
    // return an empty optional.
    EXPECT_THROW_MESSAGE(reader.ReadText(), SerializationException,
                         "Absent text where a text is required at offset 0");
}

TEST(TextForm, WritingInvalidUtf8IsRefusedAndWritesNothing) {
    BinaryWriter writer;
    EXPECT_THROW_MESSAGE(writer.WriteText(std::string_view("\xFF")), SerializationException,
                         "Cannot write a text that is not valid UTF-8");
    // The check has to come before the header is written; otherwise a refused text would leave a
    // partial value in the output.
    EXPECT_EQ(writer.Size(), 0u);
}

}  // namespace
}  // namespace Qor::Platform::Serialization
