/*
 * Shows one item type's amount in a set of texts and puts its icon and colours on images and
 * graphics, all by way of the provider. Present swaps the running subscriptions for new ones, then
 * PresentLooks sets icon and colours once. modelSubscriptions ties the calls together: Present and
 * Clear both empty it before they touch a text.
 */
#include "common/Inventory/Presentation/InventoryItemAmountPresenter.h"

#include "common/UI/TextView.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Graphic.h"

namespace Qor::Items {

const std::string& InventoryItemAmountPresenter::Text::GetFormatForType(
    std::string_view typeId) const {
    if (Overrides.empty() || typeId.empty()) return Format;
    for (const auto& entry : Overrides)
        if (entry.TypeId == typeId) return entry.Format;
    return Format;
}

IInventoryItemPresentationProvider& InventoryItemAmountPresenter::Provider() const {
    if (!presentationProvider)
        throw Platform::InvalidOperationException(
            "No inventory item presentation provider is set.");
    return *presentationProvider;
}

void InventoryItemAmountPresenter::Present(std::string_view typeId,
                                           Platform::Rx::Observable<BigDouble> amount) {
    // Done before Provider, which throws when none is set; after such a failure the old amount no
    // longer updates the texts.
    modelSubscriptions.Clear();
    auto& provider = Provider();
    // amount is not moved into the call, since a later text in the list still needs it for its own
    // subscription.
    for (const auto& text : texts)
        if (text.TextView)
            modelSubscriptions.Add(provider.Present<BigDouble>(
                typeId, text.GetFormatForType(typeId), *text.TextView, amount));
    PresentLooks(typeId);
}

void InventoryItemAmountPresenter::PresentLooks(std::string_view typeId) {
    auto& provider = Provider();
    for (auto* image : images)
        if (image) provider.Present(typeId, *image);
    // Colouring subscribes to nothing: its handle is empty.
    Platform::Rx::Disposable coloured =
        provider.Present(typeId, &primaryColorImages, &secondaryColorImages);
    coloured.Dispose();
    auto first = [typeId](const std::vector<ColorOverride>& list) -> const ColorOverride* {
        for (const auto& entry : list)
            if (entry.TypeId == typeId) return &entry;
        return nullptr;
    };
    // Must follow the provider's colouring so that an override replaces the configured colour. The
    // lists are searched separately: a type with just a primary override keeps its configured
    // secondary colour.
    if (const ColorOverride* primary = first(primaryColorOverrides))
        for (auto* graphic : primaryColorImages)
            if (graphic) graphic->SetColor(primary->Color);
    if (const ColorOverride* secondary = first(secondaryColorOverrides))
        for (auto* graphic : secondaryColorImages)
            if (graphic) graphic->SetColor(secondary->Color);
}

void InventoryItemAmountPresenter::Clear() {
    // The subscriptions end first, or a new amount could refill a text that was just emptied.
    modelSubscriptions.Clear();
    for (const auto& text : texts)
        if (text.TextView) text.TextView->Set(std::string());
}

}  // namespace Qor::Items
