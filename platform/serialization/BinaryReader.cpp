/*
 * Decodes the binary layout by moving one position forward over a borrowed span. Reads check the
 * bytes left through Require before touching them, and the composite forms (variable-length
 * integers, lengths, texts, counts) are built on the fixed-width reads. Those forms note their
 * starting offset first, so a bad value is reported where it begins and not where reading stopped.
 * A failed read may leave the position advanced, so a reader is not fit for a retry after an
 * exception.
 */
#include "platform/serialization/BinaryReader.h"

#include <bit>
#include <limits>

#include "platform/core/Exceptions.h"
#include "platform/core/Utf.h"

namespace Qor::Platform::Serialization {

void BinaryReader::FailAt(std::size_t offset, std::string_view message) const {
    throw SerializationException(std::string(message) + " at offset " + std::to_string(offset));
}

void BinaryReader::Fail(std::string_view message) const { FailAt(Offset(), message); }

void BinaryReader::Require(std::size_t count) const {
    // Comparing with the remainder, and not position + count with the size, cannot overflow for a
    // huge count.
    if (count > Remaining())
        Fail("Unexpected end of data (" + std::to_string(count) + " bytes needed, " +
             std::to_string(Remaining()) + " left)");
}

std::uint8_t BinaryReader::ReadByte() {
    Require(1);
    return bytes[position++];
}

std::uint8_t BinaryReader::PeekByte() const {
    Require(1);
    return bytes[position];
}

// Any nonzero byte reads as true, not just 1.
bool BinaryReader::ReadBool() { return ReadByte() != 0; }

double BinaryReader::ReadDouble() {
    return std::bit_cast<double>(ReadLittleEndian<std::uint64_t>());
}

// The result points into the input and is not a copy, so it lives only as long as those bytes do.
std::span<const std::uint8_t> BinaryReader::ReadBytes(std::size_t count) {
    Require(count);
    auto result = bytes.subspan(position, count);
    position += count;
    return result;
}

std::int32_t BinaryReader::ReadVarInt32() {
    const std::size_t start = Offset();
    const auto code = static_cast<std::int8_t>(ReadByte());
    // As signed bytes, 0x88 to 0xFF are -120 to -1 and 0x00 to 0x7F are 0 to 127, each its own
    // value. Only 0x80 to 0x87 fall below -120 and act as codes: 84 2C 01 gives 300.
    if (code >= -120) return code;
    constexpr std::int64_t min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t max = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    switch (static_cast<std::uint8_t>(code)) {
        case 0x80:
            value = ReadInt64();
            break;
        case 0x81: {
            const std::uint64_t wide = ReadUInt64();
            // Checked while still unsigned: eight FF bytes cast to int64 would become -1 and pass
            // the range check below.
            if (wide > static_cast<std::uint64_t>(max))
                FailAt(start, "Variable-length integer out of the 32-bit range");
            value = static_cast<std::int64_t>(wide);
            break;
        }
        case 0x82:
            value = ReadInt32();
            break;
        case 0x83:
            value = ReadUInt32();
            break;
        case 0x84:
            value = ReadInt16();
            break;
        case 0x85:
            value = ReadUInt16();
            break;
        case 0x86:
            value = static_cast<std::int8_t>(ReadByte());
            break;
        default:
            value = ReadByte();
            break;  // 0x87, the last code below -120
    }
    if (value < min || value > max)
        FailAt(start, "Variable-length integer out of the 32-bit range");
    return static_cast<std::int32_t>(value);
}

std::size_t BinaryReader::ReadLength() {
    const std::size_t start = Offset();
    const std::int32_t length = ReadVarInt32();
    if (length < 0) FailAt(start, "Negative member length " + std::to_string(length));
    // Remaining() is taken after the integer itself was read, so the length covers only what
    // follows it.
    if (static_cast<std::size_t>(length) > Remaining())
        FailAt(start, "Member length " + std::to_string(length) + " exceeds the " +
                          std::to_string(Remaining()) + " bytes left");
    return static_cast<std::size_t>(length);
}

BinaryReader BinaryReader::ReadSection(std::size_t length) {
    // Taken before ReadBytes moves on, so the section reports offsets in the whole input: a fault
    // 3 bytes into a section starting at 40 is reported at 43.
    const std::size_t start = Offset();
    return BinaryReader(ReadBytes(length), start);
}

std::optional<std::string> BinaryReader::ReadOptionalText() {
    const std::size_t start = Offset();
    const std::int32_t header = ReadInt32();
    if (header == -1) return std::nullopt;
    if (header == 0) return std::string();
    if (header > 0) {
        // The older form: n UTF-16 code units.
        const auto units = static_cast<std::size_t>(header);
        // Halving first decides correctly for odd remainders: with 5 bytes left, 3 units exceed 2
        // and Require(6) throws. The string is allocated only after the bytes are known to be
        // there.
        if (units > Remaining() / 2) Require(units * 2);
        const auto raw = ReadBytes(units * 2);
        std::u16string utf16(units, u'\0');
        for (std::size_t i = 0; i < units; ++i)
            utf16[i] = static_cast<char16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
        if (!IsValidUtf16(utf16)) FailAt(start, "Invalid UTF-16 in text");
        return Utf16ToUtf8(utf16);
    }
    // Header -3 means 2 bytes. The complement is defined for every negative header, while negating
    // the smallest 32-bit integer would overflow.
    const auto byteCount = static_cast<std::size_t>(~header);
    const std::int32_t utf16Length = ReadInt32();
    const auto raw = ReadBytes(byteCount);
    const std::string_view utf8(reinterpret_cast<const char*>(raw.data()), raw.size());
    if (!IsValidUtf8(utf8)) FailAt(start, "Invalid UTF-8 in text");
    // The two counts differ outside ASCII: "é" is 2 bytes but 1 unit, and a character above U+FFFF
    // is 4 bytes but 2 units.
    const std::size_t actual = Utf16Length(utf8);
    if (utf16Length < 0 || static_cast<std::size_t>(utf16Length) != actual)
        FailAt(start, "UTF-16 length " + std::to_string(utf16Length) +
                          " of text does not match its UTF-8 bytes (" + std::to_string(actual) +
                          ")");
    return std::string(utf8);
}

std::string BinaryReader::ReadText() {
    const std::size_t start = Offset();
    auto text = ReadOptionalText();
    if (!text) FailAt(start, "Absent text where a text is required");
    return std::move(*text);
}

std::optional<std::size_t> BinaryReader::ReadCount(std::size_t minElementSize) {
    const std::size_t start = Offset();
    const std::int32_t count = ReadInt32();
    if (count == -1) return std::nullopt;
    if (count < 0) FailAt(start, "Invalid collection count " + std::to_string(count));
    const auto elements = static_cast<std::size_t>(count);
    if (minElementSize == 0) minElementSize = 1;  // every encoding takes at least one byte
    // Dividing avoids an overflow in count times size. With 20 bytes left and elements of at least
    // 8, a count of 2 passes and 3 fails, so callers may reserve memory for the result.
    if (elements > Remaining() / minElementSize)
        FailAt(start, "Collection count " + std::to_string(count) + " exceeds what the " +
                          std::to_string(Remaining()) + " bytes left can hold");
    return elements;
}

}  // namespace Qor::Platform::Serialization
