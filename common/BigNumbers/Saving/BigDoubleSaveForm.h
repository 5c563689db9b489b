#pragma once
#include <cstdint>

#include "common/BigNumbers/BigDouble.h"
#include "platform/serialization/Codec.h"
#include "platform/serialization/TreeCodec.h"

namespace Qor::Platform::Serialization {

// A BigDouble held directly in a save record: 16 bytes with no header, the mantissa (IEEE 754
// binary64) then the exponent (64-bit two's complement). What is read is normalised, so a file
// can never hand the arithmetic a mantissa outside [1, 10); every value the type itself holds
// reads back unchanged.
template <>
struct Codec<BigDouble> {
    static constexpr std::size_t MinSize = 16;
    static void Write(BinaryWriter& writer, const BigDouble& value) {
        writer.WriteDouble(value.Mantissa());
        writer.WriteInt64(value.Exponent());
    }
    static void Read(BinaryReader& reader, BigDouble& value) {
        const double mantissa = reader.ReadDouble();
        const std::int64_t exponent = reader.ReadInt64();
        value = BigDouble::Normalize(mantissa, exponent);
    }
};

// Its tree form (JSON {"Mantissa": m, "Exponent": e}): an object of the two, read normalised; a
// missing one reads as 0.
template <>
struct TreeCodec<BigDouble> {
    static void Write(TreeWriter& writer, const BigDouble& value) {
        writer.BeginObject();
        writer.WriteKey("Mantissa");
        TreeCodec<double>::Write(writer, value.Mantissa());
        writer.WriteKey("Exponent");
        TreeCodec<std::int64_t>::Write(writer, value.Exponent());
        writer.EndObject();
    }
    static void Read(TreeReader& reader, BigDouble& value) {
        double mantissa = 0;
        std::int64_t exponent = 0;
        reader.BeginObject();
        if (reader.EnterMember("Mantissa")) {
            TreeCodec<double>::Read(reader, mantissa);
            reader.Leave();
        }
        if (reader.EnterMember("Exponent")) {
            TreeCodec<std::int64_t>::Read(reader, exponent);
            reader.Leave();
        }
        value = BigDouble::Normalize(mantissa, exponent);
    }
};

}  // namespace Qor::Platform::Serialization
