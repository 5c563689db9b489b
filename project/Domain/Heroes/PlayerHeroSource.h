#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "project/Domain/Game/IPlayerHeroSource.h"
#include "project/Domain/Heroes/IHeroController.h"
#include "project/Domain/Heroes/IHeroSelectionController.h"

namespace Qor::Falvenor::Heroes {

// The battle's player hero source over the heroes: the selected hero is read at each call, either
// from the hero selection held by an observable (the spawner's: the selection is bound after the
// battle) or from a selected-hero holder (the tap damage's).
//
// PlayerUnitTypeId: the selected hero's configuration Id. InvalidOperationException "There is no
// hero selection." while the observable of the selection holds none; "No hero is selected." while
// there is no selected hero, or it has no configuration.
// RequiredTapsForSupportAction: the RequiredTapsSupportAction of the selected hero's current level
// configuration; none without a selection, a hero, its level controller or that configuration.
// PerformSupportActionAgainst: the selected hero's level controller's; nothing without one.
class PlayerHeroSource final : public Game::IPlayerHeroSource {
public:
    using HeroPtr = std::shared_ptr<IHeroController>;
    using SelectionPtr = std::shared_ptr<IHeroSelectionController>;
    using Selection = std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<SelectionPtr>>;
    using SelectedHero = std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<HeroPtr>>;

    // ArgumentNullException "selection" / "selectedHero" for none.
    explicit PlayerHeroSource(Selection selection);
    explicit PlayerHeroSource(SelectedHero selectedHero);

    const std::string& PlayerUnitTypeId() const override;
    std::optional<std::int32_t> RequiredTapsForSupportAction() const override;
    void PerformSupportActionAgainst(
        const std::shared_ptr<Game::IGameUnitController>& target) override;

private:
    // The selected hero, or null; with `selection`, null too while there is no selection.
    const HeroPtr* Hero() const;

    Selection selection;  // one of the two is set
    SelectedHero selectedHero;
};

}  // namespace Qor::Falvenor::Heroes
