/*
 * Chooses the colours, weapon, proportions and world settings of a unit from its type id. Each
 * builder starts from a default GameUnitLook and overrides only the fields it names, so changing a
 * default also changes the looks that leave that field alone. Known gathers the builders' results
 * into a table, which For searches; an id not in it gets a look derived from its hash, so the same
 * id looks the same each time.
 */
#include "project/Presentation/Game/GameUnitLook.h"

#include <cstdint>

namespace Qor::Falvenor::Game::Presentation {

namespace {

using Platform::Color;
using Platform::World::SkeletonWeapon;

// Knight, Ranger and Mage are the only looks that set ring and healthBar, all three to the same
// colours; change them together to keep them matching.
GameUnitLook Knight() {
    GameUnitLook look;
    look.skeleton.body = Color::FromBytes(58, 104, 214);
    look.skeleton.head = Color::FromBytes(244, 208, 172);
    look.skeleton.limbs = Color::FromBytes(150, 158, 178);
    look.skeleton.weapon = Color::FromBytes(236, 238, 246);
    look.skeleton.eye = Color::FromBytes(20, 24, 40);
    look.skeleton.weaponKind = SkeletonWeapon::Sword;
    look.skeleton.height = 1.25f;
    look.skeleton.width = 1.1f;
    look.world.attackDuration = 0.6f;
    look.ring = Color::FromBytes(255, 206, 64, 220);
    look.healthBar = Color::FromBytes(92, 214, 96);
    look.world.colliderRadius = 0.55f;
    return look;
}

// Has the smallest colliderRadius of the table, 0.42. Ring and health bar keep their defaults.
GameUnitLook Goblin() {
    GameUnitLook look;
    look.skeleton.body = Color::FromBytes(122, 86, 50);
    look.skeleton.head = Color::FromBytes(122, 196, 74);
    look.skeleton.limbs = Color::FromBytes(84, 140, 52);
    look.skeleton.weapon = Color::FromBytes(210, 214, 200);
    look.skeleton.eye = Color::FromBytes(230, 40, 30);
    look.skeleton.weaponKind = SkeletonWeapon::Claws;
    look.skeleton.height = 0.82f;
    look.skeleton.width = 0.95f;
    look.world.attackDuration = 0.7f;
    look.world.colliderRadius = 0.42f;
    return look;
}

// Sets no width, so the default applies, as it does for Shaman, Ranger, Mage and Cultist.
GameUnitLook Archer() {
    GameUnitLook look;
    look.skeleton.body = Color::FromBytes(46, 98, 62);
    look.skeleton.head = Color::FromBytes(214, 178, 140);
    look.skeleton.limbs = Color::FromBytes(92, 70, 48);
    look.skeleton.weapon = Color::FromBytes(168, 118, 62);
    look.skeleton.eye = Color::FromBytes(30, 30, 30);
    look.skeleton.weaponKind = SkeletonWeapon::Bow;
    look.skeleton.height = 1.0f;
    look.world.attackDuration = 0.8f;
    look.world.colliderRadius = 0.45f;
    return look;
}

GameUnitLook Shaman() {
    GameUnitLook look;
    look.skeleton.body = Color::FromBytes(128, 62, 168);
    look.skeleton.head = Color::FromBytes(150, 196, 120);
    look.skeleton.limbs = Color::FromBytes(82, 40, 110);
    look.skeleton.weapon = Color::FromBytes(120, 236, 120);
    look.skeleton.eye = Color::FromBytes(250, 240, 90);
    look.skeleton.weaponKind = SkeletonWeapon::Staff;
    look.skeleton.height = 1.05f;
    look.world.attackDuration = 0.9f;
    look.world.colliderRadius = 0.45f;
    return look;
}

// Shares the Sword kind with Knight and Skeleton; size, colours and a slower 1.1 attack tell it
// apart.
GameUnitLook Brute() {
    GameUnitLook look;
    look.skeleton.body = Color::FromBytes(176, 58, 48);
    look.skeleton.head = Color::FromBytes(196, 150, 120);
    look.skeleton.limbs = Color::FromBytes(96, 72, 64);
    look.skeleton.weapon = Color::FromBytes(120, 84, 56);
    look.skeleton.eye = Color::FromBytes(255, 220, 60);
    look.skeleton.weaponKind = SkeletonWeapon::Sword;
    look.skeleton.height = 1.55f;
    look.skeleton.width = 1.45f;
    look.world.attackDuration = 1.1f;
    look.world.colliderRadius = 0.7f;
    return look;
}

// Uses the Archer's Bow kind but is taller and attacks faster, 0.6 against 0.8.
GameUnitLook Ranger() {
    GameUnitLook look;
    look.skeleton.body = Color::FromBytes(38, 132, 84);
    look.skeleton.head = Color::FromBytes(236, 200, 160);
    look.skeleton.limbs = Color::FromBytes(110, 82, 52);
    look.skeleton.weapon = Color::FromBytes(214, 170, 96);
    look.skeleton.eye = Color::FromBytes(20, 40, 24);
    look.skeleton.weaponKind = SkeletonWeapon::Bow;
    look.skeleton.height = 1.2f;
    look.world.attackDuration = 0.6f;
    look.ring = Color::FromBytes(255, 206, 64, 220);
    look.healthBar = Color::FromBytes(92, 214, 96);
    look.world.colliderRadius = 0.5f;
    return look;
}

GameUnitLook Mage() {
    GameUnitLook look;
    look.skeleton.body = Color::FromBytes(40, 60, 150);
    look.skeleton.head = Color::FromBytes(240, 210, 180);
    look.skeleton.limbs = Color::FromBytes(200, 200, 220);
    look.skeleton.weapon = Color::FromBytes(120, 210, 255);
    look.skeleton.eye = Color::FromBytes(30, 30, 60);
    look.skeleton.weaponKind = SkeletonWeapon::Staff;
    look.skeleton.height = 1.2f;
    look.world.attackDuration = 0.7f;
    look.ring = Color::FromBytes(255, 206, 64, 220);
    look.healthBar = Color::FromBytes(92, 214, 96);
    look.world.colliderRadius = 0.5f;
    return look;
}

// The lowest look, yet wider than it is tall (1.3 against 0.7), with the shortest attackDuration
// of the table.
GameUnitLook Wolf() {
    GameUnitLook look;
    look.skeleton.body = Color::FromBytes(120, 124, 132);
    look.skeleton.head = Color::FromBytes(150, 152, 160);
    look.skeleton.limbs = Color::FromBytes(70, 72, 80);
    look.skeleton.weapon = Color::FromBytes(240, 240, 230);
    look.skeleton.eye = Color::FromBytes(255, 190, 40);
    look.skeleton.weaponKind = SkeletonWeapon::Claws;
    look.skeleton.height = 0.7f;
    look.skeleton.width = 1.3f;
    look.world.attackDuration = 0.5f;
    look.world.colliderRadius = 0.45f;
    return look;
}

// Its width of 0.85 is the smallest that a builder sets.
GameUnitLook Skeleton() {
    GameUnitLook look;
    look.skeleton.body = Color::FromBytes(222, 218, 200);
    look.skeleton.head = Color::FromBytes(236, 232, 216);
    look.skeleton.limbs = Color::FromBytes(190, 186, 168);
    look.skeleton.weapon = Color::FromBytes(140, 120, 100);
    look.skeleton.eye = Color::FromBytes(90, 220, 255);
    look.skeleton.weaponKind = SkeletonWeapon::Sword;
    look.skeleton.height = 1.1f;
    look.skeleton.width = 0.85f;
    look.world.attackDuration = 0.8f;
    look.world.colliderRadius = 0.45f;
    return look;
}

// Matches Shaman in weapon kind, attackDuration and colliderRadius, so the two differ only in
// colours and slightly in height.
GameUnitLook Cultist() {
    GameUnitLook look;
    look.skeleton.body = Color::FromBytes(34, 30, 40);
    look.skeleton.head = Color::FromBytes(170, 60, 60);
    look.skeleton.limbs = Color::FromBytes(60, 20, 30);
    look.skeleton.weapon = Color::FromBytes(200, 60, 220);
    look.skeleton.eye = Color::FromBytes(255, 80, 80);
    look.skeleton.weaponKind = SkeletonWeapon::Staff;
    look.skeleton.height = 1.08f;
    look.world.attackDuration = 0.9f;
    look.world.colliderRadius = 0.45f;
    return look;
}

// Largest in height, width and colliderRadius, and slowest to attack; a check of extreme sizes can
// use this one and Wolf.
GameUnitLook Troll() {
    GameUnitLook look;
    look.skeleton.body = Color::FromBytes(70, 110, 96);
    look.skeleton.head = Color::FromBytes(110, 150, 120);
    look.skeleton.limbs = Color::FromBytes(54, 84, 70);
    look.skeleton.weapon = Color::FromBytes(96, 90, 84);
    look.skeleton.eye = Color::FromBytes(255, 120, 30);
    look.skeleton.weaponKind = SkeletonWeapon::Claws;
    look.skeleton.height = 1.8f;
    look.skeleton.width = 1.6f;
    look.world.attackDuration = 1.2f;
    look.world.colliderRadius = 0.8f;
    return look;
}

// 32-bit FNV-1a, relying on unsigned wraparound. Unlike std::hash its result is fixed across
// platforms and runs, and changing it would change the look of each id outside the table.
std::uint32_t Hash(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        // The cast makes bytes above 127 hash alike whether char is signed or not.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

// A strong colour from a hue in [0, 1) (saturation 0.55, value 0.8).
Color Hue(float hue) {
    const float h = hue * 6.0f;
    // The hue circle is cut into six sectors and f is the position within one. Hue 0.25 gives h
    // 1.5, sector 1, f 0.5 and so (0.58, 0.8, 0.36). The modulo brings a hue of exactly 1 back to
    // sector 0.
    const int sector = static_cast<int>(h) % 6;
    const float f = h - static_cast<float>(static_cast<int>(h));
    const float v = 0.8f, p = v * 0.45f, q = v * (1.0f - 0.55f * f),
                t = v * (1.0f - 0.55f * (1.0f - f));
    switch (sector) {
        case 0:
            return {v, t, p, 1.0f};
        case 1:
            return {q, v, p, 1.0f};
        case 2:
            return {p, v, t, 1.0f};
        case 3:
            return {p, q, v, 1.0f};
        case 4:
            return {t, p, v, 1.0f};
        default:
            return {v, p, q, 1.0f};
    }
}

}  // namespace

const std::vector<std::pair<std::string, GameUnitLook>>& GameUnitLooks::Known() {
    // Built once, on the first call, so the returned reference stays valid for later callers.
    static const std::vector<std::pair<std::string, GameUnitLook>> known{
        {"knight", Knight()},     {"ranger", Ranger()},   {"mage", Mage()},   {"goblin", Goblin()},
        {"archer", Archer()},     {"shaman", Shaman()},   {"brute", Brute()}, {"wolf", Wolf()},
        {"skeleton", Skeleton()}, {"cultist", Cultist()}, {"troll", Troll()}};
    return known;
}

GameUnitLook GameUnitLooks::For(std::string_view typeId) {
    for (const auto& [id, look] : Known())
        if (id == typeId) return look;
    const std::uint32_t hash = Hash(typeId);
    GameUnitLook look;
    // Body and limbs use different decimal digits of the hash so that their hues vary separately:
    // 2345678901 gives 901, hue 0.901, for the body and 678, hue 0.678, for the limbs.
    look.skeleton.body = Hue(static_cast<float>(hash % 1000u) / 1000.0f);
    look.skeleton.limbs = Hue(static_cast<float>((hash / 1000u) % 1000u) / 1000.0f);
    look.skeleton.head = Color::FromBytes(200, 170, 140);
    constexpr SkeletonWeapon weapons[] = {SkeletonWeapon::Sword, SkeletonWeapon::Staff,
                                          SkeletonWeapon::Bow, SkeletonWeapon::Claws};
    // Reordering this array would rearm the derived looks. Hash 2345678901 shifted by 20 is 2237,
    // which modulo 4 is 1, so Staff.
    look.skeleton.weaponKind = weapons[(hash >> 20) % 4u];
    // Heights run from 0.85 to 1.24 in steps of 0.01; the same hash gives remainder 8 and so 0.93.
    // Fields not set here, such as width and the world settings, stay at their defaults.
    look.skeleton.height = 0.85f + static_cast<float>((hash >> 8) % 40u) / 100.0f;
    return look;
}

// A plain grey, unarmed look. For never returns it, because an unknown id gets a derived look
// instead, so callers must ask for this one explicitly.
GameUnitLook GameUnitLooks::Fallback() {
    GameUnitLook look;
    look.skeleton.body = Color::FromBytes(128, 128, 136);
    look.skeleton.head = Color::FromBytes(180, 180, 186);
    look.skeleton.limbs = Color::FromBytes(90, 90, 98);
    look.skeleton.weaponKind = SkeletonWeapon::None;
    return look;
}

}  // namespace Qor::Falvenor::Game::Presentation
