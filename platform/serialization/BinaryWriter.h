#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Qor::Platform::Serialization {

// Appends the primitive encodings of the binary object layout to one growing byte buffer. All
// multi-byte numbers are little-endian, two's complement. Nothing is ever written partially: a
// value the layout cannot hold is refused with a SerializationException before any of its bytes
// are appended.
class BinaryWriter {
public:
    BinaryWriter() = default;
    explicit BinaryWriter(std::size_t capacity) { bytes.reserve(capacity); }

    void WriteByte(std::uint8_t value) { bytes.push_back(value); }
    void WriteBool(bool value) { bytes.push_back(value ? 1 : 0); }
    void WriteInt16(std::int16_t value) { WriteLittleEndian(static_cast<std::uint16_t>(value)); }
    void WriteUInt16(std::uint16_t value) { WriteLittleEndian(value); }
    void WriteInt32(std::int32_t value) { WriteLittleEndian(static_cast<std::uint32_t>(value)); }
    void WriteUInt32(std::uint32_t value) { WriteLittleEndian(value); }
    void WriteInt64(std::int64_t value) { WriteLittleEndian(static_cast<std::uint64_t>(value)); }
    void WriteUInt64(std::uint64_t value) { WriteLittleEndian(value); }
    void WriteDouble(double value);
    void WriteBytes(std::span<const std::uint8_t> data);
    void WriteZeros(std::size_t count) { bytes.insert(bytes.end(), count, 0); }

    // The variable-length form of a signed 32-bit integer: the byte itself for -120..127, 0x86 and
    // one byte for -128..-121, 0x84 and two bytes within 16 bits, 0x82 and four bytes otherwise.
    void WriteVarInt32(std::int32_t value);
    // The same form into `out` (at least 5 bytes); gives the number of bytes used.
    static std::size_t EncodeVarInt32(std::int32_t value, std::uint8_t* out);

    // A text: the 32-bit header -1 for no text, 0 for the empty text; otherwise the complement of
    // the UTF-8 byte count, the count of UTF-16 code units (32 bits), then the UTF-8 bytes. A text
    // that is not valid UTF-8 is refused (it could not be read back).
    void WriteText(std::string_view utf8);
    void WriteAbsentText() { WriteInt32(-1); }
    void WriteOptionalText(const std::optional<std::string>& text);

    // A collection header: the element count, or -1 for no collection. Counts above the 32-bit
    // range are refused.
    void WriteCount(std::size_t count);

    std::size_t Size() const { return bytes.size(); }
    const std::vector<std::uint8_t>& Bytes() const { return bytes; }
    std::vector<std::uint8_t> TakeBytes() { return std::move(bytes); }

    // Inserts `data` at `position` (at most Size()), moving the bytes after it. Used to put an
    // object's header in front of its members once their lengths are known.
    void Insert(std::size_t position, std::span<const std::uint8_t> data);

private:
    template <class U>
    void WriteLittleEndian(U value) {
        for (std::size_t i = 0; i < sizeof(U); ++i)
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }

    std::vector<std::uint8_t> bytes;
};

}  // namespace Qor::Platform::Serialization
