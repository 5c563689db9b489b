/*
 * Fills an item's display format with its amount, name and icon tag. Each Of overload turns one
 * amount type into text, decides between the singular and plural name, and passes both to Compose,
 * which runs ReplaceAll once per placeholder. Nothing is kept between calls.
 */
#include "common/Inventory/Presentation/InventoryItemText.h"

#include <algorithm>

#include "common/UI/NumericAbbreviation.h"

namespace Qor::Items::InventoryItemText {

std::string ReplaceAll(std::string text, std::string_view placeholder, std::string_view value) {
    // An empty placeholder matches at every position, so the loop below would never end.
    if (placeholder.empty()) return text;
    std::size_t at = text.find(placeholder);
    while (at != std::string::npos) {
        text.replace(at, placeholder.size(), value);
        // Continuing behind the inserted value lets the loop end even when the value contains the
        // placeholder, as in replacing "a" by "aa".
        at = text.find(placeholder, at + value.size());
    }
    return text;
}

std::string Compose(const InventoryItemPresentationConfig& config, std::string_view format,
                    std::string_view amountText, bool isOne) {
    // The passes build on each other: a "{sprite}" inside a name is still replaced by the last
    // pass.
    std::string text = ReplaceAll(std::string(format), "{amount}",
                                  config.DisplayAmount() ? amountText : std::string_view());
    text = ReplaceAll(std::move(text), "{name}", isOne ? config.Singular() : config.Plural());
    return ReplaceAll(std::move(text), "{sprite}", config.TextSpriteTag());
}

std::string Of(const InventoryItemPresentationConfig& config, std::string_view format,
               const BigDouble& amount) {
    const BigDouble shown =
        config.DoNotPresentNegativeAmount() ? BigDouble::Max(BigDouble::Zero, amount) : amount;
    return Compose(config, format, config.DisplayAmount() ? shown.ToString() : std::string(),
                   amount == BigDouble::One);
}

std::string Of(const InventoryItemPresentationConfig& config, std::string_view format,
               std::int32_t amount) {
    // With clamping on, -5 is shown as 0, while the name is still chosen from -5 and is plural.
    const std::int32_t shown = config.DoNotPresentNegativeAmount() && amount < 0 ? 0 : amount;
    return Compose(config, format,
                   config.DisplayAmount() ? UI::IntExtensionMethods::ToAbbreviatedCurrencyString(
                                                shown, AmountMonoSpace)
                                          : std::string(),
                   amount == 1);
}

std::string Of(const InventoryItemPresentationConfig& config, std::string_view format,
               float amount) {
    const float shown = config.DoNotPresentNegativeAmount() ? std::max(amount, 0.0f) : amount;
    // The comparison is exact, so 1.5 takes the plural name.
    return Compose(config, format,
                   config.DisplayAmount() ? UI::FloatExtensionMethods::ToAbbreviatedCurrencyString(
                                                shown, AmountMonoSpace)
                                          : std::string(),
                   amount == 1.0f);
}

}  // namespace Qor::Items::InventoryItemText
