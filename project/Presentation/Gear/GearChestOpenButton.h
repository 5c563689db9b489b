#pragma once
#include <memory>
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/WeakRef.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/world/ParticleSystem.h"
#include "project/Domain/Gear/IGearChestController.h"

namespace Qor::Falvenor::Gear::Presentation {

// The game page's chest button. While it has a chest controller:
//  - the chest images show CloseSprite;
//  - a click on an open button opens a chest (OpenChest, awaited by nothing); when the opening
//    has finished (its pop-up answered, or at once when no key was spent) the images show
//    CloseSprite again;
//  - each opening is held up (blocking work at order 0) by the chest's animation: the images
//    show OpenSprite, the open buttons turn non-interactable and the particle effects play; after
//    OpenDelay seconds of scaled frame time the buttons are interactable again and the effects
//    (with the effects under them) stop emitting.
class GearChestOpenButton final : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                      std::shared_ptr<IGearChestController>> {
public:
    // --- scene data ---
    std::vector<Platform::Engine::WeakRef<Platform::UI::Button>>& OpenButtons() noexcept {
        return openButtons;
    }
    std::vector<Platform::Engine::WeakRef<Platform::UI::Image>>& ChestImages() noexcept {
        return chestImages;
    }
    void SetCloseSprite(Platform::UI::Sprite sprite) { closeSprite = sprite; }
    void SetOpenSprite(Platform::UI::Sprite sprite) { openSprite = sprite; }
    float OpenDelay() const noexcept { return openDelay; }
    void SetOpenDelay(float seconds) { openDelay = seconds; }
    std::vector<Platform::Engine::WeakRef<Platform::World::ParticleSystem>>&
    OpenParticles() noexcept {
        return openParticles;
    }

protected:
    void OnModelChanged(const std::shared_ptr<IGearChestController>& model) override;

private:
    static Platform::Tasks::Task<void> Open(Platform::Engine::WeakRef<GearChestOpenButton> self,
                                            std::shared_ptr<IGearChestController> chest);
    static Platform::Tasks::Task<void> Animate(Platform::Engine::WeakRef<GearChestOpenButton> self);
    void ShowSprite(const Platform::UI::Sprite& sprite);
    void SetButtonsInteractable(bool interactable);
    void StopParticles();

    std::vector<Platform::Engine::WeakRef<Platform::UI::Button>> openButtons;
    std::vector<Platform::Engine::WeakRef<Platform::UI::Image>> chestImages;
    Platform::UI::Sprite closeSprite;
    Platform::UI::Sprite openSprite;
    float openDelay = 0.5f;
    std::vector<Platform::Engine::WeakRef<Platform::World::ParticleSystem>> openParticles;
};

}  // namespace Qor::Falvenor::Gear::Presentation
