/*
 * Answers questions about the currently selected hero and passes support actions on to its level
 * controller. The constructor used decides where Hero() looks: in a property holding the hero
 * itself, or in one holding the hero selection. Nothing is cached, so each call sees the selection
 * of that moment.
 */
#include "project/Domain/Heroes/PlayerHeroSource.h"

#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::Falvenor::Heroes {

PlayerHeroSource::PlayerHeroSource(Selection selection)
    : selection(Platform::NotNull(std::move(selection), "selection")) {}

PlayerHeroSource::PlayerHeroSource(SelectedHero selectedHero)
    : selectedHero(Platform::NotNull(std::move(selectedHero), "selectedHero")) {}

// Tells two cases apart: null means there is no selection, while a pointer to an empty HeroPtr
// means that no hero is selected. PlayerUnitTypeId gives each its own error; the other callers
// treat both alike.
const PlayerHeroSource::HeroPtr* PlayerHeroSource::Hero() const {
    if (selectedHero) return &selectedHero->Value();
    const SelectionPtr& current = selection->Value();
    if (!current) return nullptr;
    return &current->SelectedHero().Value();
}

const std::string& PlayerHeroSource::PlayerUnitTypeId() const {
    const HeroPtr* hero = Hero();
    if (hero == nullptr) throw Platform::InvalidOperationException("There is no hero selection.");
    if (!*hero || !(*hero)->Config())
        throw Platform::InvalidOperationException("No hero is selected.");
    return (*hero)->Config()->Id;
}

std::optional<std::int32_t> PlayerHeroSource::RequiredTapsForSupportAction() const {
    const HeroPtr* hero = Hero();
    if (hero == nullptr || !*hero || !(*hero)->Level()) return std::nullopt;
    const auto& level = (*hero)->Level()->CurrentLevelConfig().Value();
    if (!level) return std::nullopt;
    return level->RequiredTapsSupportAction;
}

void PlayerHeroSource::PerformSupportActionAgainst(
    const std::shared_ptr<Game::IGameUnitController>& target) {
    const HeroPtr* selected = Hero();
    if (selected == nullptr || !*selected) return;
    const HeroPtr hero = *selected;  // kept while the action starts, whatever it changes
    if (const auto& level = hero->Level()) level->PerformSupportActionAgainst(target);
}

}  // namespace Qor::Falvenor::Heroes
