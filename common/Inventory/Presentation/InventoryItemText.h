#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "common/BigNumbers/BigDouble.h"
#include "common/Inventory/Presentation/InventoryItemPresentationConfig.h"

namespace Qor::Items::InventoryItemText {

// Every occurrence of `placeholder` in `text` replaced by `value`, left to right; the replacement
// itself is not searched again.
std::string ReplaceAll(std::string text, std::string_view placeholder, std::string_view value);

// The format with "{amount}" replaced by the amount text (the empty text when the type's
// DisplayAmount is off), then "{name}" by the singular name when `isOne`, else the plural, then
// "{sprite}" by the icon tag. A format without placeholders comes back unchanged.
std::string Compose(const InventoryItemPresentationConfig& config, std::string_view format,
                    std::string_view amountText, bool isOne);

// Compose with the amount's display text (of the larger of 0 and the amount when the type does
// not present negative amounts); the singular name for an amount equal to 1.
std::string Of(const InventoryItemPresentationConfig& config, std::string_view format,
               const BigDouble& amount);

// The monospace width of abbreviated whole amounts, in em.
inline constexpr float AmountMonoSpace = 0.56f;

// Compose with the amount abbreviated inside the monospace tag ("<mspace=0.56em>12.3k</mspace>"),
// of 0 for a negative amount when the type does not present negative amounts; the singular name
// for an amount of 1 (before any clamping).
std::string Of(const InventoryItemPresentationConfig& config, std::string_view format,
               std::int32_t amount);

// As the integer form; the float is floored by the abbreviation, and clamped to at least 0 first
// when the type does not present negative amounts.
std::string Of(const InventoryItemPresentationConfig& config, std::string_view format,
               float amount);

}  // namespace Qor::Items::InventoryItemText
