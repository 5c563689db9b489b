/*
 * Checks the given heroes and the shared property first and publishes the starting hero last, so
 * subscribers of the property never see a hero from a refused set.
 */
#include "project/Domain/Heroes/HeroSelectionController.h"

#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::Falvenor::Heroes {

HeroSelectionController::HeroSelectionController(
    Platform::OrderedMap<std::string, HeroPtr> heroes,
    std::shared_ptr<Platform::Rx::IReactiveProperty<HeroPtr>> selectedHero,
    const std::string& selectedHeroId)
    : heroes(std::move(heroes)), selectedHero(std::move(selectedHero)) {
    if (this->heroes.IsEmpty())
        throw Platform::ArgumentException("At least one hero is needed.", "heroes");
    for (const auto& [id, hero] : this->heroes)
        if (!hero) throw Platform::ArgumentException("Hero '" + id + "' is empty.", "heroes");
    if (!this->selectedHero) throw Platform::ArgumentNullException("selectedHero");

    // Find yields null for an unknown id, which leads to the first hero; the emptiness check above
    // guarantees that there is one.
    const HeroPtr* chosen = selectedHeroId.empty() ? nullptr : this->heroes.Find(selectedHeroId);
    this->selectedHero->Set(chosen != nullptr ? *chosen : this->heroes.ValueAt(0));
}

}  // namespace Qor::Falvenor::Heroes
