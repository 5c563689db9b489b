#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/WeakRef.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "project/Domain/Game/GameUnitActionConfig.h"

namespace Qor::UI {
class TextView;
}

namespace Qor::Falvenor::Game::Presentation {

// Shows an action's icon: every image of Icons shows the sprite IconSprites gives for the
// config's Icon (an image keeps its look when none is given or it gives no sprite), and every
// text of IconTexts shows IconLabel of the Icon. The images and texts keep what they show when
// the model becomes empty; every object of ShownWithConfig is active exactly while there is a
// config.
class GameUnitActionConfigPresenter final : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                                std::shared_ptr<GameUnitActionConfig>> {
public:
    using SpriteLookup = std::function<Platform::UI::Sprite(std::string_view icon)>;

    // The readable name of an icon's sprite name: the name without its "icon_" prefix, its words
    // ("_" between them) each with a capital first letter ("icon_cultist_miasma" -> "Cultist
    // Miasma"); an empty name stays empty.
    static std::string IconLabel(std::string_view icon);

    // --- scene data ---
    std::vector<Platform::Engine::WeakRef<Platform::UI::Image>>& Icons() noexcept { return icons; }
    std::vector<Platform::Engine::WeakRef<Qor::UI::TextView>>& IconTexts() noexcept {
        return iconTexts;
    }
    std::vector<Platform::Engine::WeakRef<Platform::Engine::Node>>& ShownWithConfig() noexcept {
        return shownWithConfig;
    }
    void SetIconSprites(SpriteLookup lookup) { iconSprites = std::move(lookup); }

protected:
    void OnModelChanged(const std::shared_ptr<GameUnitActionConfig>& config) override;
    void OnModelChangedToNull() override;

private:
    std::vector<Platform::Engine::WeakRef<Platform::UI::Image>> icons;
    std::vector<Platform::Engine::WeakRef<Qor::UI::TextView>> iconTexts;
    std::vector<Platform::Engine::WeakRef<Platform::Engine::Node>> shownWithConfig;
    SpriteLookup iconSprites;
};

}  // namespace Qor::Falvenor::Game::Presentation
