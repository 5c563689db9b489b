#pragma once
#include <cstdint>
#include <limits>

namespace Qor::Platform::Physics2D {

class PhysicsWorld2D;

// Names one registration of a circle collider in one PhysicsWorld2D: a small value, cheap to copy
// and to keep in reusable result lists. It does not keep the collider alive. The world resolves
// it (PhysicsWorld2D::Find) only while that registration lasts: once the collider is disabled or
// destroyed, the reference reads as expired, and it never resolves to a collider registered
// later, even one that reuses the same storage. A default-made reference is empty.
class ColliderRef {
public:
    constexpr ColliderRef() = default;

    constexpr bool IsEmpty() const noexcept { return slot == EmptySlot; }

    friend constexpr bool operator==(const ColliderRef&, const ColliderRef&) = default;

private:
    friend class PhysicsWorld2D;
    static constexpr std::uint32_t EmptySlot = std::numeric_limits<std::uint32_t>::max();

    constexpr ColliderRef(std::uint32_t slot, std::uint32_t generation)
        : slot(slot), generation(generation) {}

    std::uint32_t slot = EmptySlot;
    std::uint32_t generation = 0;
};

}  // namespace Qor::Platform::Physics2D
