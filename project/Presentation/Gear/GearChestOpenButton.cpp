/*
 * Connects the chest button to its controller along two separate paths. A click starts Open, which
 * awaits the controller's opening and then restores the closed sprite. The controller's own
 * opening event starts Animate, which shows the open sprite, locks the buttons for the delay and
 * unlocks them. Both are static coroutines that look the component up again after each wait.
 */
#include "project/Presentation/Gear/GearChestOpenButton.h"

#include <algorithm>
#include <utility>

#include "common/AsyncObservables/AsyncObservableExtensions.h"
#include "platform/engine/Node.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"

namespace Qor::Falvenor::Gear::Presentation {

void GearChestOpenButton::OnModelChanged(const std::shared_ptr<IGearChestController>& model) {
    ShowSprite(closeSprite);
    const Platform::Engine::WeakRef<GearChestOpenButton> self(*this);
    // The click handlers do not keep the controller alive. A click locks it, and the coroutine's
    // parameter then owns it until the opening ends.
    const std::weak_ptr<IGearChestController> chest = model;
    for (const auto& button : openButtons)
        if (auto* live = button.Get())
            ModelSubscriptions().Add(
                live->OnClick().Subscribe([self, chest](const Platform::Rx::Unit&) {
                    if (auto controller = chest.lock()) {
                        Platform::Tasks::Task<void> opening = Open(self, std::move(controller));
                        Platform::Tasks::Forget(std::move(opening));
                    }
                }));
    // The animation hangs on the controller's event, not on the click, so a click that leads to no
    // such event leaves sprite and buttons as they are.
    ModelSubscriptions().Add(AsyncObservables::SubscribeBlocking<Platform::Rx::Unit>(
        model->OnChestOpen(), [self](const Platform::Rx::Unit&) { return Animate(self); }, 0));
}

Platform::Tasks::Task<void> GearChestOpenButton::Open(
    Platform::Engine::WeakRef<GearChestOpenButton> self,
    std::shared_ptr<IGearChestController> chest) {
    Platform::Tasks::Task<void> opening = chest->OpenChest();
    co_await std::move(opening);
    if (auto* button = self.Get()) button->ShowSprite(button->closeSprite);
}

Platform::Tasks::Task<void> GearChestOpenButton::Animate(
    Platform::Engine::WeakRef<GearChestOpenButton> self) {
    auto* button = self.Get();
    if (button == nullptr) co_return;
    button->ShowSprite(button->openSprite);
    button->SetButtonsInteractable(false);
    for (const auto& effect : button->openParticles)
        if (auto* live = effect.Get()) live->Play();
    // A negative delay is treated as zero.
    const double delay = std::max(0.0, static_cast<double>(button->openDelay));
    Platform::Tasks::Task<void> wait = Platform::Tasks::Delay(delay);
    co_await std::move(wait);
    // The component may have been destroyed during the wait, so the earlier raw pointer must not
    // be used again.
    button = self.Get();
    if (button == nullptr) co_return;
    // The open sprite stays on here; putting the closed one back is left to Open.
    button->SetButtonsInteractable(true);
    button->StopParticles();
}

void GearChestOpenButton::ShowSprite(const Platform::UI::Sprite& sprite) {
    for (const auto& image : chestImages)
        if (auto* live = image.Get()) live->SetSprite(sprite);
}

void GearChestOpenButton::SetButtonsInteractable(bool interactable) {
    for (const auto& button : openButtons)
        if (auto* live = button.Get()) live->SetInteractable(interactable);
}

void GearChestOpenButton::StopParticles() {
    for (const auto& effect : openParticles)
        if (auto* live = effect.Get()) {
            live->Stop();
            // The search can return the effect itself, which has already been stopped, hence the
            // check.
            for (auto* child :
                 live->GetNode().GetComponentsInChildren<Platform::World::ParticleSystem>(true))
                if (child != live) child->Stop();
        }
}

}  // namespace Qor::Falvenor::Gear::Presentation
