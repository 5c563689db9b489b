/*
 * Gathers one configuration's values in a private instance through chained setters and hands them
 * over as a shared object in Build. The setters check nothing: an empty type id passes here and is
 * rejected by the provider's constructor.
 */
#include "common/Inventory/Presentation/InventoryItemPresentationConfig.h"

#include <utility>

namespace Qor::Items {

using Builder = InventoryItemPresentationConfig::Builder;

Builder& Builder::SetTypeId(std::string value) {
    values.typeId = std::move(value);
    return *this;
}

Builder& Builder::SetSingular(std::string value) {
    values.singular = std::move(value);
    return *this;
}

Builder& Builder::SetPlural(std::string value) {
    values.plural = std::move(value);
    return *this;
}

Builder& Builder::SetDescription(std::string value) {
    values.description = std::move(value);
    return *this;
}

Builder& Builder::SetTextSpriteTag(std::string value) {
    values.textSpriteTag = std::move(value);
    return *this;
}

Builder& Builder::SetSprite(std::shared_ptr<const UI::MipMappedSpriteConfig> value) {
    values.sprite = std::move(value);
    return *this;
}

Builder& Builder::SetDoNotPresentNegativeAmount(bool value) {
    values.doNotPresentNegativeAmount = value;
    return *this;
}

Builder& Builder::SetPrimaryPresentationColor(Platform::Color value) {
    values.primaryPresentationColor = value;
    return *this;
}

Builder& Builder::SetSecondaryPresentationColor(Platform::Color value) {
    values.secondaryPresentationColor = value;
    return *this;
}

Builder& Builder::SetDisplayAmount(bool value) {
    values.displayAmount = value;
    return *this;
}

std::shared_ptr<InventoryItemPresentationConfig> Builder::Build() {
    auto config = std::make_shared<InventoryItemPresentationConfig>(std::move(values));
    // A move leaves the strings with unspecified contents and merely copies the flags and colours,
    // so a fresh default object is assigned. Without it, SetDisplayAmount(false) for one item
    // would carry over to the next one built.
    values = InventoryItemPresentationConfig();
    return config;
}

}  // namespace Qor::Items
