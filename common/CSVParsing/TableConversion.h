#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/BigNumbers/BigDouble.h"
#include "common/Inventory/SerializableInventoryItem.h"
#include "common/Inventory/SerializableInventoryItemCollection.h"
#include "platform/core/TypeName.h"
#include "platform/core/Vector2.h"
#include "platform/ui/Sprite.h"

namespace Qor::Parsing {

// The member names of an enumeration that tables read by name, indexed by the members' numbers
// (0, 1, 2, ...). Specialise it beside the importer that reads the enumeration:
//   template <> struct EnumNames<GearSlot> {
//       static constexpr std::array<std::string_view, 2> Names{"Accessory", "Belt"};
//   };
template <class E>
struct EnumNames;

template <class T>
concept TableEnum = std::is_enum_v<T> && requires {
    EnumNames<T>::Names;
};

// How cells become values. The type-independent work is compiled once, in TableConversion.cpp.
namespace Detail {

// The invariant conversion, which uses no locale:
//   bool: "true" or "false" in any case, blanks around allowed; else FormatException
//         "String '<cell>' was not recognized as a valid Boolean.";
//   integers: blanks around, a sign, decimal digits; else FormatException "The input string
//         '<cell>' was not in a correct format.", and OverflowException "Value was either too
//         large or too small for an Int32." (Int64) when it does not fit;
//   floats: blanks around, a sign, digits with "." as the point and "," as group separators,
//         an exponent; else the same FormatException.
bool ToBool(std::string_view cell);
std::int32_t ToInt32(std::string_view cell);
std::int64_t ToInt64(std::string_view cell);
float ToFloat(std::string_view cell);
double ToDouble(std::string_view cell);
// InvalidCastException "Invalid cast from 'System.String' to '<type>'.".
[[noreturn]] void ThrowInvalidConversion(const std::string& typeName);
// The number of the member named `cell` (letters compared without regard to case), or of the
// member whose number `cell` gives in decimal digits (blanks and a sign allowed). Any other text,
// and a number no member has, is ArgumentException "Requested value '<cell>' was not found.".
std::int32_t ToEnumNumber(std::string_view cell, std::span<const std::string_view> names);

// The invariant conversion of one cell to T: text unchanged, bool, 32- and 64-bit integers,
// 32- and 64-bit floats; any other T is the invalid-conversion error.
template <class T>
T Invariant(std::string_view cell) {
    if constexpr (std::is_same_v<T, std::string>)
        return std::string(cell);
    else if constexpr (std::is_same_v<T, bool>)
        return ToBool(cell);
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return ToInt32(cell);
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return ToInt64(cell);
    else if constexpr (std::is_same_v<T, float>)
        return ToFloat(cell);
    else if constexpr (std::is_same_v<T, double>)
        return ToDouble(cell);
    else
        ThrowInvalidConversion(Platform::TypeName<T>());
}

// A BigDouble by BigDouble::Parse, anything else invariantly (table columns, row cells).
template <class T>
T BigOrInvariant(std::string_view cell) {
    if constexpr (std::is_same_v<T, BigDouble>)
        return BigDouble::Parse(cell);
    else
        return Invariant<T>(cell);
}

// The items of a cell (lists of a record's cells): a BigDouble, an item ("id:amount") or an item
// collection ("a:1,b:2"), anything else invariantly.
template <class T>
T CollectionCell(std::string_view cell) {
    if constexpr (std::is_same_v<T, Items::SerializableInventoryItem>)
        return Items::SerializableInventoryItem::Parse(cell, ':');
    else if constexpr (std::is_same_v<T, Items::SerializableInventoryItemCollection>)
        return Items::SerializableInventoryItemCollection::Parse(cell, ':', ',');
    else
        return BigOrInvariant<T>(cell);
}

// The first cell of a record's column: the list cases, an enumeration by name or number, an
// image (there is no image library to look names up in: always no image).
template <class T>
T RecordCell(std::string_view cell) {
    if constexpr (std::is_same_v<T, Platform::UI::Sprite>)
        return Platform::UI::Sprite{};
    else if constexpr (TableEnum<T>)
        return static_cast<T>(ToEnumNumber(cell, EnumNames<T>::Names));
    else
        return CollectionCell<T>(cell);
}

}  // namespace Detail

}  // namespace Qor::Parsing
