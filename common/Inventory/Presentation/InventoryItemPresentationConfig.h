#pragma once
#include <memory>
#include <string>

#include "platform/core/Color.h"

namespace Qor::UI {
class MipMappedSpriteConfig;
}  // namespace Qor::UI

namespace Qor::Items {

// How one item type looks: its names, description, the rich-text tag of its icon, its icon in
// several pixel sizes, the colours of its graphics and how its amount reads. Configuration data,
// read-only once built (see Builder).
class InventoryItemPresentationConfig final {
public:
    class Builder;

    InventoryItemPresentationConfig() = default;

    // The item type it describes; the provider's key.
    const std::string& TypeId() const noexcept { return typeId; }
    // The name for an amount of exactly 1.
    const std::string& Singular() const noexcept { return singular; }
    // The name for every other amount; also what "Not enough {0}" names.
    const std::string& Plural() const noexcept { return plural; }
    const std::string& Description() const noexcept { return description; }
    // The rich-text tag that shows the item's icon inside a text.
    const std::string& TextSpriteTag() const noexcept { return textSpriteTag; }
    // The icon by displayed size; null when none is configured.
    const std::shared_ptr<const UI::MipMappedSpriteConfig>& Sprite() const noexcept {
        return sprite;
    }
    // Show negative amounts as 0 (the singular/plural choice still reads the real amount).
    bool DoNotPresentNegativeAmount() const noexcept { return doNotPresentNegativeAmount; }
    const Platform::Color& PrimaryPresentationColor() const noexcept {
        return primaryPresentationColor;
    }
    const Platform::Color& SecondaryPresentationColor() const noexcept {
        return secondaryPresentationColor;
    }
    // Whether "{amount}" shows the amount at all (it reads as the empty text when not).
    bool DisplayAmount() const noexcept { return displayAmount; }

private:
    std::string typeId;
    std::string singular;
    std::string plural;
    std::string description;
    std::string textSpriteTag;
    std::shared_ptr<const UI::MipMappedSpriteConfig> sprite;
    bool doNotPresentNegativeAmount = false;
    Platform::Color primaryPresentationColor = Platform::Color::Clear;
    Platform::Color secondaryPresentationColor = Platform::Color::Clear;
    bool displayAmount = true;
};

// Makes configurations one after another: set the values, Build, and the builder starts afresh
// (empty texts, no sprite, DoNotPresentNegativeAmount false, DisplayAmount true, both colours all
// 0).
class InventoryItemPresentationConfig::Builder final {
public:
    const std::string& TypeId() const noexcept { return values.typeId; }
    const std::string& Singular() const noexcept { return values.singular; }
    const std::string& Plural() const noexcept { return values.plural; }
    const std::string& Description() const noexcept { return values.description; }
    const std::string& TextSpriteTag() const noexcept { return values.textSpriteTag; }
    const std::shared_ptr<const UI::MipMappedSpriteConfig>& Sprite() const noexcept {
        return values.sprite;
    }
    bool DoNotPresentNegativeAmount() const noexcept { return values.doNotPresentNegativeAmount; }
    bool DisplayAmount() const noexcept { return values.displayAmount; }
    const Platform::Color& PrimaryPresentationColor() const noexcept {
        return values.primaryPresentationColor;
    }
    const Platform::Color& SecondaryPresentationColor() const noexcept {
        return values.secondaryPresentationColor;
    }

    Builder& SetTypeId(std::string value);
    Builder& SetSingular(std::string value);
    Builder& SetPlural(std::string value);
    Builder& SetDescription(std::string value);
    Builder& SetTextSpriteTag(std::string value);
    Builder& SetSprite(std::shared_ptr<const UI::MipMappedSpriteConfig> value);
    Builder& SetDoNotPresentNegativeAmount(bool value);
    Builder& SetPrimaryPresentationColor(Platform::Color value);
    Builder& SetSecondaryPresentationColor(Platform::Color value);
    Builder& SetDisplayAmount(bool value);

    // A new configuration with the builder's values; the builder is reset afterwards.
    std::shared_ptr<InventoryItemPresentationConfig> Build();

private:
    InventoryItemPresentationConfig values;
};

}  // namespace Qor::Items
