#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/UI/TextView.h"
#include "platform/engine/WeakRef.h"
#include "platform/ui/Image.h"
#include "project/Domain/Gear/GearConfig.h"

namespace Qor::Falvenor::Gear::Presentation {

// Shows a gear type: every label of NameTexts shows its Name in argument slot 0 and every image
// of Icons the sprite that IconSprites gives for its Icon (a sprite name). Without IconSprites, or
// for a name it has no sprite for (an invalid sprite), the images keep what they show.
class GearConfigPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<std::shared_ptr<GearConfig>> {
public:
    // Scene data.
    std::vector<Platform::Engine::WeakRef<Qor::UI::TextView>>& NameTexts() noexcept {
        return nameTexts;
    }
    std::vector<Platform::Engine::WeakRef<Platform::UI::Image>>& Icons() noexcept { return icons; }
    using SpriteLookup = std::function<Platform::UI::Sprite(const std::string&)>;
    void SetIconSprites(SpriteLookup lookup) { iconSprites = std::move(lookup); }

protected:
    void OnModelChanged(const std::shared_ptr<GearConfig>& model) override;

private:
    std::vector<Platform::Engine::WeakRef<Qor::UI::TextView>> nameTexts;
    std::vector<Platform::Engine::WeakRef<Platform::UI::Image>> icons;
    SpriteLookup iconSprites;
};

}  // namespace Qor::Falvenor::Gear::Presentation
