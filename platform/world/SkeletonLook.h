#pragma once
#include "platform/core/Color.h"
#include "platform/world/SkeletonWeapon.h"

namespace Qor::Platform::World {

// How a procedural skeleton looks: its colours, its size and its weapon. The figure stands with
// its feet on the node's origin, `height` world units tall (head included) and `width` times as
// wide as a plain figure; it faces +x (right) unless mirrored.
struct SkeletonLook {
    Color body = Color::FromBytes(70, 110, 200);     // torso
    Color head = Color::FromBytes(240, 205, 170);    // head and hands
    Color limbs = Color::FromBytes(50, 60, 90);      // legs and arms
    Color weapon = Color::FromBytes(220, 220, 230);  // the weapon's blade, shaft or string
    Color eye = Color::FromBytes(25, 25, 35);        // the eye that shows where it faces
    SkeletonWeapon weaponKind = SkeletonWeapon::Sword;
    float height = 1.0f;
    float width = 1.0f;
};

}  // namespace Qor::Platform::World
