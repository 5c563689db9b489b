#pragma once

namespace Qor::Platform::World {

// What a procedural skeleton holds in its front hand.
enum class SkeletonWeapon { None, Sword, Staff, Bow, Claws };

}  // namespace Qor::Platform::World
