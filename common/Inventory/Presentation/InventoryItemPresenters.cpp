/*
 * Connects inventory items and amounts to the views that show them. Three of the components pass a
 * model or a given amount to their own InventoryItemAmountPresenter, clearing it before a new
 * fixed amount. The collection component instead lends views from a queue to the items of an
 * inventory and takes them back on removal. The inventory and flying icons of
 * OwnedInventoryItemPresenter are read when its model changes, so they must be set before that.
 */
#include "common/Inventory/Presentation/InventoryItemPresenters.h"

#include <vector>

#include "platform/engine/Node.h"
#include "platform/rx/Operators.h"

namespace Qor::Items {

void OwnedInventoryItemPresenter::OnModelChanged(const std::string& itemId) {
    if (itemId.empty() || !inventory) return;
    IInFlightAmountSource* icons = flyingIconsPresenter.Get();
    // CombineLatest yields nothing until both sources have a value, so without icons a constant 0
    // stands in for the amount in flight.
    Platform::Rx::Observable<BigDouble> inFlight =
        icons ? Platform::Rx::Select(
                    Platform::Rx::Observable<float>(icons->TotalOutstandingAmount()),
                    [](const float& amount) { return BigDouble(static_cast<double>(amount)); })
              : Platform::Rx::Return(BigDouble(0));
    const auto item = inventory->GetItem(itemId);
    Platform::Rx::Observable<BigDouble> owned = inventory->GetItemAmount(itemId);
    // The order of the vector fixes the subtraction: latest[0] is owned and latest[1] is in
    // flight. With 100 owned and 30 in flight the counter shows 70, and 100 once nothing is
    // outstanding.
    auto shown = Platform::Rx::Select(
        Platform::Rx::CombineLatest(
            std::vector<Platform::Rx::Observable<BigDouble>>{owned, inFlight}),
        [](const std::vector<BigDouble>& latest) { return latest[0] - latest[1]; });
    presenter.Present(item->TypeId(), shown);
    InventoryItemAmountPresenter* cleared = &presenter;
    // Ending the model's subscriptions also stops the live amount and empties the texts. The
    // callback holds a plain pointer to a member, so it must not run after this component is gone.
    ModelSubscriptions().Add(Platform::Rx::Disposable::Create([cleared] { cleared->Clear(); }));
}

void InventoryItemPresenter::OnModelChanged(const std::shared_ptr<const IInventoryItem>& model) {
    presenter.Clear();
    if (!model) return;
    presenter.Present(*model);
    ApplyEmptyTextRule();
}

void InventoryItemPresenter::Present(std::string_view typeId, std::int32_t amount) {
    presenter.Clear();
    presenter.Present<std::int32_t>(typeId, amount);
    ApplyEmptyTextRule();
}

// Reads the text as displayed, so it has to run after Present has filled it.
void InventoryItemPresenter::ApplyEmptyTextRule() {
    if (!hideTextIfEmpty || !textView) return;
    textView->GetNode().SetActive(!textView->GetText().empty());
}

void InventoryItemAmountRequirementPresenter::OnModelChanged(
    const std::shared_ptr<const IInventoryItem>& model) {
    presenter.Clear();
    if (model) presenter.Present(*model);
}

void InventoryItemAmountRequirementPresenter::Present(std::string_view typeId, float neededAmount,
                                                      const std::string& currentAmount) {
    presenter.Clear();
    presenter.Present<float>(typeId, neededAmount);
    if (currentAmountText) currentAmountText->Set(currentAmount, 1);
}

void InventoryItemCollectionPresenter::OnCreate() {
    ReactiveAssetReferenceComponent::OnCreate();
    QueueItemPresenters();
}

void InventoryItemCollectionPresenter::QueueItemPresenters() {
    itemPresenterPool.clear();
    for (auto* view : itemPresenters) {
        if (!view) continue;
        view->GetNode().SetActive(false);
        itemPresenterPool.push_back(view);
    }
}

void InventoryItemCollectionPresenter::OnModelChanged(const std::shared_ptr<IInventory>& model) {
    modelSubscriptions.Clear();
    if (!model) return;
    // The callbacks capture this, so the subscriptions must not outlive the component; OnDestroy
    // disposes of them.
    modelSubscriptions.Add(model->ObserveAdd().Subscribe([this](const InventoryItemEvent& e) {
        if (e.item) Show(e.item);
    }));
    modelSubscriptions.Add(model->ObserveRemove().Subscribe([this](const InventoryItemEvent& e) {
        if (e.item) Hide(*e.item);
    }));
    // Subscribing comes before this walk. If an item arrives both ways, the unique id check in
    // Show keeps it from taking a second view.
    for (const auto& item : model->Items()) Show(item);
}

void InventoryItemCollectionPresenter::Show(const std::shared_ptr<const IInventoryItem>& item) {
    // An item that finds no free view is not remembered: with three views and four items, the
    // fourth stays unshown even after Hide frees a view, until it is passed to Show again.
    if (itemPresenterPool.empty() || itemPresentersById.ContainsKey(item->UniqueId())) return;
    InventoryItemPresenter* view = itemPresenterPool.front();
    itemPresenterPool.pop_front();
    view->GetNode().SetActive(true);
    itemPresentersById.Add(item->UniqueId(), view);
    view->Model().Set(item);
}

void InventoryItemCollectionPresenter::Hide(const IInventoryItem& item) {
    InventoryItemPresenter* const* found = itemPresentersById.Find(item.UniqueId());
    if (!found) return;
    // The pointer is copied out first because found points into the map entry that Remove erases.
    InventoryItemPresenter* view = *found;
    itemPresentersById.Remove(item.UniqueId());
    // Returned views go to the back: with A and B shown and C waiting, hiding A makes the queue C,
    // A, so the next item appears on C.
    itemPresenterPool.push_back(view);
    view->GetNode().SetActive(false);
}

}  // namespace Qor::Items
