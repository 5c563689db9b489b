#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Qor::Platform::Serialization {

// Reads the primitive encodings of the binary object layout from bytes that come from outside
// (a file, the network): every read is checked against the bytes that remain, and every defect
// (too few bytes, a count or length that the remaining bytes cannot hold, a value out of range,
// text that is not UTF-8) is a SerializationException naming the offset where it was found.
// Nothing is read past the end and nothing is allocated beyond what the remaining bytes justify.
//
// A reader is a view: the bytes must outlive it. `ReadSection` gives a reader confined to the next
// n bytes (a member of stated length), so a member can never consume its neighbour's bytes.
class BinaryReader {
public:
    // `baseOffset` is the offset of bytes[0] in the whole input; it only shapes error messages.
    explicit BinaryReader(std::span<const std::uint8_t> bytes, std::size_t baseOffset = 0)
        : bytes(bytes), baseOffset(baseOffset) {}

    std::size_t Remaining() const { return bytes.size() - position; }
    bool AtEnd() const { return position == bytes.size(); }
    // The offset of the next byte in the whole input.
    std::size_t Offset() const { return baseOffset + position; }

    std::uint8_t ReadByte();
    std::uint8_t PeekByte() const;
    bool ReadBool();
    std::int16_t ReadInt16() {
        return static_cast<std::int16_t>(ReadLittleEndian<std::uint16_t>());
    }
    std::uint16_t ReadUInt16() { return ReadLittleEndian<std::uint16_t>(); }
    std::int32_t ReadInt32() {
        return static_cast<std::int32_t>(ReadLittleEndian<std::uint32_t>());
    }
    std::uint32_t ReadUInt32() { return ReadLittleEndian<std::uint32_t>(); }
    std::int64_t ReadInt64() {
        return static_cast<std::int64_t>(ReadLittleEndian<std::uint64_t>());
    }
    std::uint64_t ReadUInt64() { return ReadLittleEndian<std::uint64_t>(); }
    double ReadDouble();
    std::span<const std::uint8_t> ReadBytes(std::size_t count);
    void Skip(std::size_t count) { ReadBytes(count); }

    // A variable-length integer: a byte from -120 to 127 is the value; the codes 0x80 (int64),
    // 0x81 (uint64), 0x82 (int32), 0x83 (uint32), 0x84 (int16), 0x85 (uint16), 0x86 (int8) and
    // 0x87 (uint8) are followed by a value of that width, which must fit a signed 32-bit integer.
    std::int32_t ReadVarInt32();

    // A member length: a variable-length integer from 0 to Remaining().
    std::size_t ReadLength();

    // A reader over the next `length` bytes; this reader moves past them.
    BinaryReader ReadSection(std::size_t length);

    // A text in the form BinaryWriter::WriteText writes, or the older form of a positive header n
    // followed by n UTF-16 code units. No text gives std::nullopt. The UTF-8 bytes must be valid
    // and agree with the stated UTF-16 length.
    std::optional<std::string> ReadOptionalText();
    // The same, where no text is a defect (a map key, a set element).
    std::string ReadText();

    // A collection header: -1 (no collection) gives std::nullopt; otherwise a count from 0 up to
    // what the remaining bytes can hold when each element takes at least `minElementSize` bytes.
    std::optional<std::size_t> ReadCount(std::size_t minElementSize);

    // Throws a SerializationException with `message` followed by " at offset <Offset()>".
    [[noreturn]] void Fail(std::string_view message) const;
    [[noreturn]] void FailAt(std::size_t offset, std::string_view message) const;

private:
    void Require(std::size_t count) const;

    template <class U>
    U ReadLittleEndian() {
        Require(sizeof(U));
        U value = 0;
        for (std::size_t i = 0; i < sizeof(U); ++i)
            value = static_cast<U>(value |
                                   static_cast<U>(static_cast<U>(bytes[position + i]) << (8 * i)));
        position += sizeof(U);
        return value;
    }

    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
    std::size_t baseOffset;
};

}  // namespace Qor::Platform::Serialization
