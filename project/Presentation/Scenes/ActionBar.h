#pragma once
#include <string>

#include "platform/core/Vector2.h"
#include "platform/engine/Forward.h"
#include "platform/engine/Template.h"

namespace Qor::Falvenor::Game::Presentation {
class GameUnitActionPresenter;
class GameUnitPresenter;
}  // namespace Qor::Falvenor::Game::Presentation

namespace Qor::Falvenor::Presentation {

struct GamePresentationAssets;

// One action's tile on `root` (sized by its parent): a dark well that fills from the bottom as
// the action gets ready again (the action presenter's cooldown slider, full when ready) and the
// action's name (GameUnitActionConfigPresenter's icon text) over it, shown only while the tile
// has an action. ActionTileSize is the action bar's cell.
inline constexpr Platform::Vector2 ActionTileSize{58.0f, 40.0f};
Game::Presentation::GameUnitActionPresenter& BuildActionTile(Platform::Engine::Node& root);

// The action bar of the unit `unit` shows: `slots` (a right-aligned row of ActionTileSize cells
// on `bar`) takes one pooled action tile per action the unit presenter shows, in order.
void BuildActionBar(Platform::Engine::Node& bar, Game::Presentation::GameUnitPresenter& unit,
                    const GamePresentationAssets& assets);

}  // namespace Qor::Falvenor::Presentation
