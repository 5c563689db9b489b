/*
 * Polls for a tap each tick, converts it to a world position, damages the enemies around it and
 * charges the hero's support action. The tap reader is a replaceable function; UITapReader builds
 * the one that asks the UI system. Tick only gathers input, while OnTap holds the rate limit, the
 * damage and the charge, so a direct call to OnTap obeys the same limit.
 */
#include "project/Domain/Game/GameTapDamageController.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UISystem.h"
#include "project/Domain/Game/IGameUnitController.h"

namespace Qor::Falvenor::Game {

std::optional<Platform::Vector2> GameTapDamageController::ReadTapFromUI(
    const Platform::Engine::Engine& engine) {
    const Platform::UI::UISystem* ui = Platform::UI::UISystem::For(engine);
    if (ui == nullptr) return std::nullopt;
    const Platform::UI::Input& input = ui->GetInput();
    const bool tapped =
        input.PointerPressedThisFrame() || (input.TouchCount() > 0 && input.FirstTouchBegan());
    if (!tapped) return std::nullopt;
    return input.PointerPosition();
}

GameTapDamageController::TapReader GameTapDamageController::UITapReader(
    std::shared_ptr<Platform::Engine::EngineHandle> engine) {
    if (!engine) throw Platform::ArgumentNullException("engine");
    // The reader shares ownership of the handle, not of the engine, and looks the engine up on
    // each call because it can end while the reader is still held.
    return [engine = std::move(engine)]() -> std::optional<Platform::Vector2> {
        const Platform::Engine::Engine* running = engine->TryGet();
        if (running == nullptr) return std::nullopt;
        return ReadTapFromUI(*running);
    };
}

GameTapDamageController::GameTapDamageController(
    std::shared_ptr<IGameDamageService> damageService,
    std::shared_ptr<IPlayerHeroSource> playerHero, CameraHolder gameCamera,
    std::shared_ptr<GameTapDamageConfig> config,
    std::shared_ptr<Platform::Physics2D::PhysicsWorld2D> world,
    std::shared_ptr<Platform::Engine::IFrameSource> frames, TapReader tapReader)
    : config(std::move(config)),
      damageService(std::move(damageService)),
      playerHero(std::move(playerHero)),
      gameCamera(std::move(gameCamera)),
      frames(std::move(frames)),
      area(world ? std::move(world) : throw Platform::ArgumentNullException("world")),
      tapReader(std::move(tapReader)) {
    // The members are tested because the parameters have been moved from by now. The world is
    // tested in the initializer list instead, since the area search is built from it there.
    if (!this->config) throw Platform::ArgumentNullException("config");
    if (!this->damageService) throw Platform::ArgumentNullException("damageService");
    if (!this->playerHero) throw Platform::ArgumentNullException("playerHero");
    if (!this->gameCamera) throw Platform::ArgumentNullException("gameCamera");
    if (!this->frames) throw Platform::ArgumentNullException("frames");
    if (!this->tapReader) throw Platform::ArgumentNullException("tapReader");
}

void GameTapDamageController::Tick(float) {
    // The holder is read on every tick because its camera can change. Returning before the reader
    // is called means a tap made without a camera is dropped, not kept for later.
    Platform::World::WorldCamera* camera = gameCamera->Value().Get();
    if (camera == nullptr) return;
    const std::optional<Platform::Vector2> screen = tapReader();
    if (!screen) return;
    OnTap(camera->Orthographic().ScreenToWorld(*screen));
}

void GameTapDamageController::OnTap(Platform::Vector2 position) {
    const float now = static_cast<float>(frames->Time());
    // The gap is measured from the last counted tap, not the last attempt. With an interval of
    // 0.05, after a tap at 1.00 one at 1.03 is ignored, yet one at 1.06 counts.
    if (now - lastTapTime < config->MinTapInterval) return;
    // Set before the search, so a tap that hits nothing also uses up the interval.
    lastTapTime = now;

    // A shared pointer keeps the unit alive for the support action below, even if the damage makes
    // others let go of it.
    UnitPtr lastUnitHit;
    area.ForEachUnit(position, config->TapRadius, [this, &lastUnitHit](const UnitPtr& unit) {
        if (unit->Side() != GameUnitSide::Enemy) return;
        damageService->Damage(unit, config->TapDamage);
        lastUnitHit = unit;
    });
    if (!lastUnitHit) return;

    const std::int32_t hits = hitsSinceLastSupportAttack.Value() + 1;
    hitsSinceLastSupportAttack.Set(hits);
    const std::optional<std::int32_t> required = playerHero->RequiredTapsForSupportAction();
    // A count above the requirement also fires: 7 hits gathered while none was required, then a
    // requirement of 5, trigger the action on the eighth hit.
    if (!required || hits < *required) return;
    playerHero->PerformSupportActionAgainst(lastUnitHit);
    hitsSinceLastSupportAttack.Set(0);
}

}  // namespace Qor::Falvenor::Game
