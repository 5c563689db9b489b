#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/UI/TextView.h"
#include "platform/engine/WeakRef.h"
#include "platform/ui/Slider.h"
#include "project/Domain/Heroes/IHeroLevelController.h"

namespace Qor::Falvenor::Heroes::Presentation {

// Shows a hero's level: every label of LevelTexts shows CurrentLevel in argument slot 0, and every
// slider of ExperienceSliders the progress towards the next level, following both the
// experience and the level (once each has a value).
//
// Progress at level L with R(i) the cumulative RequiredExperience of Levels[i]:
// (experience - R(L)) / (R(L + 1) - R(L)). At the last level (or past it) there is no next level
// and the bar is full (1); a next level that needs no more than this one also shows a full bar,
// so the division never has a zero divisor. A level below the table's start shows 0.
class HeroLevelPresenter final : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                     std::shared_ptr<IHeroLevelController>> {
public:
    // Scene data.
    std::vector<Platform::Engine::WeakRef<Qor::UI::TextView>>& LevelTexts() noexcept {
        return levelTexts;
    }
    std::vector<Platform::Engine::WeakRef<Platform::UI::Slider>>& ExperienceSliders() noexcept {
        return experienceSliders;
    }

    // The progress shown for `experience` at `level` of `config` (see the class comment).
    static float Progress(const HeroConfig& config, std::int32_t level,
                          const BigDouble& experience);

protected:
    void OnModelChanged(const std::shared_ptr<IHeroLevelController>& model) override;

private:
    void Show();

    std::vector<Platform::Engine::WeakRef<Qor::UI::TextView>> levelTexts;
    std::vector<Platform::Engine::WeakRef<Platform::UI::Slider>> experienceSliders;
    std::shared_ptr<HeroConfig> config;
    std::optional<BigDouble> experience;
    std::optional<std::int32_t> level;
};

}  // namespace Qor::Falvenor::Heroes::Presentation
