#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/world/SkeletonLook.h"
#include "project/Domain/Game/GameUnitWorldPresenterConfig.h"

namespace Qor::Falvenor::Game::Presentation {

// How one unit type is drawn in the battle: its figure (colours, size, weapon), the lengths of its
// animations, the colour of the ring it stands on (none for most enemies) and its health bar; and
// how it acts in the world (`world`: the attack animation's length, the share of it after the
// hit, the collider), which the headless presenters take from here too.
struct GameUnitLook {
    Platform::World::SkeletonLook skeleton;
    float idleDuration = 1.2f;
    float walkDuration = 0.7f;
    Game::GameUnitWorldPresenterConfig world{.attackDuration = 0.8f};
    // The ring under the unit's feet; alpha 0 draws none.
    Platform::Color ring = Platform::Color::Clear;
    Platform::Color healthBar = Platform::Color::FromBytes(226, 64, 64);
};

// The looks of the game's unit types, so that a player tells the hero from the enemies and the
// enemy kinds apart. The heroes stand on a gold ring: the knight (steel and blue, a sword), the
// ranger (green, a bow) and the mage (deep blue robe, a staff). The enemies: the goblin (small and
// green, claws), the archer (hooded, a bow), the shaman (purple robe, a staff), the brute (large,
// a club of a sword), the wolf (low, wide and grey, fangs), the skeleton (bone white, a sword), the
// cultist (black robe, red face, a staff) and the troll (huge and mossy green, claws).
class GameUnitLooks final {
public:
    GameUnitLooks() = delete;

    // The known types, in this order: "knight", "ranger", "mage", "goblin", "archer", "shaman",
    // "brute", "wolf", "skeleton", "cultist", "troll".
    static const std::vector<std::pair<std::string, GameUnitLook>>& Known();
    // The look of a known type; for any other id one made from the id (the same id always gives
    // the same colours), in the enemies' style.
    static GameUnitLook For(std::string_view typeId);
    // The grey figure of a type the battle scene has no presenters for.
    static GameUnitLook Fallback();
};

}  // namespace Qor::Falvenor::Game::Presentation
