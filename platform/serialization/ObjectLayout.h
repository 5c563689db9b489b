#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

#include "platform/core/Exceptions.h"
#include "platform/serialization/BinaryReader.h"
#include "platform/serialization/BinaryWriter.h"

// The frame of a version-tolerant object: one byte, the member count n (0 to 249 when written;
// any byte but 0xFF when read; 0xFF alone stands for no object), n variable-length integers, the
// byte length of each member, then the members. Records use it through Record.h; it is public
// for code that writes or inspects objects member by member.

namespace Qor::Platform::Serialization {

// Writes a version-tolerant object whose members are encoded one after another by the caller:
// each `Member` call encodes one member and records its length; `Finish` puts the header (the
// count and the lengths) in front of them. Refuses 250 members or more.
class ObjectWriter {
public:
    static constexpr std::size_t MaxMembers = 249;

    explicit ObjectWriter(BinaryWriter& writer) : writer(writer), start(writer.Size()) {}

    template <class WriteMember>
    void Member(WriteMember&& writeMember) {
        if (count == MaxMembers)
            throw SerializationException("Cannot write an object of more than 249 members");
        const std::size_t before = writer.Size();
        writeMember(writer);
        const std::size_t length = writer.Size() - before;
        if (length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw SerializationException("Cannot write a member of more than 2147483647 bytes");
        lengths[count++] = static_cast<std::int32_t>(length);
    }
    void EmptyMember() {
        Member([](BinaryWriter&) {});
    }
    void Finish();

private:
    BinaryWriter& writer;
    std::size_t start;
    std::size_t count = 0;
    std::array<std::int32_t, MaxMembers> lengths{};
};

inline void ObjectWriter::Finish() {
    std::array<std::uint8_t, 1 + 5 * MaxMembers> header{};
    std::size_t used = 0;
    header[used++] = static_cast<std::uint8_t>(count);
    for (std::size_t i = 0; i < count; ++i)
        used += BinaryWriter::EncodeVarInt32(lengths[i], header.data() + used);
    writer.Insert(start, std::span<const std::uint8_t>(header.data(), used));
}

// Reads the header of a version-tolerant object and hands out its members' bytes in order.
class ObjectReader {
public:
    static constexpr std::uint8_t NoObject = 0xFF;

    // Reads the count and the lengths; the reader must not be at the byte 0xFF (see IsAbsent).
    explicit ObjectReader(BinaryReader& reader) : reader(reader) {
        count = reader.ReadByte();
        for (std::size_t i = 0; i < count; ++i) lengths[i] = reader.ReadLength();
    }

    // True (and the byte consumed) when the next object is the absent object 0xFF.
    static bool ReadAbsent(BinaryReader& reader) {
        if (reader.PeekByte() != NoObject) return false;
        reader.ReadByte();
        return true;
    }

    std::size_t Count() const { return count; }
    std::size_t Length(std::size_t index) const { return lengths[index]; }
    // The next member's bytes, in order; every member must be taken or skipped in turn.
    BinaryReader Next() { return reader.ReadSection(lengths[next++]); }
    // Skips every member not taken yet.
    void SkipRest() {
        while (next < count) reader.Skip(lengths[next++]);
    }

private:
    BinaryReader& reader;
    std::size_t count = 0;
    std::size_t next = 0;
    std::array<std::size_t, 254> lengths{};
};

}  // namespace Qor::Platform::Serialization
