#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Template.h"
#include "project/Presentation/Game/BattlePixelSnap.h"
#include "project/Presentation/Game/GameUnitLook.h"
#include "project/Presentation/Scenes/GamePresentationAssets.h"

namespace Qor::Falvenor::Presentation {

// What the game's scenes are built with.
struct GameSceneSettings {
    // Required: the holders the scenes' components read.
    std::shared_ptr<GamePresentationAssets> assets;
    // The unit types that get presenters of their own, each with its look; empty: the known
    // types (GameUnitLooks::Known). Other types are shown by the fallback presenters.
    std::vector<std::pair<std::string, Game::Presentation::GameUnitLook>> unitLooks;
    // Seeds where the battle scene's trees, rocks and flowers stand.
    std::uint64_t seed = 1;

    // The looks of these types (GameUnitLooks::For), for unitLooks.
    static std::vector<std::pair<std::string, Game::Presentation::GameUnitLook>> LooksOf(
        const std::vector<std::string>& typeIds);
};

// The builders of the battle scene "s_Game", the game page "s_GamePage" and the top bar
// "s_TopBar". The engine needs WorldServices and a UI system before the scenes load.
//
// "s_Game", the battle: a meadow over the battle area (0, 0) to (30, 50) with trees, rocks and
// flowers; the units, each shown by a pooled world presenter of its type (AssignGameUnitWorld-
// Presenters over the game controller holder) with a shadow, its figure, a health bar that shows
// once it is hurt (always for the hero, who also stands on a gold ring) and a white flash when
// it is hit; and the battle camera (orthographic size 6, following the player's unit, drawn below
// every canvas), published into the battle camera holder, so the tap damage turns taps into
// world points.
//
// "s_GamePage" (canvas order 0, laid out for 540 x 960, matching the width): a banner under the
// top bar with the level's name and stage and the enemies left (GameLevelTextPresenter), and at
// the bottom the hero's panel with its health (AssignPlayerGameUnitPresenter) and a hint to tap
// enemies. Nothing on it takes the pointer, so taps reach the battle.
//
// "s_TopBar" (canvas order 20): the soft-currency, hard-currency and gear-chest key counts of
// the inventory holder, each on a pill with its icon.
//
// Every scene's first root carries a SceneRoot.
class GameScenes final {
public:
    GameScenes() = delete;

    static constexpr int GroundLayer = -10;
    static constexpr int ShadowLayer = -5;
    static constexpr int UnitLayer = 0;
    static constexpr int EffectLayer = 3;
    static constexpr int BarLayer = 6;
    static constexpr float CameraSize = 7.5f;
    static constexpr int PageCanvasOrder = 0;
    static constexpr int TopBarCanvasOrder = 20;

    static void BuildGame(Platform::Engine::Scene scene, const GameSceneSettings& settings);
    static void BuildGamePage(Platform::Engine::Scene scene, const GameSceneSettings& settings);
    static void BuildTopBar(Platform::Engine::Scene scene, const GameSceneSettings& settings);

    // The presenter template of one unit type: a GameUnitWorldPresenter on its root with the
    // look's figure, shadow, ring, health bar and hit flash, drawn under a view that `snap` (if
    // any) keeps on whole pixels.
    static Platform::Engine::Template UnitTemplate(
        std::string typeId, const Game::Presentation::GameUnitLook& look,
        const GameSceneSettings& settings, Game::Presentation::BattlePixelSnap* snap = nullptr);

    // Registers the builders of "s_Game", "s_GamePage" and "s_TopBar" that the engine has none
    // for yet. ArgumentNullException "assets" without holders.
    static void Register(Platform::Engine::Engine& engine, GameSceneSettings settings);
};

}  // namespace Qor::Falvenor::Presentation
