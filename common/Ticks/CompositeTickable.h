#pragma once
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "common/Ticks/IPostTickable.h"
#include "common/Ticks/IPreTickable.h"
#include "common/Ticks/ITickable.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/OrderedSet.h"

namespace Qor::Ticks {

// A set of tickables, compared by identity, that ticks its members in three phases: PreTick of the
// members that are IPreTickable, Tick of every member, PostTick of the members that are
// IPostTickable, each phase in the set's order (the order of addition).
//
// Changes during a tick (a member adding or removing itself or another) take effect after it:
//   - Add of a new tickable is pending until the end of the tick; it is first ticked next time.
//     Add of a member pending removal cancels the removal (it counts again from that moment).
//   - Remove of a pending addition cancels it; any other Remove is pending, and the tickable is
//     skipped from that moment on, in the later phases of the same tick too.
//   - Count, Contains and the enumeration show the member set alone, without pending changes.
// At the end of the tick the pending additions join the set, then the pending removals leave it.
//
// Errors: an error of a member propagates out of Tick; the rest of that tick is skipped, the
// pending changes stay pending, and the set counts as ticking (Add and Remove keep deferring)
// until a later tick completes.
class CompositeTickable : public ITickable {
public:
    using Member = std::shared_ptr<ITickable>;

    CompositeTickable() = default;
    CompositeTickable(const CompositeTickable&) = delete;
    CompositeTickable& operator=(const CompositeTickable&) = delete;

    void Tick(float deltaTimeInSeconds) override;

    std::size_t Count() const noexcept { return members.Count(); }
    bool IsReadOnly() const noexcept { return false; }
    // ArgumentNullException "item" for an empty pointer.
    void Add(Member tickable);
    // Empties the member set; pending changes are left as they are.
    void Clear();
    bool Contains(const ITickable* tickable) const { return members.ContainsKey(tickable); }
    bool Contains(const Member& tickable) const { return Contains(tickable.get()); }
    // Copies the members to `array` from `index` on; ArgumentOutOfRangeException "index" when
    // they do not fit.
    void CopyTo(std::span<Member> array, std::size_t index) const;
    // Always true (see above for a removal during a tick).
    bool Remove(const ITickable* tickable);
    bool Remove(const Member& tickable) { return Remove(tickable.get()); }

    bool IsTicking() const noexcept { return isTicking; }
    // The members in order.
    std::vector<Member> Members() const;

private:
    struct Entry {
        Member tickable;
        IPreTickable* pre = nullptr;
        IPostTickable* post = nullptr;
    };

    static Entry MakeEntry(Member tickable);
    bool IsPendingRemoval(const ITickable* tickable) const {
        return !tickablesToRemove.IsEmpty() && tickablesToRemove.Contains(tickable);
    }

    Platform::OrderedMap<const ITickable*, Entry> members;
    Platform::OrderedMap<const ITickable*, Entry> tickablesToAdd;
    Platform::OrderedSet<const ITickable*> tickablesToRemove;
    std::vector<Platform::OrderedMap<const ITickable*, Entry>> cleared;  // during a tick
    bool isTicking = false;
};

}  // namespace Qor::Ticks
