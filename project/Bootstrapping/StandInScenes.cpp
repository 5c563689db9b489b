/*
 * Registers headless scene builders with the engine and lets the battle's units move without a
 * window. Register only stores builders; the nodes and components come into being when a builder
 * is called with its scene, so each builder carries copies of what it needs. The battle scene's
 * root gets a HeadlessBattlePresentation, which on enable takes the game controller and the 2D
 * world from the runner's container and builds presenters over them, and on disable lets them go.
 * Builders and component hold the runner weakly, so neither keeps it alive.
 */
#include "project/Bootstrapping/StandInScenes.h"

#include <string_view>
#include <utility>

#include "common/AcceptTermsOfService/AcceptTermsOfServiceControllerReactiveAsset.h"
#include "common/AcceptTermsOfService/Presentation/AcceptTermsOfServiceUI.h"
#include "common/Animations/ActiveHandler.h"
#include "common/SceneManagement/Animations/SceneActiveHandler.h"
#include "common/SceneManagement/SceneRoot.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "project/Bootstrapping/BootstrapProjectInternal.h"
#include "project/Domain/Constants/SceneIds.h"

namespace Qor::Falvenor::Bootstrapping {

void HeadlessBattlePresentation::OnEnable() {
    // The lock keeps the runner alive for the length of this call. Without a runner or a container
    // the method returns with `presenters` still null, and the container is looked for again only
    // at the next enable.
    const auto owner = runner.lock();
    if (!owner || !owner->GetContainer()) return;
    const auto& container = *owner->GetContainer();
    game = container.Get<Game::IGameController>();
    world = container.Get<Platform::Physics2D::PhysicsWorld2D>();
    presenters = std::make_unique<Game::HeadlessGameUnitWorldPresenters>(
        game->ActiveUnits(), *world, GetEngine().Handle(), settings);
}

void HeadlessBattlePresentation::OnDisable() {
    // The presenters go first because they were built over the units of `game` and over `*world`;
    // releasing either of those earlier could leave the presenters pointing at destroyed objects.
    presenters.reset();
    world.reset();
    game.reset();
}

const std::vector<std::string>& StandInScenes::Names() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid; Register copies the list before it appends to it.
    static const std::vector<std::string> names{std::string(SceneIds::Pages::Game),
                                                std::string(SceneIds::Pages::Shop),
                                                std::string(SceneIds::Pages::Hero),
                                                std::string(SceneIds::Pages::Gear),
                                                std::string(SceneIds::PopUps::IdlePopUp),
                                                std::string(SceneIds::PopUps::SettingsPopUp),
                                                std::string(SceneIds::PopUps::RewardsPopUp),
                                                std::string(SceneIds::PopUps::NoAdsOfferPopUp),
                                                std::string(SceneIds::PopUps::GearChestPopUp),
                                                std::string(SceneIds::PopUpBackground),
                                                std::string(SceneIds::Game),
                                                std::string(SceneIds::OverlayText),
                                                std::string(SceneIds::TopBar),
                                                std::string(SceneIds::ScreenEffectsOverlay),
                                                std::string(SceneIds::TooltipOverlay),
                                                std::string(SceneIds::IapRequestOverlay)};
    return names;
}

void StandInScenes::Register(Platform::Engine::Engine& engine,
                             std::weak_ptr<Qor::Bootstrapping::BootstrapRunner> runner,
                             Game::HeadlessWorldPresenterSettings presenters,
                             const std::vector<std::string>& moreScenes) {
    std::vector<std::string> names = Names();
    names.insert(names.end(), moreScenes.begin(), moreScenes.end());
    for (const std::string& name : names) {
        // An existing builder wins, so a scene's own builder has to be registered before this
        // call. A name that `moreScenes` repeats is also registered just once.
        if (engine.IsSceneRegistered(name)) continue;
        // Everything is captured by value: the builder outlives this loop and the local `names`,
        // so a reference to `name` would dangle.
        engine.RegisterScene(name, [name, runner, presenters](Platform::Engine::Scene scene) {
            Platform::Engine::Node& root = scene.CreateRoot(name + " Root");
            root.AddComponent<SceneManagement::SceneRoot>();
            if (name == SceneIds::PopUpBackground) {
                root.AddComponent<Platform::UI::Canvas>();
                root.CreateChild("Content")
                    .AddComponent<SceneManagement::Animations::SceneActiveHandler>();
            } else if (name.ends_with("PopUp")) {
                // Chosen by the name's ending, so a further pop-up in `moreScenes` gets its canvas
                // without a change here. A further page falls through all the cases and keeps just
                // the root with its SceneRoot.
                root.AddComponent<Platform::UI::Canvas>().SetSortingOrder(10);
            } else if (name == SceneIds::Game) {
                root.AddComponent<HeadlessBattlePresentation>(runner, presenters);
            }
        });
    }
    if (!engine.IsSceneRegistered(BootstrapProjectInternal::TermsSceneName))
        engine.RegisterScene(BootstrapProjectInternal::TermsSceneName, [runner](
                                                                           Platform::Engine::Scene
                                                                               scene) {
            Platform::Engine::Node& root =
                scene.CreateRoot(std::string(BootstrapProjectInternal::TermsSceneName) + " Root");
            // 20 places the terms above the pop-ups, whose canvases use 10.
            root.AddComponent<Platform::UI::Canvas>().SetSortingOrder(20);
            auto& ui =
                root.AddComponent<AcceptTermsOfService::Presentation::AcceptTermsOfServiceUI>();
            const auto button = [&root](const char* name) {
                return Platform::Engine::WeakRef<Platform::UI::Button>(
                    root.CreateChild(name).AddComponent<Platform::UI::Button>());
            };
            ui.termsOfServiceButton = button("Terms Of Service");
            ui.privacyPolicyButton = button("Privacy Policy");
            ui.acceptButton = button("Accept");
            // Looked up when the scene is built, not when it is registered, so a container made in
            // between is found. Without one the controller is left as the component was
            // constructed.
            if (const auto owner = runner.lock(); owner && owner->GetContainer())
                ui.controller =
                    owner->GetContainer()
                        ->GetReactiveAsset<
                            AcceptTermsOfService::AcceptTermsOfServiceControllerReactiveAsset>();
        });
    if (!engine.IsSceneRegistered(SceneIds::Loading))
        engine.RegisterScene(std::string(SceneIds::Loading), [](Platform::Engine::Scene scene) {
            scene.CreateRoot(std::string(SceneIds::Loading) + " Root")
                .AddComponent<ActiveAnimations::ActiveHandler>();
        });
}

}  // namespace Qor::Falvenor::Bootstrapping
