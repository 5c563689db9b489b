/*
 * Looks up an item type's configuration by type id and writes its icon, colours or formatted
 * amount to the views passed in. The constructor fills the map and the other methods just read it.
 * GetConfig serves the Present overloads, and InventoryItemText turns configuration, format and a
 * fixed amount into the text. The observable overload goes through PresentEach instead and returns
 * a handle that the caller keeps for as long as the text should follow the amount.
 */
#include "common/Inventory/Presentation/InventoryItemPresentationProvider.h"

#include <utility>

#include "common/Inventory/Presentation/InventoryItemText.h"
#include "platform/core/Exceptions.h"

namespace Qor::Items {

namespace {

// Null entries are skipped, so a list may have gaps.
void Colour(const IInventoryItemPresentationProvider::Graphics& graphics,
            const Platform::Color& color) {
    for (Platform::UI::Graphic* graphic : graphics)
        if (graphic != nullptr) graphic->SetColor(color);
}

}  // namespace

InventoryItemPresentationProvider::InventoryItemPresentationProvider(
    std::vector<std::shared_ptr<InventoryItemPresentationConfig>> list) {
    configs.Reserve(list.size());
    for (auto& config : list) {
        if (!config) throw Platform::ArgumentNullException("configs");
        if (config->TypeId().empty()) throw Platform::ArgumentNullException("key");
        // The key is a copy because config itself is moved into the map in the same call that
        // takes the key.
        std::string typeId = config->TypeId();
        configs.Add(std::move(typeId), std::move(config));
    }
}

void InventoryItemPresentationProvider::Present(std::string_view typeId,
                                                Platform::UI::Image& image) {
    // A type without an icon gets an empty sprite, so an image used earlier for another type does
    // not keep that type's icon.
    const auto& sprite = GetConfig(typeId).Sprite();
    if (sprite)
        sprite->Present(image);
    else
        image.SetSprite({});
}

Platform::Rx::Disposable InventoryItemPresentationProvider::Present(
    std::string_view typeId, std::string_view format, UI::TextView& textView,
    Platform::Rx::Observable<BigDouble> amount) {
    return PresentEach(typeId, format, textView, std::move(amount));
}

void InventoryItemPresentationProvider::Present(std::string_view typeId, std::string_view format,
                                                UI::TextView& textView, std::int32_t amount) {
    textView.Set(InventoryItemText::Of(GetConfig(typeId), format, amount));
}

void InventoryItemPresentationProvider::Present(std::string_view typeId, std::string_view format,
                                                UI::TextView& textView, float amount) {
    textView.Set(InventoryItemText::Of(GetConfig(typeId), format, amount));
}

void InventoryItemPresentationProvider::Present(std::string_view typeId, std::string_view format,
                                                UI::TextView& textView, const BigDouble& amount) {
    textView.Set(InventoryItemText::Of(GetConfig(typeId), format, amount));
}

Platform::Rx::Disposable InventoryItemPresentationProvider::Present(std::string_view typeId,
                                                                    const Graphics* primary,
                                                                    const Graphics* secondary) {
    // The look-up happens inside the null checks: a null list leaves its graphics alone, and with
    // both lists null the type id is not looked up at all.
    if (primary != nullptr) Colour(*primary, GetConfig(typeId).PrimaryPresentationColor());
    if (secondary != nullptr) Colour(*secondary, GetConfig(typeId).SecondaryPresentationColor());
    return {};
}

const InventoryItemPresentationConfig& InventoryItemPresentationProvider::GetConfig(
    std::string_view typeId) const {
    // The dereference relies on the constructor having refused null configurations.
    return *configs.At(typeId);
}

const InventoryItemPresentationConfig* InventoryItemPresentationProvider::FindConfig(
    std::string_view typeId) const {
    // Find yields a pointer to the stored shared_ptr, or null for an unknown id; the result is a
    // plain pointer that the provider's map keeps alive.
    const auto* found = configs.Find(typeId);
    return found != nullptr ? found->get() : nullptr;
}

}  // namespace Qor::Items
