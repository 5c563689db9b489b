#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/physics2d/CircleCollider.h"
#include "platform/physics2d/ColliderRef.h"
#include "platform/physics2d/Detail/CellTable.h"

namespace Qor::Platform::Physics2D {

// The 2D world of circle colliders and its overlap query.
//
// OverlapCircle(centre, radius, results) clears `results` and fills it with every registered
// collider that overlaps the circle (CirclesOverlap: touching on the edge counts). There is no
// filter: every registered collider counts. Results come in registration order: the collider
// registered (enabled) earliest comes first, and a collider that is disabled and enabled again
// goes behind every collider registered before that. The order does not depend on positions, the
// grid, or the history of moves.
//
// Behind the query is a uniform grid of square cells `cellSize` world units wide: a collider is
// listed in the cell of its centre, and a query visits only the cells within its radius plus half
// a cell, so colliders far away cost nothing. Colliders whose radius exceeds half a cell are kept
// on a short list every query checks, and a query that would visit more cells than there are
// colliders checks every collider directly instead; both give the same results as the grid (up to
// double rounding at magnitudes where float coordinates are already coarser than a unit). Pick
// a cell size of about twice the usual collider radius or more (the default suits units about one
// world unit wide, and taps and attacks a few units across).
//
// Allocation: a query allocates nothing once `results` and the world's scratch space have grown
// to the size the queries need (the steady state). Cells keep their storage when emptied, so
// colliders moving back and forth allocate nothing either; cells left empty are released when
// they come to outnumber the colliders.
//
// Safety while walking results: the list holds references, not colliders. Disabling, destroying,
// moving or registering colliders (or running another query into another list) while walking it
// is safe; a result whose collider was unregistered reads as expired in Find.
//
// Queries check their arguments like colliders do: ArgumentException "The centre must have finite
// coordinates" (parameter "centre"), ArgumentOutOfRangeException "The radius must be a finite
// number that is not negative" (parameter "radius"); `results` is left untouched then.
//
// Lifetime: the world may be destroyed before its colliders; they are detached (see
// CircleCollider). Main thread only.
class PhysicsWorld2D {
public:
    static constexpr float DefaultCellSize = 2.0f;

    // `cellSize` must be finite and above 0 (ArgumentOutOfRangeException "The cell size must be a
    // finite number above 0", parameter "cellSize").
    explicit PhysicsWorld2D(float cellSize = DefaultCellSize);
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    void OverlapCircle(Vector2 centre, float radius, std::vector<ColliderRef>& results);

    // The collider of a registration that still lasts; null for an empty or expired reference.
    // The pointer is valid until that collider is unregistered. A reference is resolved by the
    // world whose query or collider made it.
    const CircleCollider* Find(ColliderRef ref) const noexcept;
    // Find(ref)'s owner; null when the reference is expired or the collider has no owner.
    IColliderOwner* OwnerOf(ColliderRef ref) const noexcept;
    template <class T>
    T* OwnerAs(ColliderRef ref) const noexcept {
        const CircleCollider* collider = Find(ref);
        return collider != nullptr ? collider->OwnerAs<T>() : nullptr;
    }

    float CellSize() const noexcept { return cellSize; }
    // Colliders registered now.
    std::size_t RegisteredCount() const noexcept { return registeredCount; }
    // How many colliders the last query tested against its circle (each at most once): with the
    // grid, only those listed in the cells it visited, however many lie elsewhere. For tests
    // and diagnostics.
    std::size_t LastQueryExamined() const noexcept { return lastExamined; }
    // Grid cells holding storage (occupied or not yet released); for tests and diagnostics.
    std::size_t CellCount() const noexcept { return cellByKey.Size(); }

private:
    friend class CircleCollider;

    static constexpr std::uint32_t OversizedList = 0xFFFFFFFFu;

    // A registered collider as a query reads it, stored in its cell's list.
    struct Entry {
        float x = 0;
        float y = 0;
        float radius = 0;
        std::uint32_t slot = 0;
        std::uint64_t sequence = 0;  // registration order
    };
    struct Slot {
        CircleCollider* collider = nullptr;  // null while the slot is free
        std::uint32_t generation = 0;        // advances whenever a registration ends
        bool registered = false;
        std::uint32_t list = 0;   // while registered: the cell index, or OversizedList
        std::uint32_t entry = 0;  // while registered: the index in that list
    };
    struct Cell {
        std::vector<Entry> entries;
        std::uint64_t key = 0;
        bool inTable = false;  // false while the cell is free for reuse
    };
    struct Candidate {
        std::uint64_t sequence;
        std::uint32_t slot;
    };
    // Cell coordinates, inclusive on both ends.
    struct CellRange {
        std::int32_t minX;
        std::int32_t minY;
        std::int32_t maxX;
        std::int32_t maxY;
        std::int64_t CellCount() const noexcept;
    };

    static void CheckCentre(Vector2 centre);
    static void CheckRadius(float radius);

    std::uint32_t Attach(CircleCollider& collider);
    void Detach(CircleCollider& collider) noexcept;
    void Register(std::uint32_t slot);
    void Unregister(std::uint32_t slot) noexcept;
    void Reshape(std::uint32_t slot, Vector2 centre, float radius);
    ColliderRef RefOf(std::uint32_t slot) const noexcept;

    std::int32_t CellOf(double coordinate) const noexcept;
    // The list a collider of this shape belongs in; makes its cell when needed.
    std::uint32_t ListFor(Vector2 centre, float radius);
    std::vector<Entry>& EntriesOf(std::uint32_t list) noexcept;
    void Place(std::uint32_t list, const Entry& entry);
    void Take(std::uint32_t list, std::uint32_t index) noexcept;
    void ReleaseEmptyCellsIfMany() noexcept;
    void TestAll(const std::vector<Entry>& entries, Vector2 centre, float radius);

    float cellSize;
    float gridRadius;  // colliders with a larger radius go on the oversized list
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    Detail::CellTable cellByKey;  // cell key -> index in cells
    std::vector<Cell> cells;
    std::vector<std::uint32_t> freeCells;
    std::size_t emptyCells = 0;  // cells in the table with no entry
    std::vector<Entry> oversized;
    std::size_t registeredCount = 0;
    std::uint64_t nextSequence = 0;
    std::size_t lastExamined = 0;
    std::vector<Candidate> candidates;  // scratch of OverlapCircle
};

}  // namespace Qor::Platform::Physics2D
