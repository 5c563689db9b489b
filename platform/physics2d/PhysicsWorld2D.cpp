#include "platform/physics2d/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/physics2d/CircleOverlap.h"

namespace Qor::Platform::Physics2D {

namespace {

// Cell coordinates are clamped to +-2^30, so that far-away values share the outermost cells
// instead of overflowing; the exact test after the grid keeps results right for them.
constexpr double CellLimit = 1073741824.0;
// Empty cells are released when the table would hold more than CellAllowance cells plus
// CellsPerCollider per registered collider, so each release frees at least CellAllowance plus one
// per collider.
constexpr std::size_t CellAllowance = 64;
constexpr std::size_t CellsPerCollider = 2;

std::size_t CellsInTableAtMost(std::size_t colliders) noexcept {
    return CellAllowance + CellsPerCollider * colliders;
}

// Grows `items`' capacity to at least `count`, at least doubling it when it grows.
template <class T>
void ReserveAtLeast(std::vector<T>& items, std::size_t count) {
    if (items.capacity() < count) items.reserve(std::max(count, 2 * items.capacity()));
}

std::uint64_t KeyOf(std::int32_t x, std::int32_t y) noexcept {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(y));
}

}  // namespace

std::int64_t PhysicsWorld2D::CellRange::CellCount() const noexcept {
    const std::int64_t width = static_cast<std::int64_t>(maxX) - minX + 1;
    const std::int64_t height = static_cast<std::int64_t>(maxY) - minY + 1;
    return width * height;
}

PhysicsWorld2D::PhysicsWorld2D(float cellSize) : cellSize(cellSize), gridRadius(cellSize / 2) {
    if (!(cellSize > 0.0f) || std::isinf(cellSize))
        throw ArgumentOutOfRangeException("cellSize",
                                          "The cell size must be a finite number above 0");
}

PhysicsWorld2D::~PhysicsWorld2D() {
    for (auto& slot : slots)
        if (slot.collider != nullptr) slot.collider->world = nullptr;
}

void PhysicsWorld2D::CheckCentre(Vector2 centre) {
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y))
        throw ArgumentException("The centre must have finite coordinates", "centre");
}

void PhysicsWorld2D::CheckRadius(float radius) {
    if (!(radius >= 0.0f) || std::isinf(radius))
        throw ArgumentOutOfRangeException(
            "radius", "The radius must be a finite number that is not negative");
}

// --- Queries ---

void PhysicsWorld2D::OverlapCircle(Vector2 centre, float radius,
                                   std::vector<ColliderRef>& results) {
    CheckCentre(centre);
    CheckRadius(radius);
    results.clear();
    candidates.clear();
    lastExamined = 0;
    if (registeredCount == 0) return;

    // A grid collider overlapping the circle has its centre within radius + gridRadius of the
    // circle's centre, so it is listed in a cell of this range. The reach is one exact double.
    const double reach = static_cast<double>(radius) + static_cast<double>(gridRadius);
    const CellRange range{CellOf(centre.x - reach), CellOf(centre.y - reach),
                          CellOf(centre.x + reach), CellOf(centre.y + reach)};
    if (range.CellCount() > static_cast<std::int64_t>(registeredCount)) {
        // Visiting the cells would cost more than looking at every collider once.
        for (std::uint32_t cell = 0; cell < cellsUsed; ++cell)
            if (cells[cell].inTable) TestCell(cells[cell], centre, radius);
    } else {
        for (std::int32_t y = range.minY;; ++y) {
            for (std::int32_t x = range.minX;; ++x) {
                const std::uint32_t cell = cellByKey.Find(KeyOf(x, y));
                if (cell != Detail::CellTable::None) TestCell(cells[cell], centre, radius);
                if (x == range.maxX) break;
            }
            if (y == range.maxY) break;
        }
    }
    TestAll(oversized.data(), oversized.size(), centre, radius);

    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.sequence < b.sequence; });
    for (const Candidate& candidate : candidates)
        results.push_back(ColliderRef(candidate.slot, slots[candidate.slot].generation));
}

void PhysicsWorld2D::TestCell(const Cell& cell, Vector2 centre, float radius) {
    std::uint32_t remaining = cell.count;
    lastExamined += remaining;
    for (std::uint32_t chunk = cell.first; remaining != 0; chunk = chunks[chunk].next) {
        const std::uint32_t count = std::min(remaining, ChunkSize);
        remaining -= count;
        const Entry* entries = chunks[chunk].entries.data();
        for (const Entry* entry = entries; entry != entries + count; ++entry)
            if (CirclesOverlap({entry->x, entry->y}, entry->radius, centre, radius))
                candidates.push_back({entry->sequence, entry->slot});
    }
}

void PhysicsWorld2D::TestAll(const Entry* entries, std::size_t count, Vector2 centre,
                             float radius) {
    lastExamined += count;
    for (const Entry* entry = entries; entry != entries + count; ++entry)
        if (CirclesOverlap({entry->x, entry->y}, entry->radius, centre, radius))
            candidates.push_back({entry->sequence, entry->slot});
}

const CircleCollider* PhysicsWorld2D::Find(ColliderRef ref) const noexcept {
    if (ref.slot >= slots.size()) return nullptr;
    const Slot& slot = slots[ref.slot];
    if (!slot.registered || slot.generation != ref.generation) return nullptr;
    return slot.collider;
}

IColliderOwner* PhysicsWorld2D::OwnerOf(ColliderRef ref) const noexcept {
    const CircleCollider* collider = Find(ref);
    return collider != nullptr ? collider->Owner() : nullptr;
}

ColliderRef PhysicsWorld2D::RefOf(std::uint32_t slot) const noexcept {
    if (!slots[slot].registered) return {};
    return ColliderRef(slot, slots[slot].generation);
}

// --- Colliders ---

std::uint32_t PhysicsWorld2D::Attach(CircleCollider& collider) {
    if (freeSlots.empty()) {
        // A new slot starts out free; freeSlots keeps room for every slot, so that giving one
        // back (Detach) cannot fail.
        slots.emplace_back();
        try {
            freeSlots.reserve(slots.size());
        } catch (...) {
            slots.pop_back();
            throw;
        }
        freeSlots.push_back(static_cast<std::uint32_t>(slots.size() - 1));
    }
    const std::uint32_t slot = freeSlots.back();
    freeSlots.pop_back();
    slots[slot].collider = &collider;
    return slot;
}

void PhysicsWorld2D::Detach(CircleCollider& collider) noexcept {
    const std::uint32_t slot = collider.slot;
    if (slots[slot].registered) Unregister(slot);
    slots[slot].collider = nullptr;
    freeSlots.push_back(slot);  // within the room reserved in Attach
}

void PhysicsWorld2D::Register(std::uint32_t slot) {
    MakeRoomFor(registeredCount + 1);
    const CircleCollider& collider = *slots[slot].collider;
    const std::uint32_t list = ListFor(collider.centre, collider.radius);
    Place(list, {collider.centre.x, collider.centre.y, collider.radius, slot, nextSequence});
    ++nextSequence;
    slots[slot].registered = true;
    ++registeredCount;
}

void PhysicsWorld2D::Unregister(std::uint32_t slot) noexcept {
    Slot& record = slots[slot];
    Take(record.list, record.entry);
    record.registered = false;
    ++record.generation;
    --registeredCount;
    ReleaseEmptyCellsIfMany();
}

void PhysicsWorld2D::Reshape(std::uint32_t slot, Vector2 centre, float radius) {
    Slot& record = slots[slot];
    const std::uint32_t list = ListFor(centre, radius);
    if (list == record.list) {
        Entry& entry = EntryAt(list, record.entry);
        entry.x = centre.x;
        entry.y = centre.y;
        entry.radius = radius;
        return;
    }
    // Add first, then take away: a failure to add leaves the collider where it was.
    const std::uint32_t oldList = record.list;
    const std::uint32_t oldIndex = record.entry;
    const std::uint64_t sequence = EntryAt(oldList, oldIndex).sequence;
    Place(list, {centre.x, centre.y, radius, slot, sequence});
    Take(oldList, oldIndex);
    ReleaseEmptyCellsIfMany();
}

// --- Grid ---

std::int32_t PhysicsWorld2D::CellOf(double coordinate) const noexcept {
    const double cell = std::floor(coordinate / static_cast<double>(cellSize));
    return static_cast<std::int32_t>(std::clamp(cell, -CellLimit, CellLimit));
}

void PhysicsWorld2D::MakeRoomFor(std::size_t colliders) {
    // The table holds at most CellsInTableAtMost cells after each change, and one more while a
    // collider moves between cells (it is placed in the new cell before it leaves the old one).
    const std::size_t cellsWanted = CellsInTableAtMost(colliders) + 1;
    // Only cells with entries hold chunks, at most one per entry; a moving collider has two.
    const std::size_t chunksWanted = colliders + 1;
    if (cells.size() < cellsWanted) {
        cellByKey.Reserve(cellsWanted);
        ReserveAtLeast(cells, cellsWanted);
        cells.resize(cellsWanted);
    }
    if (chunks.size() < chunksWanted) {
        ReserveAtLeast(chunks, chunksWanted);
        chunks.resize(chunksWanted);
    }
    // A query's candidates are registered colliders, each at most once.
    ReserveAtLeast(candidates, colliders);
}

std::uint32_t PhysicsWorld2D::TakeFreeCell() {
    if (freeCell != None) {
        const std::uint32_t index = freeCell;
        freeCell = cells[index].first;
        cells[index].first = None;
        return index;
    }
    // Never used cells are taken in order, so the cells in use lie close together.
    if (cellsUsed == cells.size()) cells.emplace_back();  // not expected: see MakeRoomFor
    return cellsUsed++;
}

std::uint32_t PhysicsWorld2D::TakeFreeChunk() {
    if (freeChunk != None) {
        const std::uint32_t index = freeChunk;
        freeChunk = chunks[index].next;
        chunks[index].next = None;
        return index;
    }
    if (chunksUsed == chunks.size()) chunks.emplace_back();  // not expected: see MakeRoomFor
    return chunksUsed++;
}

std::uint32_t PhysicsWorld2D::ListFor(Vector2 centre, float radius) {
    if (radius > gridRadius) return OversizedList;
    const std::uint64_t key = KeyOf(CellOf(centre.x), CellOf(centre.y));
    const std::uint32_t found = cellByKey.Find(key);
    if (found != Detail::CellTable::None) return found;
    const std::uint32_t index = TakeFreeCell();
    try {
        cellByKey.Insert(key, index);
    } catch (...) {
        GiveBackCell(index);
        throw;
    }
    Cell& cell = cells[index];
    cell.key = key;
    cell.inTable = true;
    return index;
}

PhysicsWorld2D::Entry& PhysicsWorld2D::EntryAt(std::uint32_t list, std::uint32_t index) noexcept {
    if (list == OversizedList) return oversized[index];
    return chunks[index / ChunkSize].entries[index % ChunkSize];
}

void PhysicsWorld2D::Place(std::uint32_t list, const Entry& entry) {
    std::uint32_t index = 0;
    if (list == OversizedList) {
        oversized.push_back(entry);
        index = static_cast<std::uint32_t>(oversized.size() - 1);
    } else {
        Cell& cell = cells[list];
        const std::uint32_t offset = cell.count % ChunkSize;
        if (offset == 0) {
            // The last chunk is full, or the cell has none: link a free chunk at the end.
            const std::uint32_t chunk = TakeFreeChunk();
            chunks[chunk].previous = cell.last;
            if (cell.last == None) {
                cell.first = chunk;
            } else {
                chunks[cell.last].next = chunk;
            }
            cell.last = chunk;
        }
        chunks[cell.last].entries[offset] = entry;
        index = cell.last * ChunkSize + offset;
        ++cell.count;
    }
    slots[entry.slot].list = list;
    slots[entry.slot].entry = index;
}

void PhysicsWorld2D::Take(std::uint32_t list, std::uint32_t index) noexcept {
    if (list == OversizedList) {
        if (index + 1 != oversized.size()) {
            oversized[index] = oversized.back();
            slots[oversized[index].slot].entry = index;
        }
        oversized.pop_back();
        return;
    }
    // The cell's last entry fills the hole.
    Cell& cell = cells[list];
    const std::uint32_t lastIndex = cell.last * ChunkSize + (cell.count - 1) % ChunkSize;
    if (index != lastIndex) {
        Entry& hole = EntryAt(list, index);
        hole = EntryAt(list, lastIndex);
        slots[hole.slot].entry = index;
    }
    --cell.count;
    if (cell.count % ChunkSize == 0) {
        // The last chunk is empty now: back to the free chunks.
        const std::uint32_t chunk = cell.last;
        cell.last = chunks[chunk].previous;
        if (cell.last == None) {
            cell.first = None;
        } else {
            chunks[cell.last].next = None;
        }
        chunks[chunk].previous = None;
        chunks[chunk].next = freeChunk;
        freeChunk = chunk;
    }
}

void PhysicsWorld2D::GiveBackCell(std::uint32_t index) noexcept {
    cells[index].first = freeCell;
    freeCell = index;
}

void PhysicsWorld2D::ReleaseEmptyCellsIfMany() noexcept {
    if (cellByKey.Size() <= CellsInTableAtMost(registeredCount)) return;
    for (std::uint32_t index = 0; index < cellsUsed; ++index) {
        Cell& cell = cells[index];
        if (!cell.inTable || cell.count != 0) continue;
        cellByKey.Erase(cell.key);
        cell.inTable = false;
        GiveBackCell(index);
    }
}

}  // namespace Qor::Platform::Physics2D
