#include "project/Domain/Game/GameTapDamageController.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UISystem.h"
#include "project/Domain/Game/IGameUnitController.h"
#include "project/Domain/Heroes/IHeroController.h"

namespace Qor::Falvenor::Game {

std::optional<Platform::Vector2> GameTapDamageController::ReadTapFromUI() {
    const Platform::Engine::Engine* engine = Platform::Engine::Engine::TryCurrent();
    if (engine == nullptr) return std::nullopt;
    const Platform::UI::UISystem* ui = Platform::UI::UISystem::For(*engine);
    if (ui == nullptr) return std::nullopt;
    const Platform::UI::Input& input = ui->GetInput();
    const bool tapped =
        input.PointerPressedThisFrame() || (input.TouchCount() > 0 && input.FirstTouchBegan());
    if (!tapped) return std::nullopt;
    return input.PointerPosition();
}

GameTapDamageController::GameTapDamageController(
    std::shared_ptr<IGameDamageService> damageService, HeroHolder selectedHero,
    CameraHolder gameCamera, std::shared_ptr<GameTapDamageConfig> config,
    std::shared_ptr<Platform::Physics2D::PhysicsWorld2D> world, TapReader tapReader)
    : config(std::move(config)),
      damageService(std::move(damageService)),
      selectedHero(std::move(selectedHero)),
      gameCamera(std::move(gameCamera)),
      area(world ? std::move(world) : throw Platform::ArgumentNullException("world")),
      tapReader(tapReader ? std::move(tapReader) : TapReader(&ReadTapFromUI)) {
    if (!this->config) throw Platform::ArgumentNullException("config");
    if (!this->damageService) throw Platform::ArgumentNullException("damageService");
    if (!this->selectedHero) throw Platform::ArgumentNullException("selectedHero");
    if (!this->gameCamera) throw Platform::ArgumentNullException("gameCamera");
}

void GameTapDamageController::Tick(float) {
    Platform::World::WorldCamera* camera = gameCamera->Value().Get();
    if (camera == nullptr) return;
    const std::optional<Platform::Vector2> screen = tapReader();
    if (!screen) return;
    OnTap(camera->Orthographic().ScreenToWorld(*screen));
}

void GameTapDamageController::OnTap(Platform::Vector2 position) {
    const float now = static_cast<float>(Platform::Engine::Engine::Current().GetClock().Time());
    if (now - lastTapTime < config->MinTapInterval) return;
    lastTapTime = now;

    UnitPtr lastUnitHit;
    area.ForEachUnit(position, config->TapRadius, [this, &lastUnitHit](const UnitPtr& unit) {
        if (unit->Side() != GameUnitSide::Enemy) return;
        damageService->Damage(unit, config->TapDamage);
        lastUnitHit = unit;
    });
    if (!lastUnitHit) return;

    const std::int32_t hits = hitsSinceLastSupportAttack.Value() + 1;
    hitsSinceLastSupportAttack.Set(hits);
    const HeroPtr& hero = selectedHero->Value();
    if (!hero || !hero->Level()) return;
    const auto& level = hero->Level()->CurrentLevelConfig().Value();
    if (!level || hits < level->RequiredTapsSupportAction) return;
    hero->Level()->PerformSupportActionAgainst(lastUnitHit);
    hitsSinceLastSupportAttack.Set(0);
}

}  // namespace Qor::Falvenor::Game
