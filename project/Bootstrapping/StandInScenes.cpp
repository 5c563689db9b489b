#include "project/Bootstrapping/StandInScenes.h"

#include <string_view>
#include <utility>

#include "common/Animations/ActiveHandler.h"
#include "common/SceneManagement/Animations/SceneActiveHandler.h"
#include "common/SceneManagement/SceneRoot.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "project/Domain/Constants/SceneIds.h"

namespace Qor::Falvenor::Bootstrapping {

void HeadlessBattlePresentation::OnEnable() {
    const auto owner = runner.lock();
    if (!owner || !owner->GetContainer()) return;
    const auto& container = *owner->GetContainer();
    game = container.Get<Game::IGameController>();
    world = container.Get<Platform::Physics2D::PhysicsWorld2D>();
    presenters = std::make_unique<Game::HeadlessGameUnitWorldPresenters>(
        game->ActiveUnits(), *world, GetEngine().Handle(), settings);
}

void HeadlessBattlePresentation::OnDisable() {
    presenters.reset();
    world.reset();
    game.reset();
}

const std::vector<std::string>& StandInScenes::Names() {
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
                             Game::HeadlessWorldPresenterSettings presenters) {
    for (const std::string& name : Names()) {
        if (engine.IsSceneRegistered(name)) continue;
        engine.RegisterScene(name, [name, runner, presenters](Platform::Engine::Scene scene) {
            Platform::Engine::Node& root = scene.CreateRoot(name + " Root");
            root.AddComponent<SceneManagement::SceneRoot>();
            if (name == SceneIds::PopUpBackground) {
                root.AddComponent<Platform::UI::Canvas>();
                root.CreateChild("Content")
                    .AddComponent<SceneManagement::Animations::SceneActiveHandler>();
            } else if (name.ends_with("PopUp")) {
                root.AddComponent<Platform::UI::Canvas>().SetSortingOrder(10);
            } else if (name == SceneIds::Game) {
                root.AddComponent<HeadlessBattlePresentation>(runner, presenters);
            }
        });
    }
    if (!engine.IsSceneRegistered(SceneIds::Loading))
        engine.RegisterScene(std::string(SceneIds::Loading), [](Platform::Engine::Scene scene) {
            scene.CreateRoot(std::string(SceneIds::Loading) + " Root")
                .AddComponent<ActiveAnimations::ActiveHandler>();
        });
}

}  // namespace Qor::Falvenor::Bootstrapping
