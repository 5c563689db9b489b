/*
 * Shows the amount of one inventory item on a set of labels, formatting each delivered amount in
 * AmountText and skipping labels whose view is gone.
 */
#include "project/Presentation/Inventory/InventoryAmountPresenter.h"

#include "common/BigNumbers/BigDoubleVexloExtensions.h"
#include "common/UI/NumericAbbreviation.h"

namespace Qor::Falvenor::Inventory::Presentation {

std::string InventoryAmountPresenter::AmountText(const BigDouble& amount) {
    // 12.7 gives 12 and 0.5 gives 0; a negative amount never reaches the floor, so -3 also gives
    // 0.
    const std::int32_t whole =
        amount > BigDouble::Zero ? BigDoubleVexloExtensions::FloorToInt(amount) : 0;
    return Qor::UI::IntExtensionMethods::ToAbbreviatedCurrencyString(whole, AmountMonoSpace);
}

void InventoryAmountPresenter::OnModelChanged(const std::shared_ptr<Items::IInventory>& model) {
    const Platform::Engine::WeakRef<InventoryAmountPresenter> self(*this);
    ModelSubscriptions().Add(
        model->GetItemAmount(itemId).Subscribe([self](const BigDouble& amount) {
            auto* presenter = self.Get();
            if (presenter == nullptr) return;
            // The text is made once per change and shared by the labels.
            const std::string text = AmountText(amount);
            for (const auto& view : presenter->amountTexts)
                if (auto* live = view.Get()) live->Set(text, 0);
        }));
}

}  // namespace Qor::Falvenor::Inventory::Presentation
