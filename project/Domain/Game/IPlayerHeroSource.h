#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Qor::Falvenor::Game {

class IGameUnitController;

// What the battle needs of the player's hero: which unit the player plays, and the support action
// that the player's taps charge. The battle owns this interface and the heroes package implements
// it over its hero selection, so the battle knows nothing of heroes.
class IPlayerHeroSource {
public:
    virtual ~IPlayerHeroSource() = default;
    IPlayerHeroSource(const IPlayerHeroSource&) = delete;
    IPlayerHeroSource& operator=(const IPlayerHeroSource&) = delete;

    // The unit type of the player's unit: the selected hero's id. A source that has no hero to
    // give throws its own error (an InvalidOperationException), which reaches the caller as it is.
    virtual const std::string& PlayerUnitTypeId() const = 0;

    // How many counted tap hits trigger the selected hero's support action at the hero's current
    // level; none while there is no hero, level or level configuration to ask.
    virtual std::optional<std::int32_t> RequiredTapsForSupportAction() const = 0;

    // Starts the selected hero's support action against `target` and returns at once (a refusal,
    // such as a cooldown, goes to the log); nothing while there is no hero or level to ask.
    virtual void PerformSupportActionAgainst(
        const std::shared_ptr<IGameUnitController>& target) = 0;

protected:
    IPlayerHeroSource() = default;
};

}  // namespace Qor::Falvenor::Game
