#pragma once
#include <cstdint>

#include "common/BigNumbers/BigDouble.h"
#include "platform/serialization/Codec.h"

namespace Qor::Platform::Serialization {

// A BigDouble held directly in a save record: 16 bytes with no header, the mantissa (IEEE 754
// binary64) then the exponent (64-bit two's complement). What is read is normalised, so a file
// can never hand the arithmetic a mantissa outside [1, 10); every value the type itself holds
// reads back unchanged. In JSON it is {"Mantissa": m, "Exponent": e}.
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
    static Json ToJson(const BigDouble& value) {
        Json json = Json::object();
        json["Mantissa"] = Codec<double>::ToJson(value.Mantissa());
        json["Exponent"] = value.Exponent();
        return json;
    }
    static void FromJson(const Json& json, BigDouble& value) {
        if (!json.is_object()) FailJson("an object", json);
        double mantissa = 0;
        std::int64_t exponent = 0;
        if (const auto found = json.find("Mantissa"); found != json.end())
            Codec<double>::FromJson(*found, mantissa);
        if (const auto found = json.find("Exponent"); found != json.end())
            Codec<std::int64_t>::FromJson(*found, exponent);
        value = BigDouble::Normalize(mantissa, exponent);
    }
};

}  // namespace Qor::Platform::Serialization
