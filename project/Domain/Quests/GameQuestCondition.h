#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/Quests/FulfillableCondition.h"
#include "common/Quests/IFulfillableConditionConfig.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"
#include "project/Domain/Game/IGameDamageService.h"
#include "project/Domain/Game/IGameStageController.h"
#include "project/Domain/Gear/IGearChestController.h"
#include "project/Domain/Heroes/IHeroLevelController.h"

namespace Qor::Falvenor::Quests {

// What a game quest counts, one per event.
enum class GameQuestEvent : std::int32_t {
    EnemyDefeated = 0,  // an enemy unit defeated in the battle
    StageCleared = 1,   // the battle moved on to its next stage
    ChestOpened = 2,    // a gear chest opened
    LevelGained = 3,    // a hero gained a level
};

// A game quest's condition: count `Event` until `RequiredAmount`.
class GameQuestConditionConfig final : public Qor::Quests::IFulfillableConditionConfig {
public:
    GameQuestConditionConfig(std::string description, GameQuestEvent event,
                             BigDouble requiredAmount)
        : description(std::move(description)), event(event), requiredAmount(requiredAmount) {}

    const std::string& Description() const override { return description; }
    GameQuestEvent Event() const noexcept { return event; }
    const BigDouble& RequiredAmount() const noexcept { return requiredAmount; }

private:
    std::string description;
    GameQuestEvent event;
    BigDouble requiredAmount;
};

// The game's events as quests count them, one Unit per event.
struct GameQuestEvents {
    Platform::Rx::Observable<Platform::Rx::Unit> EnemiesDefeated;
    Platform::Rx::Observable<Platform::Rx::Unit> StagesCleared;
    Platform::Rx::Observable<Platform::Rx::Unit> ChestsOpened;
    Platform::Rx::Observable<Platform::Rx::Unit> LevelsGained;

    // The events of the running game: every defeated unit of the enemy side; every rise of the
    // current stage index (a stage left for a later one; a restart at a lower stage counts
    // nothing); every opened chest; every level any of `heroLevels` gains. The sources are kept
    // alive by the streams.
    static GameQuestEvents Of(
        std::shared_ptr<Game::IGameDamageService> damage,
        std::shared_ptr<Game::IGameStageController> stages,
        std::shared_ptr<Gear::IGearChestController> chests,
        std::vector<std::shared_ptr<Heroes::IHeroLevelController>> heroLevels);

    Platform::Rx::Observable<Platform::Rx::Unit> For(GameQuestEvent event) const;
};

// Counts one kind of game event: each event adds 1 to the progress (while the quest is enabled
// and Fulfillable; the progress stops at the required amount).
class GameQuestCondition final : public Qor::Quests::FulfillableCondition {
public:
    GameQuestCondition(std::shared_ptr<const GameQuestConditionConfig> config,
                       BigDouble savedProgress,
                       Platform::Rx::Observable<Platform::Rx::Unit> events);

protected:
    void Initialize(Platform::Rx::CompositeDisposable& disposables) override;

private:
    Platform::Rx::Observable<Platform::Rx::Unit> events;
};

// Makes the condition of a game quest's configuration over the game's events. A configuration
// of another kind is an ArgumentException "Unknown quest condition configuration" naming
// "conditionConfig".
class GameQuestConditionFactory final : public Qor::Quests::IFulfillableConditionFactory {
public:
    explicit GameQuestConditionFactory(GameQuestEvents events) : events(std::move(events)) {}

    std::shared_ptr<Qor::Quests::FulfillableCondition> Create(
        std::shared_ptr<const Qor::Quests::IFulfillableConditionConfig> conditionConfig,
        BigDouble savedProgress) override;

private:
    GameQuestEvents events;
};

}  // namespace Qor::Falvenor::Quests
