/*
 * Two components that turn streams into output: one plays sounds for game events, the other writes
 * a counter's text. In the first, subscriptions are layered: the enabled set follows the holders,
 * while each serial slot follows the events of the object a holder currently has and is replaced
 * when that object changes. OnDisable ends both layers and the music. In the second, two streams
 * each store their own number and then call Show, which combines them. Callbacks hold a weak
 * reference to their component and do nothing once it is gone.
 */
#include "project/Presentation/Effects/GameEffectsPresenter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/BigNumbers/BigDouble.h"
#include "common/Inventory/IInventoryItem.h"
#include "common/UI/TextView.h"
#include "platform/ui/UISystem.h"
#include "project/Domain/Constants/ItemIds.h"
#include "project/Domain/Game/IDamage.h"
#include "project/Domain/Game/IGameDamageService.h"
#include "project/Domain/Game/IGameUnitLootController.h"
#include "project/Domain/Heroes/IHeroController.h"
#include "project/Domain/Heroes/IHeroLevelController.h"
#include "project/Domain/Heroes/IHeroSelectionController.h"
#include "project/Presentation/Inventory/InventoryAmountPresenter.h"

namespace Qor::Falvenor::Presentation {

void GameEffectsPresenter::Play(const std::shared_ptr<Audio::SoundFXReactiveAsset>& sound,
                                const Platform::Vector3& at) {
    if (sound) sound->Play(at);
}

void GameEffectsPresenter::OnEnable() {
    Component::OnEnable();
    const Platform::Engine::WeakRef<GameEffectsPresenter> self(*this);
    if (loot)
        enabled.Add(loot->Subscribe(
            [self](const std::shared_ptr<Game::IGameUnitLootController>& controller) {
                auto* presenter = self.Get();
                if (!presenter) return;
                // Emptied before the null check, so a holder that loses its controller also ends
                // the old one's events. After the check, the old controller's drops would go on
                // being heard.
                presenter->lootEvents.Set(Platform::Rx::Disposable());
                if (!controller) return;
                presenter->lootEvents.Set(controller->OnItemDropped().Subscribe(
                    [self](const Game::IGameUnitLootController::ItemDrop& drop) {
                        auto* target = self.Get();
                        if (!target || !drop.second || !target->sounds) return;
                        // The drop pairs a position with an item. An item of type GearChestKeys
                        // plays the chest sound at that position, any other item the coin sound.
                        const bool chest = drop.second->TypeId() == ItemIds::GearChestKeys;
                        Play(chest ? target->sounds->chest : target->sounds->coin, drop.first);
                    }));
            }));
    if (damageService)
        enabled.Add(damageService->Subscribe(
            [self](const std::shared_ptr<Game::IGameDamageService>& service) {
                auto* presenter = self.Get();
                if (!presenter) return;
                presenter->damageEvents.Set(Platform::Rx::Disposable());
                if (!service) return;
                // Hits and kills pass {} as the position, unlike loot, so they play at a
                // default-made Vector3 and not where the unit stands.
                auto hits = service->OnDamageUnit().Subscribe([self](const Game::IDamage&) {
                    if (auto* target = self.Get(); target && target->sounds)
                        Play(target->sounds->hit, {});
                });
                auto kills = service->OnUnitDefeated().Subscribe([self](const auto&) {
                    if (auto* target = self.Get(); target && target->sounds)
                        Play(target->sounds->kill, {});
                });
                // A serial slot holds one handle, and setting the second would dispose the first,
                // so both subscriptions are joined into one. The shared pointers let the closure
                // be copied while each copy still refers to the same two handles.
                presenter->damageEvents.Set(Platform::Rx::Disposable::Create(
                    [hitsHandle = std::make_shared<Platform::Rx::Disposable>(std::move(hits)),
                     killsHandle = std::make_shared<Platform::Rx::Disposable>(std::move(kills))] {
                        hitsHandle->Dispose();
                        killsHandle->Dispose();
                    }));
            }));
    if (heroSelection)
        enabled.Add(heroSelection->Subscribe(
            [self](const std::shared_ptr<Heroes::IHeroSelectionController>& selection) {
                auto* presenter = self.Get();
                if (!presenter) return;
                // Both slots are emptied, since levelUps belongs to a hero of the old selection
                // and would otherwise stay subscribed after selectedHero is gone.
                presenter->selectedHero.Set(Platform::Rx::Disposable());
                presenter->levelUps.Set(Platform::Rx::Disposable());
                if (!selection) return;
                presenter->selectedHero.Set(selection->SelectedHero().Subscribe(
                    [self](const Heroes::IHeroSelectionController::HeroPtr& hero) {
                        auto* target = self.Get();
                        if (!target) return;
                        // Going from hero A to hero B, or to none, first drops A's level-ups, so
                        // only the selected hero is heard.
                        target->levelUps.Set(Platform::Rx::Disposable());
                        if (!hero || !hero->Level()) return;
                        target->levelUps.Set(
                            hero->Level()->OnLevelUp().Subscribe([self](Platform::Rx::Unit) {
                                if (auto* listener = self.Get(); listener && listener->sounds)
                                    Play(listener->sounds->levelUp, {});
                            }));
                    }));
            }));
    // The UI system is looked up just once per enable; if there is none at that moment, clicks
    // stay silent until the component is enabled again.
    if (auto* ui = Platform::UI::UISystem::For(GetEngine()))
        enabled.Add(ui->ButtonClicks().Subscribe([self](Platform::Rx::Unit) {
            if (auto* presenter = self.Get(); presenter && presenter->sounds)
                Play(presenter->sounds->button, {});
        }));
    if (sounds && sounds->music && !musicStarted) {
        sounds->music->Play();
        // Set only if the holder has a value right after Play. While it is false, OnDisable skips
        // Stop and the next OnEnable calls Play again.
        musicStarted = sounds->music->HasValue() && sounds->music->Value() != nullptr;
    }
}

void GameEffectsPresenter::OnDisable() {
    // The holder subscriptions go first, so that no holder can refill a slot after it has been
    // emptied below.
    enabled.Clear();
    lootEvents.Set(Platform::Rx::Disposable());
    damageEvents.Set(Platform::Rx::Disposable());
    selectedHero.Set(Platform::Rx::Disposable());
    levelUps.Set(Platform::Rx::Disposable());
    if (sounds && sounds->music && musicStarted) sounds->music->Stop();
    musicStarted = false;
    Component::OnDisable();
}

// Only stores the reference. OnModelChanged is where it is read, so it must be set before the
// model arrives for the icons in flight to be subtracted.
void CountingInventoryAmountPresenter::SetFlyingIcons(
    FlyingIcons::Presentation::FlyingIconsPresenter* presenter) {
    flying =
        presenter
            ? Platform::Engine::WeakRef<FlyingIcons::Presentation::FlyingIconsPresenter>(*presenter)
            : Platform::Engine::WeakRef<FlyingIcons::Presentation::FlyingIconsPresenter>();
}

void CountingInventoryAmountPresenter::OnModelChanged(
    const std::shared_ptr<Items::IInventory>& model) {
    const Platform::Engine::WeakRef<CountingInventoryAmountPresenter> self(*this);
    // itemId is read here once per model, so a later change to it takes effect with the next
    // model.
    ModelSubscriptions().Add(
        model->GetItemAmount(itemId).Subscribe([self](const BigDouble& amount) {
            if (auto* presenter = self.Get()) {
                presenter->inventoryAmount = amount.ToDouble();
                presenter->Show();
            }
        }));
    if (auto* icons = flying.Get())
        ModelSubscriptions().Add(icons->TotalOutstandingAmount().Subscribe([self](float value) {
            if (auto* presenter = self.Get()) {
                presenter->outstanding = value;
                presenter->Show();
            }
        }));
}

void CountingInventoryAmountPresenter::Show() {
    // With 120 in the inventory and 30.5 outstanding the difference is 89.5, shown as 89. With 10
    // and 15 it would be -5, and the lower bound makes it 0.
    const double shown = std::max(0.0, inventoryAmount - static_cast<double>(outstanding));
    const std::string text =
        Inventory::Presentation::InventoryAmountPresenter::AmountText(BigDouble(std::floor(shown)));
    // The text is built once and given to each view that still exists; destroyed ones are skipped.
    for (const auto& view : amountTexts)
        if (auto* live = view.Get()) live->Set(text, 0);
}

}  // namespace Qor::Falvenor::Presentation
