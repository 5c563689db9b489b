#pragma once
#include <array>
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
// Allocation: a query allocates nothing once `results` has grown to the size the queries need.
// Moving colliders allocates nothing at all, however far they wander and however they gather:
// registering a collider makes room, when the world has never had that many registered at once,
// for every cell, cell list and query scratch space it can then need. Cells list their colliders
// in fixed-size chunks taken from one pool, so a cell that fills up takes a chunk and a cell that
// empties gives it back; the cells in use are at most a few dozen plus two per collider (empty
// cells are released when there come to be more). The room, a few hundred bytes per collider, is
// kept until the world is destroyed. Colliders too large for the grid go on a list of their own,
// which grows when more of them are registered at once than ever before.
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
    // Grid cells in use (occupied, or empty and not yet released); for tests and diagnostics.
    std::size_t CellCount() const noexcept { return cellByKey.Size(); }

private:
    friend class CircleCollider;

    static constexpr std::uint32_t OversizedList = 0xFFFFFFFFu;
    static constexpr std::uint32_t None = 0xFFFFFFFFu;  // no chunk, no cell
    // Entries per chunk: a cell of a crowded battlefield (about five colliders) fits in one.
    static constexpr std::uint32_t ChunkSize = 8;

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
        std::uint32_t list = 0;  // while registered: the cell index, or OversizedList
        // While registered: the index in the oversized list, or for a cell the entry's position
        // in the chunk pool (chunk * ChunkSize + index in the chunk).
        std::uint32_t entry = 0;
    };
    // A piece of a cell's list. A cell's chunks are full but for the last, which holds at least
    // one entry; a chunk given back is on the pool's free list through `next`.
    struct Chunk {
        std::array<Entry, ChunkSize> entries;
        std::uint32_t next = None;
        std::uint32_t previous = None;
    };
    struct Cell {
        std::uint64_t key = 0;
        // The first and last chunk, none while the cell is empty. While the cell is given back,
        // `first` links it to the next cell given back.
        std::uint32_t first = None;
        std::uint32_t last = None;
        std::uint32_t count = 0;  // entries
        bool inTable = false;     // false while the cell is free for reuse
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
    // Makes the cells, chunks and table room that `colliders` registered colliders can need.
    void MakeRoomFor(std::size_t colliders);
    // A free cell (chunk): one given back, or else the first never used.
    std::uint32_t TakeFreeCell();
    std::uint32_t TakeFreeChunk();
    void GiveBackCell(std::uint32_t index) noexcept;
    // The list a collider of this shape belongs in; takes a free cell when needed.
    std::uint32_t ListFor(Vector2 centre, float radius);
    Entry& EntryAt(std::uint32_t list, std::uint32_t index) noexcept;
    void Place(std::uint32_t list, const Entry& entry);
    void Take(std::uint32_t list, std::uint32_t index) noexcept;
    void ReleaseEmptyCellsIfMany() noexcept;
    void TestAll(const Entry* entries, std::size_t count, Vector2 centre, float radius);
    void TestCell(const Cell& cell, Vector2 centre, float radius);

    float cellSize;
    float gridRadius;  // colliders with a larger radius go on the oversized list
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    Detail::CellTable cellByKey;     // cell key -> index in cells
    std::vector<Cell> cells;         // in the table, given back, or never used
    std::uint32_t cellsUsed = 0;     // cells from here on were never used
    std::uint32_t freeCell = None;   // the cells given back, linked through first
    std::vector<Chunk> chunks;       // in cells, given back, or never used
    std::uint32_t chunksUsed = 0;    // chunks from here on were never used
    std::uint32_t freeChunk = None;  // the chunks given back, linked through next
    std::vector<Entry> oversized;
    std::size_t registeredCount = 0;
    std::uint64_t nextSequence = 0;
    std::size_t lastExamined = 0;
    std::vector<Candidate> candidates;  // scratch of OverlapCircle
};

}  // namespace Qor::Platform::Physics2D
