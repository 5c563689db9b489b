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
// Empty cells are released when there are more of them than this plus twice the colliders.
constexpr std::size_t EmptyCellAllowance = 64;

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
        for (const Cell& cell : cells) TestAll(cell.entries, centre, radius);
    } else {
        for (std::int32_t y = range.minY;; ++y) {
            for (std::int32_t x = range.minX;; ++x) {
                const std::uint32_t cell = cellByKey.Find(KeyOf(x, y));
                if (cell != Detail::CellTable::None) TestAll(cells[cell].entries, centre, radius);
                if (x == range.maxX) break;
            }
            if (y == range.maxY) break;
        }
    }
    TestAll(oversized, centre, radius);

    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.sequence < b.sequence; });
    for (const Candidate& candidate : candidates)
        results.push_back(ColliderRef(candidate.slot, slots[candidate.slot].generation));
}

void PhysicsWorld2D::TestAll(const std::vector<Entry>& entries, Vector2 centre, float radius) {
    lastExamined += entries.size();
    for (const Entry& entry : entries)
        if (CirclesOverlap({entry.x, entry.y}, entry.radius, centre, radius))
            candidates.push_back({entry.sequence, entry.slot});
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
        Entry& entry = EntriesOf(list)[record.entry];
        entry.x = centre.x;
        entry.y = centre.y;
        entry.radius = radius;
        return;
    }
    // Add first, then take away: a failure to add leaves the collider where it was.
    const std::uint32_t oldList = record.list;
    const std::uint32_t oldIndex = record.entry;
    const std::uint64_t sequence = EntriesOf(oldList)[oldIndex].sequence;
    Place(list, {centre.x, centre.y, radius, slot, sequence});
    Take(oldList, oldIndex);
    ReleaseEmptyCellsIfMany();
}

// --- Grid ---

std::int32_t PhysicsWorld2D::CellOf(double coordinate) const noexcept {
    const double cell = std::floor(coordinate / static_cast<double>(cellSize));
    return static_cast<std::int32_t>(std::clamp(cell, -CellLimit, CellLimit));
}

std::uint32_t PhysicsWorld2D::ListFor(Vector2 centre, float radius) {
    if (radius > gridRadius) return OversizedList;
    const std::uint64_t key = KeyOf(CellOf(centre.x), CellOf(centre.y));
    const std::uint32_t found = cellByKey.Find(key);
    if (found != Detail::CellTable::None) return found;
    // A new cell starts out free; freeCells keeps room for every cell, so that releasing cells
    // cannot fail.
    if (freeCells.empty()) {
        cells.emplace_back();
        freeCells.reserve(cells.size());
        freeCells.push_back(static_cast<std::uint32_t>(cells.size() - 1));
    }
    const std::uint32_t index = freeCells.back();
    cellByKey.Insert(key, index);
    freeCells.pop_back();
    cells[index].key = key;
    cells[index].inTable = true;
    ++emptyCells;
    return index;
}

std::vector<PhysicsWorld2D::Entry>& PhysicsWorld2D::EntriesOf(std::uint32_t list) noexcept {
    return list == OversizedList ? oversized : cells[list].entries;
}

void PhysicsWorld2D::Place(std::uint32_t list, const Entry& entry) {
    std::vector<Entry>& entries = EntriesOf(list);
    entries.push_back(entry);
    if (list != OversizedList && entries.size() == 1) --emptyCells;
    slots[entry.slot].list = list;
    slots[entry.slot].entry = static_cast<std::uint32_t>(entries.size() - 1);
}

void PhysicsWorld2D::Take(std::uint32_t list, std::uint32_t index) noexcept {
    std::vector<Entry>& entries = EntriesOf(list);
    if (index + 1 != entries.size()) {
        entries[index] = entries.back();
        slots[entries[index].slot].entry = index;
    }
    entries.pop_back();
    if (list != OversizedList && entries.empty()) ++emptyCells;
}

void PhysicsWorld2D::ReleaseEmptyCellsIfMany() noexcept {
    if (emptyCells <= EmptyCellAllowance + 2 * registeredCount) return;
    for (std::uint32_t index = 0; index < cells.size(); ++index) {
        Cell& cell = cells[index];
        if (!cell.inTable || !cell.entries.empty()) continue;
        cellByKey.Erase(cell.key);
        cell.inTable = false;
        std::vector<Entry>().swap(cell.entries);
        freeCells.push_back(index);  // within the room reserved in ListFor
    }
    emptyCells = 0;
}

}  // namespace Qor::Platform::Physics2D
