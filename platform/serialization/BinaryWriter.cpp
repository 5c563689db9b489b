/*
 * Encodes values at the end of one growing buffer, in the forms BinaryReader decodes.
 * Variable-length integers are built in a small local array and then appended, while texts and
 * counts are checked before their header goes out. Insert is the one method here that writes
 * anywhere but at the end.
 */
#include "platform/serialization/BinaryWriter.h"

#include <bit>
#include <limits>

#include "platform/core/Exceptions.h"
#include "platform/core/Utf.h"

namespace Qor::Platform::Serialization {

void BinaryWriter::WriteDouble(double value) {
    WriteLittleEndian(std::bit_cast<std::uint64_t>(value));
}

// The data must not point into this writer's own buffer, which may move as it grows.
void BinaryWriter::WriteBytes(std::span<const std::uint8_t> data) {
    bytes.insert(bytes.end(), data.begin(), data.end());
}

std::size_t BinaryWriter::EncodeVarInt32(std::int32_t value, std::uint8_t* out) {
    // Stores the low `count` bytes of `bits` after the code byte, lowest first.
    const auto put = [out](std::size_t count, std::uint32_t bits) {
        for (std::size_t i = 0; i < count; ++i)
            out[1 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    };
    if (value >= -120 && value <= 127) {
        out[0] = static_cast<std::uint8_t>(value);
        return 1;
    }
    // These values would fit one byte, but that byte would be read as a code: -125 is 0x83. It is
    // written as 86 83 instead.
    if (value >= -128 && value <= -121) {
        out[0] = 0x86;
        put(1, static_cast<std::uint32_t>(value));
        return 2;
    }
    if (value >= std::numeric_limits<std::int16_t>::min() &&
        value <= std::numeric_limits<std::int16_t>::max()) {
        out[0] = 0x84;
        put(2, static_cast<std::uint32_t>(value));
        return 3;
    }
    // 40000 does not fit 16 signed bits and becomes 82 40 9C 00 00, the longest form, which sets
    // the 5-byte buffer size.
    out[0] = 0x82;
    put(4, static_cast<std::uint32_t>(value));
    return 5;
}

void BinaryWriter::WriteVarInt32(std::int32_t value) {
    std::uint8_t encoded[5];
    const std::size_t used = EncodeVarInt32(value, encoded);
    bytes.insert(bytes.end(), encoded, encoded + used);
}

void BinaryWriter::WriteText(std::string_view utf8) {
    // Empty text needs its own header: the complement of 0 is -1, which means no text.
    if (utf8.empty()) {
        WriteInt32(0);
        return;
    }
    if (!IsValidUtf8(utf8))
        throw SerializationException("Cannot write a text that is not valid UTF-8");
    // The header is the complement of the byte count, so the count must leave room for it.
    if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw SerializationException("Cannot write a text of more than 2147483647 bytes");
    // "é" is written as -3, then 1, then C3 A9. The UTF-16 count never exceeds the byte count, so
    // it fits 32 bits as well.
    WriteInt32(~static_cast<std::int32_t>(utf8.size()));
    WriteInt32(static_cast<std::int32_t>(Utf16Length(utf8)));
    bytes.insert(bytes.end(), utf8.begin(), utf8.end());
}

void BinaryWriter::WriteOptionalText(const std::optional<std::string>& text) {
    if (text)
        WriteText(std::string_view(*text));
    else
        WriteAbsentText();
}

void BinaryWriter::WriteCount(std::size_t count) {
    // Checked before narrowing, since a larger count could turn negative and even read back as -1,
    // no collection.
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw SerializationException("Cannot write a collection of more than 2147483647 elements");
    WriteInt32(static_cast<std::int32_t>(count));
}

// Offsets noted earlier at or after `position` shift by the size of `data`, which must not point
// into this buffer.
void BinaryWriter::Insert(std::size_t position, std::span<const std::uint8_t> data) {
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(position), data.begin(), data.end());
}

}  // namespace Qor::Platform::Serialization
