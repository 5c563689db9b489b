#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "common/Inventory/IInventory.h"
#include "common/Inventory/IInventoryItem.h"
#include "common/Inventory/Presentation/IInFlightAmountSource.h"
#include "common/Inventory/Presentation/InventoryItemAmountPresenter.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/UI/TextView.h"
#include "platform/core/OrderedMap.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Observable.h"

namespace Qor::Items {

// The amount the player owns of one item id (the model), live. The amount shown is the owned
// amount less the amount still in flight towards the counter's flying icons (the flying-icons
// presenter's TotalOutstandingAmount; 0 without one, or once it has been destroyed), so that the
// counter rises as the icons arrive although the inventory already holds the amount. The
// presenter is read at each model change.
class OwnedInventoryItemPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<std::string> {
public:
    void SetInventory(std::shared_ptr<IInventory> value) { inventory = std::move(value); }
    void SetFlyingIconsPresenter(Platform::Engine::WeakRef<IInFlightAmountSource> value) {
        flyingIconsPresenter = std::move(value);
    }
    InventoryItemAmountPresenter& Presenter() noexcept { return presenter; }

protected:
    void OnModelChanged(const std::string& itemId) override;

private:
    std::shared_ptr<IInventory> inventory;
    InventoryItemAmountPresenter presenter;
    Platform::Engine::WeakRef<IInFlightAmountSource> flyingIconsPresenter;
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

// A needed amount next to the current amount: the item amount presenter shows the needed amount
// (as a float), and the current amount text goes into argument slot 1 of currentAmountText.
class InventoryItemAmountRequirementPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<
          std::shared_ptr<const IInventoryItem>> {
public:
    InventoryItemAmountPresenter& Presenter() noexcept { return presenter; }
    void SetCurrentAmountText(UI::TextView* view) { currentAmountText = view; }
    void Present(std::string_view typeId, float neededAmount, const std::string& currentAmount);

protected:
    bool InvokeOnModelChangedWhenModelIsNull() const override { return true; }
    void OnModelChanged(const std::shared_ptr<const IInventoryItem>& model) override;

private:
    InventoryItemAmountPresenter presenter;
    UI::TextView* currentAmountText = nullptr;
};

// One view per item of an inventory (the model): the views placed in the scene are hidden and
// queued when the component is created; each add event shows the added item on the view at the
// head of the queue, each remove event hides the view of the removed item's unique id (also when
// a stack remains) and queues it again. An add for an id already shown, a remove for an id not
// shown, and an add with no view left are ignored.
class InventoryItemCollectionPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<std::shared_ptr<IInventory>> {
public:
    // The views, in scene order; given before the component is created in the scene, or followed
    // by a call to QueueItemPresenters.
    void SetItemPresenters(std::vector<InventoryItemPresenter*> presenters) {
        itemPresenters = std::move(presenters);
    }
    void QueueItemPresenters();
    std::size_t ShownCount() const noexcept { return itemPresentersById.Count(); }

protected:
    void OnCreate() override;
    void OnModelChanged(const std::shared_ptr<IInventory>& model) override;
    void OnDestroy() override { modelSubscriptions.Dispose(); }

private:
    void Show(const std::shared_ptr<const IInventoryItem>& item);
    void Hide(const IInventoryItem& item);

    std::vector<InventoryItemPresenter*> itemPresenters;
    Platform::Rx::CompositeDisposable modelSubscriptions;
    std::deque<InventoryItemPresenter*> itemPresenterPool;
    Platform::OrderedMap<std::string, InventoryItemPresenter*> itemPresentersById;
};

}  // namespace Qor::Items
