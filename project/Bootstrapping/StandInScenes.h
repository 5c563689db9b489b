#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/Bootstrap/BootstrapRunner.h"
#include "platform/engine/Component.h"
#include "platform/engine/Forward.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "project/Domain/Game/HeadlessGameUnitWorldPresenters.h"
#include "project/Domain/Game/IGameController.h"

namespace Qor::Falvenor::Bootstrapping {

// The headless presentation of the battle: while enabled it gives every unit in play of the
// runner's bound IGameController a headless world presenter over the bound 2D world
// (Game::HeadlessGameUnitWorldPresenters, with `settings`), so units walk, chase, wind up their
// attacks and collide without a window.
// It keeps the game controller and the world alive while it shows them, so a start-up retry that
// clears the container leaves it nothing dangling. Enabled without a bootstrapped container it
// shows nothing; a container without the battle's bindings is the container's
// KeyNotFoundException.
class HeadlessBattlePresentation final : public Platform::Engine::Component {
public:
    explicit HeadlessBattlePresentation(std::weak_ptr<Qor::Bootstrapping::BootstrapRunner> runner,
                                        Game::HeadlessWorldPresenterSettings settings = {})
        : runner(std::move(runner)), settings(std::move(settings)) {}

    // The presenters while it shows the battle (null otherwise).
    const Game::HeadlessGameUnitWorldPresenters* Presenters() const noexcept {
        return presenters.get();
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::weak_ptr<Qor::Bootstrapping::BootstrapRunner> runner;
    Game::HeadlessWorldPresenterSettings settings;
    std::shared_ptr<Game::IGameController> game;
    std::shared_ptr<Platform::Physics2D::PhysicsWorld2D> world;
    std::unique_ptr<Game::HeadlessGameUnitWorldPresenters> presenters;
};

// Stand-in builders for the scenes the start-up binds (BootstrapProjectScenes), for as long as the
// game's presentation has none of its own. Each scene is one root node "<scene> Root" with a
// SceneRoot; pop-ups have a canvas above the pages', the pop-up background a canvas and a
// "Content" node with the SceneActiveHandler that shows and hides it; the battle scene "s_Game"
// carries a HeadlessBattlePresentation over the runner's container. The start-up's loading scene
// "s_Loading" gets a stand-in too: one root "s_Loading Root" with an ActiveHandler without
// animations, so the bootstrap scene hides and unloads it at once.
class StandInScenes final {
public:
    StandInScenes() = delete;

    // The scenes, in the order the start-up binds them.
    static const std::vector<std::string>& Names();

    // Registers a stand-in for every scene of Names() and of `moreScenes` (a launch's further
    // pages and pop-ups), and for "s_Loading" and "s_AcceptTerms", that the engine has no
    // builder for yet; the battle's headless presenters get `presenters`.
    static void Register(Platform::Engine::Engine& engine,
                         std::weak_ptr<Qor::Bootstrapping::BootstrapRunner> runner,
                         Game::HeadlessWorldPresenterSettings presenters = {},
                         const std::vector<std::string>& moreScenes = {});
};

}  // namespace Qor::Falvenor::Bootstrapping
