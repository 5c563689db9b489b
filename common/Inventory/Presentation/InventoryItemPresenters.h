#pragma once
#include <memory>
#include <optional>
#include <string>

#include "common/BigNumbers/BigDouble.h"
#include "common/Inventory/IInventory.h"
#include "common/Inventory/IInventoryItem.h"
#include "common/Inventory/Presentation/InventoryItemAmountPresenter.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/UI/TextView.h"
#include "platform/rx/Observable.h"

namespace Qor::Items {

// The amount the player owns of one item id (the model), live. The amount shown is the owned
// amount less the amount still in flight towards the counter (SetOutstandingAmount; 0 when none
// is given), so that the counter rises as the flying icons arrive.
class OwnedInventoryItemPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<std::string> {
public:
    void SetInventory(std::shared_ptr<IInventory> value) { inventory = std::move(value); }
    void SetOutstandingAmount(std::optional<Platform::Rx::Observable<BigDouble>> value) {
        outstanding = std::move(value);
    }
    InventoryItemAmountPresenter& Presenter() noexcept { return presenter; }

protected:
    void OnModelChanged(const std::string& itemId) override;

private:
    std::shared_ptr<IInventory> inventory;
    InventoryItemAmountPresenter presenter;
    std::optional<Platform::Rx::Observable<BigDouble>> outstanding;
};

// One item or one fixed amount. With hideTextIfEmpty and a text view, the text's node is shown
// exactly when its displayed text is not empty.
class InventoryItemPresenter final : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                         std::shared_ptr<const IInventoryItem>> {
public:
    InventoryItemAmountPresenter& Presenter() noexcept { return presenter; }
    void SetHideTextIfEmpty(bool value, UI::TextView* view) {
        hideTextIfEmpty = value;
        textView = view;
    }
    void Present(std::string_view typeId, std::int32_t amount);

protected:
    bool InvokeOnModelChangedWhenModelIsNull() const override { return true; }
    void OnModelChanged(const std::shared_ptr<const IInventoryItem>& model) override;

private:
    void ApplyEmptyTextRule();

    InventoryItemAmountPresenter presenter;
    bool hideTextIfEmpty = false;
    UI::TextView* textView = nullptr;
};

}  // namespace Qor::Items
