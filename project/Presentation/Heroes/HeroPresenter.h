#pragma once
#include <memory>
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/WeakRef.h"
#include "project/Domain/Heroes/IHeroController.h"
#include "project/Domain/Heroes/IHeroLevelController.h"

namespace Qor::Falvenor::Heroes::Presentation {

// Hands the selected hero to the presenters that show it: every presenter of SubPresenters gets
// the hero, every presenter of LevelPresenters the hero's Level controller. When the model
// becomes empty, all of their models are emptied.
class HeroPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<std::shared_ptr<IHeroController>> {
public:
    using HeroPtr = std::shared_ptr<IHeroController>;
    using LevelPtr = std::shared_ptr<IHeroLevelController>;
    using SubPresenter =
        Platform::Engine::WeakRef<ReactiveAssets::ReactiveAssetReferenceComponent<HeroPtr>>;
    using LevelPresenter =
        Platform::Engine::WeakRef<ReactiveAssets::ReactiveAssetReferenceComponent<LevelPtr>>;

    // Scene data.
    std::vector<SubPresenter>& SubPresenters() noexcept { return subPresenters; }
    std::vector<LevelPresenter>& LevelPresenters() noexcept { return levelPresenters; }

protected:
    void OnModelChanged(const HeroPtr& model) override;
    void OnModelChangedToNull() override;

private:
    std::vector<SubPresenter> subPresenters;
    std::vector<LevelPresenter> levelPresenters;
};

}  // namespace Qor::Falvenor::Heroes::Presentation
