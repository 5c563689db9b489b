#include "common/Inventory/Presentation/InventoryItemPresenters.h"

#include <vector>

#include "platform/engine/Node.h"
#include "platform/rx/Operators.h"

namespace Qor::Items {

void OwnedInventoryItemPresenter::OnModelChanged(const std::string& itemId) {
    if (itemId.empty() || !inventory) return;
    Platform::Rx::Observable<BigDouble> inFlight =
        outstanding ? *outstanding : Platform::Rx::Return(BigDouble(0));
    const auto item = inventory->GetItem(itemId);
    Platform::Rx::Observable<BigDouble> owned = inventory->GetItemAmount(itemId);
    auto shown = Platform::Rx::Select(
        Platform::Rx::CombineLatest(
            std::vector<Platform::Rx::Observable<BigDouble>>{owned, inFlight}),
        [](const std::vector<BigDouble>& latest) { return latest[0] - latest[1]; });
    presenter.Present(item->TypeId(), shown);
    InventoryItemAmountPresenter* cleared = &presenter;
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

void InventoryItemPresenter::ApplyEmptyTextRule() {
    if (!hideTextIfEmpty || !textView) return;
    textView->GetNode().SetActive(!textView->GetText().empty());
}

}  // namespace Qor::Items
