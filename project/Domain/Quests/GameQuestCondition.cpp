/*
 * Turns game happenings into quest progress. GameQuestEvents::Of adapts each source into a stream
 * of plain Units, filtering out what should not count, and For picks the stream for one event
 * kind. The factory joins a configuration with its stream, and the resulting condition adds one to
 * its progress per Unit once it is initialized.
 */
#include "project/Domain/Quests/GameQuestCondition.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/rx/Operators.h"

namespace Qor::Falvenor::Quests {

namespace {

using Platform::Rx::Observable;
using Platform::Rx::Unit;

// One Unit for each value `subscribe` passes on, holding `source` for as long as the stream.
template <class Source, class Subscribe>
Observable<Unit> Holding(std::shared_ptr<Source> source, Subscribe subscribe) {
    // The work runs per subscription, so each subscriber gets its own handler and any state that
    // `subscribe` creates.
    return Observable<Unit>::Create([source, subscribe](Platform::Rx::Observer<Unit> down) {
        // The observer is shared so that the callback can be copied into handlers. The callback
        // captures only the observer, not the source, so a handler stored inside the source does
        // not keep that source alive in a cycle.
        auto observer = std::make_shared<Platform::Rx::Observer<Unit>>(std::move(down));
        return subscribe(*source, [observer] { observer->OnNext(Unit{}); });
    });
}

}  // namespace

GameQuestEvents GameQuestEvents::Of(
    std::shared_ptr<Game::IGameDamageService> damage,
    std::shared_ptr<Game::IGameStageController> stages,
    std::shared_ptr<Gear::IGearChestController> chests,
    std::vector<std::shared_ptr<Heroes::IHeroLevelController>> heroLevels) {
    Platform::NotNull(damage, "damage");
    Platform::NotNull(stages, "stages");
    Platform::NotNull(chests, "chests");
    GameQuestEvents events;
    events.EnemiesDefeated =
        Holding(std::move(damage), [](Game::IGameDamageService& service, auto tell) {
            return service.OnUnitDefeated().Subscribe(
                [tell](const Game::IGameDamageService::UnitPtr& unit) {
                    // The unit may be null, and defeated units of other sides are dropped here.
                    if (unit && unit->Side() == Game::GameUnitSide::Enemy) tell();
                });
        });
    events.StagesCleared =
        Holding(std::move(stages), [](Game::IGameStageController& controller, auto tell) {
            // Starts from the current index, so a value replayed on subscribing is not taken for a
            // rise. It lives per subscription, which keeps quests from disturbing each other's
            // comparison.
            auto last = std::make_shared<std::int32_t>(controller.CurrentStageIndex().Value());
            return controller.CurrentStageIndex().Subscribe([last, tell](std::int32_t index) {
                // The last index is updated on falls too. Going 4, 5, 3, 4 tells twice, for 4 to 5
                // and for 3 to 4, while a jump from 4 to 7 tells once.
                const bool rose = index > *last;
                *last = index;
                if (rose) tell();
            });
        });
    events.ChestsOpened =
        Holding(std::move(chests), [](Gear::IGearChestController& controller, auto tell) {
            return controller.OnChestOpen().Subscribe([tell](const Unit&) { tell(); });
        });
    std::vector<Observable<Unit>> levels;
    for (auto& hero : heroLevels) {
        Platform::NotNull(hero, "heroLevels");
        levels.push_back(Holding(hero, [](Heroes::IHeroLevelController& controller, auto tell) {
            return controller.OnLevelUp().Subscribe([tell](const Unit&) { tell(); });
        }));
    }
    // One stream carries the levels of all heroes together; with no heroes it never tells
    // anything.
    events.LevelsGained = Platform::Rx::Merge(std::move(levels));
    return events;
}

Observable<Unit> GameQuestEvents::For(GameQuestEvent event) const {
    switch (event) {
        case GameQuestEvent::EnemyDefeated:
            return EnemiesDefeated;
        case GameQuestEvent::StageCleared:
            return StagesCleared;
        case GameQuestEvent::ChestOpened:
            return ChestsOpened;
        case GameQuestEvent::LevelGained:
            return LevelsGained;
    }
    // Reached only by a value outside the enumeration, such as one cast from a bad number. A new
    // event needs its own case above, or it ends here.
    throw Platform::ArgumentOutOfRangeException("event");
}

// config is copied into the base call, not moved, because the neighbouring argument reads
// RequiredAmount from it and the order in which arguments are evaluated is not fixed.
GameQuestCondition::GameQuestCondition(std::shared_ptr<const GameQuestConditionConfig> config,
                                       BigDouble savedProgress, Observable<Unit> events)
    : FulfillableCondition(config, Platform::NotNull(config, "config")->RequiredAmount(),
                           std::move(savedProgress)),
      events(std::move(events)) {}

void GameQuestCondition::Initialize(Platform::Rx::CompositeDisposable& disposables) {
    // The handler captures this, so the subscription must end before the condition does; it is
    // handed to `disposables` for that. Counting continues from the saved progress: 7 becomes 8 on
    // the next event.
    disposables.Add(events.Subscribe(
        [this](const Unit&) { SetProgress(Progress().Value() + BigDouble(1.0)); }));
}

std::shared_ptr<Qor::Quests::FulfillableCondition> GameQuestConditionFactory::Create(
    std::shared_ptr<const Qor::Quests::IFulfillableConditionConfig> conditionConfig,
    BigDouble savedProgress) {
    // The cast gives null for a null configuration as well as for one of another kind, so both end
    // in the same exception.
    auto config = std::dynamic_pointer_cast<const GameQuestConditionConfig>(conditionConfig);
    if (!config)
        throw Platform::ArgumentException("Unknown quest condition configuration",
                                          "conditionConfig");
    // The condition receives only the stream it counts, so it needs no knowledge of the event
    // kind.
    return std::make_shared<GameQuestCondition>(config, std::move(savedProgress),
                                                events.For(config->Event()));
}

}  // namespace Qor::Falvenor::Quests
