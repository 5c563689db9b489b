/*
 * Fills the pop-up for a gear item: it shows the item, looks up what the hero wears in the same
 * slot, wires the equip and dismiss buttons and lists the stats that would change. The worn item
 * found in OnModelChanged feeds both ShowEquipped and ShowStatChanges. For each stat, the current
 * value is compared with a simulated one, and the result decides whether a line appears and in
 * which colour.
 */
#include "project/Presentation/Gear/GearChestPopUpPresenter.h"

#include <cstddef>
#include <span>
#include <variant>

#include "platform/core/Exceptions.h"
#include "platform/engine/Node.h"

namespace Qor::Falvenor::Gear::Presentation {

namespace {

using ProcessingPipelines::BoxedValue;

// -1 when `current` is below `simulated`, 1 when above, 0 when equal.
template <class T>
int Compare(const T& current, const T& simulated) {
    // Only the less-than operator is needed. A float NaN is neither below nor above anything, so
    // it counts as equal.
    if (current < simulated) return -1;
    if (simulated < current) return 1;
    return 0;
}

void ShowValue(Qor::UI::TextView& view, const BoxedValue& value, int slot) {
    // The generic lambda passes the held value with its own type, so overload resolution picks the
    // matching Set.
    std::visit([&view, slot](const auto& held) { view.Set(held, slot); }, value);
}

}  // namespace

// Values are compared only when both hold the same type; nothing is converted, so a float against
// a BigDouble ends in the exception.
int GearChestPopUpPresenter::CompareStatValues(const BoxedValue& current,
                                               const BoxedValue& simulated) {
    if (const auto* a = std::get_if<BigDouble>(&current))
        if (const auto* b = std::get_if<BigDouble>(&simulated)) return Compare(*a, *b);
    if (const auto* a = std::get_if<float>(&current))
        if (const auto* b = std::get_if<float>(&simulated)) return Compare(*a, *b);
    if (const auto* a = std::get_if<std::int32_t>(&current))
        if (const auto* b = std::get_if<std::int32_t>(&simulated)) return Compare(*a, *b);
    throw Platform::InvalidOperationException("Unsupported stat value type");
}

void GearChestPopUpPresenter::OnModelChanged(
    const std::shared_ptr<IGearChestPopUpController>& model) {
    const std::shared_ptr<IGearController> gear = model->CurrentGear().Value();
    if (auto* presenter = newItemPresenter.Get()) presenter->Model().Set(gear);

    // Stays null when any link to the worn item is missing: the gear, its configuration, the slot
    // or the hero. The pop-up then treats the slot as empty.
    std::shared_ptr<IGearController> equipped;
    if (gear && gear->Config() && gear->Config()->SlotConfig && heroController &&
        heroController->HasValue()) {
        const std::shared_ptr<Heroes::IHeroController> hero = heroController->Value();
        if (hero && hero->GearEquipment())
            hero->GearEquipment()->EquippedGear().TryGetValue(gear->Config()->SlotConfig->Slot,
                                                              equipped);
    }
    ShowEquipped(equipped);

    // Held weakly so that the button subscriptions do not extend the controller's life; a click
    // after it is gone does nothing.
    const std::weak_ptr<IGearChestPopUpController> controller = model;
    for (const auto& button : equipButtons)
        if (auto* live = button.Get())
            ModelSubscriptions().Add(
                live->OnClick().Subscribe([controller](const Platform::Rx::Unit&) {
                    if (const auto live = controller.lock()) live->EquipGear();
                }));
    for (const auto& button : dismissButtons)
        if (auto* live = button.Get())
            ModelSubscriptions().Add(
                live->OnClick().Subscribe([controller](const Platform::Rx::Unit&) {
                    if (const auto live = controller.lock()) live->DismissGear();
                }));

    // Without gear ShowStatChanges does not run, and neither does its hiding of unused labels, so
    // they are all hidden here.
    if (gear)
        ShowStatChanges(*gear, equipped.get());
    else
        for (const auto& text : statChangeTexts)
            if (auto* view = text.Get()) view->GetNode().SetActive(false);
}

void GearChestPopUpPresenter::ShowEquipped(const std::shared_ptr<IGearController>& equipped) {
    auto* presenter = currentItemPresenter.Get();
    if (presenter == nullptr) return;
    if (equipped) {
        // The model is set before the node is activated, so the view does not become visible with
        // the previous item.
        presenter->Model().Set(equipped);
        presenter->GetNode().SetActive(true);
    } else {
        presenter->GetNode().SetActive(false);
    }
}

void GearChestPopUpPresenter::ShowStatChanges(const IGearController& gear,
                                              const IGearController* equipped) {
    std::size_t index = 0;
    std::shared_ptr<Game::IGameController> game;
    if (gameController && gameController->HasValue()) game = gameController->Value();
    const Game::IGameController::UnitPtr unit = game ? game->PlayerUnit().Value() : nullptr;
    // Whatever happens below, the labels not used are hidden.
    struct HideRest {
        GearChestPopUpPresenter& presenter;
        // Held by reference so the destructor sees the final count on every return and during
        // exception unwinding. With five labels and two used, it hides those at 2, 3 and 4.
        std::size_t& index;
        ~HideRest() {
            for (std::size_t i = index; i < presenter.statChangeTexts.size(); ++i)
                if (auto* view = presenter.statChangeTexts[i].Get())
                    view->GetNode().SetActive(false);
        }
    } hideRest{*this, index};
    // The index is still 0 here, so every label gets hidden.
    if (!unit) return;
    for (const auto& change : gear.StatChanges()) {
        if (index >= statChangeTexts.size()) return;  // no label left for more lines
        const auto property = unit->Stats().GetStatProperty(change->StatId());
        const BoxedValue current = property->GenericValue();
        // The buffer is reused for each stat; without clearing, the previous stat's changes would
        // enter this simulation.
        simulationChanges.clear();
        // The last argument tells the sources apart: false for the new item's change, true for
        // changes of the worn item to the same stat.
        simulationChanges.emplace_back(change->Mode(), BoxedValue(change->Value()), false);
        if (equipped != nullptr)
            for (const auto& worn : equipped->StatChanges())
                if (worn->StatId() == change->StatId())
                    simulationChanges.emplace_back(worn->Mode(), BoxedValue(worn->Value()), true);
        const BoxedValue simulated =
            property->GenericSimulateChanges(std::span<const SimulationChange>(simulationChanges));
        const int order = CompareStatValues(current, simulated);
        // Skipping before a label is claimed leaves no gaps: if the second of three changes has no
        // effect, the other two take labels 0 and 1.
        if (order == 0) continue;
        auto* view = statChangeTexts[index].Get();
        // Advances before the null check; otherwise each later change would meet the same dead
        // label.
        ++index;
        if (view == nullptr) continue;
        view->GetNode().SetActive(true);
        view->Set(change->StatId(), 0);
        ShowValue(*view, current, 1);
        ShowValue(*view, simulated, 2);
        // A current 10 against a simulated 12 gives -1 and the positive colour. A rise counts as
        // positive whatever the stat is.
        view->SetColor(order < 0 ? positiveStatChangeColor.Value()
                                 : negativeStatChangeColor.Value());
    }
}

}  // namespace Qor::Falvenor::Gear::Presentation
