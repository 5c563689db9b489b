#pragma once
#include <cstdint>
#include <optional>

#include "common/BigNumbers/BigDouble.h"
#include "platform/serialization/Record.h"

namespace Qor::BigNumbers {

// The object form of a BigDouble inside save records that declare it (quest progress): a
// version-tolerant record of two members, so a later version may add members. A present record
// is 19 bytes: 02 08 08, the mantissa (8 bytes), the exponent (8 bytes); no record is the byte FF
// (hold it as std::optional<PackedBigDouble>). Reading follows the record rules: a member stored
// with length 0 or missing keeps its starting value (0 for a new record), each member is decoded
// within its stated length, and further members are skipped.
struct PackedBigDouble {
    double Mantissa = 0;
    std::int64_t Exponent = 0;

    PackedBigDouble() = default;
    PackedBigDouble(double mantissa, std::int64_t exponent)
        : Mantissa(mantissa), Exponent(exponent) {}

    friend bool operator==(const PackedBigDouble&, const PackedBigDouble&) = default;

    static constexpr auto SerializedMembers() {
        return Platform::Serialization::Members(QOR_MEMBER(PackedBigDouble, Mantissa),
                                                QOR_MEMBER(PackedBigDouble, Exponent));
    }
};

namespace PackedBigNumberExtensions {

// No record gives Zero; otherwise the normalised BigDouble(Mantissa, Exponent).
inline BigDouble ToBigNumber(const std::optional<PackedBigDouble>& packed) {
    if (!packed) return BigDouble::Zero;
    return BigDouble(packed->Mantissa, packed->Exponent);
}

// The value's mantissa and exponent, unchanged.
inline PackedBigDouble ToPackedBigNumber(const BigDouble& value) {
    return PackedBigDouble(value.Mantissa(), value.Exponent());
}

}  // namespace PackedBigNumberExtensions

}  // namespace Qor::BigNumbers
