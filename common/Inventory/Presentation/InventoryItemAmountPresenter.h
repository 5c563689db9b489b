#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "common/Inventory/IInventoryItem.h"
#include "common/Inventory/Presentation/IInventoryItemPresentationProvider.h"
#include "platform/core/Color.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/Observable.h"

namespace Qor::Items {

// Fills texts, images and coloured graphics for one item type and amount, with per-type overrides
// of the text formats and colours. Every look-up goes through the provider given; a type without
// presentation configuration fails in the provider. The views and graphics are the owner's.
class InventoryItemAmountPresenter final : public Platform::Rx::IDisposable {
public:
    struct TextFormatOverride {
        std::string TypeId;
        std::string Format;
    };
    struct Text {
        std::string Format;
        UI::TextView* TextView = nullptr;
        std::vector<TextFormatOverride> Overrides;

        // The first override's format for the type, else Format (also for an empty type id).
        const std::string& GetFormatForType(std::string_view typeId) const;
    };
    struct ColorOverride {
        std::string TypeId;
        Platform::Color Color;
    };

    std::shared_ptr<IInventoryItemPresentationProvider> presentationProvider;
    std::vector<Text> texts;
    std::vector<Platform::UI::Image*> images;
    IInventoryItemPresentationProvider::Graphics primaryColorImages;
    IInventoryItemPresentationProvider::Graphics secondaryColorImages;
    std::vector<ColorOverride> primaryColorOverrides;
    std::vector<ColorOverride> secondaryColorOverrides;

    InventoryItemAmountPresenter() = default;
    InventoryItemAmountPresenter(const InventoryItemAmountPresenter&) = delete;
    InventoryItemAmountPresenter& operator=(const InventoryItemAmountPresenter&) = delete;
    ~InventoryItemAmountPresenter() override { modelSubscriptions.Dispose(); }

    // One amount (a 32-bit integer, a float or a BigDouble): the texts in order, the images, the
    // type's colours, then the colour overrides (the first entry for the type wins). The earlier
    // observable amount stops first; the texts keep what they show until overwritten.
    template <class T>
    void Present(std::string_view typeId, const T& amount) {
        modelSubscriptions.Clear();
        auto& provider = Provider();
        for (const auto& text : texts)
            if (text.TextView)
                provider.template Present<T>(typeId, text.GetFormatForType(typeId), *text.TextView,
                                             amount);
        PresentLooks(typeId);
    }
    // The same, with the texts following every later amount until the next Present or Clear.
    void Present(std::string_view typeId, Platform::Rx::Observable<BigDouble> amount);
    void Present(const IInventoryItem& model) {
        Present<BigDouble>(model.TypeId(), model.Amount());
    }

    // Ends the subscriptions and empties every text; images and colours keep what they show.
    void Clear();
    void Dispose() override { Clear(); }

private:
    IInventoryItemPresentationProvider& Provider() const;
    void PresentLooks(std::string_view typeId);

    Platform::Rx::CompositeDisposable modelSubscriptions;
};

}  // namespace Qor::Items
