/*
 * Runs a keyed set of tickables through three passes and keeps that set stable meanwhile. Add and
 * Remove branch on isTicking: outside a tick they edit members at once, during one they record the
 * change in tickablesToAdd or tickablesToRemove, and Tick merges both after its last pass. Clear
 * does not wait for the merge: it swaps in an empty set even in the middle of a pass.
 */
#include "common/Ticks/CompositeTickable.h"

#include <algorithm>

#include "platform/core/Exceptions.h"

namespace Qor::Ticks {

// The casts run once here, so the passes only test a pointer. pre and post point into the object
// that entry.tickable owns and are valid as long as the entry keeps it.
CompositeTickable::Entry CompositeTickable::MakeEntry(Member tickable) {
    Entry entry;
    entry.pre = dynamic_cast<IPreTickable*>(tickable.get());
    entry.post = dynamic_cast<IPostTickable*>(tickable.get());
    entry.tickable = std::move(tickable);
    return entry;
}

void CompositeTickable::Add(Member tickable) {
    if (!tickable) throw Platform::ArgumentNullException("item");
    const ITickable* key = tickable.get();
    if (!isTicking) {
        if (!members.ContainsKey(key)) members.Add(key, MakeEntry(std::move(tickable)));
        return;
    }
    if (tickablesToRemove.Remove(key)) return;
    if (!members.ContainsKey(key) && !tickablesToAdd.ContainsKey(key))
        tickablesToAdd.Add(key, MakeEntry(std::move(tickable)));
}

bool CompositeTickable::Remove(const ITickable* tickable) {
    if (!isTicking) {
        members.Remove(tickable);
    } else if (!tickablesToAdd.Remove(tickable)) {
        tickablesToRemove.Add(tickable);
    }
    return true;
}

void CompositeTickable::Clear() {
    if (!isTicking) {
        members.Clear();
        return;
    }
    // The member that clears the set is still running: keep the cleared entries (and the
    // members they own) alive until the tick ends.
    cleared.push_back(std::move(members));
    // A moved-from map has no promised content, so it is set to empty. The running pass then reads
    // Count() as 0 and stops, and the later passes do nothing.
    members = {};
}

void CompositeTickable::Tick(float deltaTimeInSeconds) {
    isTicking = true;
    // Walk by position: a member may clear the set while it ticks.
    for (std::size_t i = 0; i < members.Count(); ++i) {
        const Entry& entry = members.ValueAt(i);
        if (entry.pre != nullptr && !IsPendingRemoval(entry.tickable.get()))
            entry.pre->PreTick(deltaTimeInSeconds);
    }
    // Pending removals are tested again in each pass. If A's Tick removes B, which comes after it,
    // B has had its PreTick but gets neither Tick nor PostTick.
    for (std::size_t i = 0; i < members.Count(); ++i) {
        const Entry& entry = members.ValueAt(i);
        if (!IsPendingRemoval(entry.tickable.get())) entry.tickable->Tick(deltaTimeInSeconds);
    }
    for (std::size_t i = 0; i < members.Count(); ++i) {
        const Entry& entry = members.ValueAt(i);
        if (entry.post != nullptr && !IsPendingRemoval(entry.tickable.get()))
            entry.post->PostTick(deltaTimeInSeconds);
    }
    // The passes are over, so members may now grow and shrink without shifting positions under a
    // loop.
    for (std::size_t i = 0; i < tickablesToAdd.Count(); ++i) {
        auto& added = tickablesToAdd.EntryAt(i);
        if (!members.ContainsKey(added.first)) members.Add(added.first, std::move(added.second));
    }
    tickablesToAdd.Clear();
    for (const ITickable* removed : tickablesToRemove) members.Remove(removed);
    tickablesToRemove.Clear();
    cleared.clear();
    isTicking = false;
}

void CompositeTickable::CopyTo(std::span<Member> array, std::size_t index) const {
    // index is tested first so that the unsigned subtraction cannot wrap. With size 5 and index 3
    // there are 2 places left: two members fit, three throw.
    if (index > array.size() || array.size() - index < members.Count())
        throw Platform::ArgumentOutOfRangeException(
            "index",
            "Destination array was not long enough. Check the destination index, length, "
            "and the array's lower bounds.");
    for (std::size_t i = 0; i < members.Count(); ++i)
        array[index + i] = members.ValueAt(i).tickable;
}

std::vector<CompositeTickable::Member> CompositeTickable::Members() const {
    std::vector<Member> list;
    list.reserve(members.Count());
    for (std::size_t i = 0; i < members.Count(); ++i) list.push_back(members.ValueAt(i).tickable);
    return list;
}

}  // namespace Qor::Ticks
