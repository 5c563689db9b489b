#pragma once
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "common/Initalizables/IInitializable.h"

namespace Qor {

// A list of initializables that initialise together, in list order. It may hold one member several
// times (it is then initialised that many times) and may hold empty entries, which Initialize
// skips.
//
// Re-entrancy: a member's Initialize may change the list; the walk goes by position and stops at
// the list's current end, so members added during it are initialised too.
class CompositeInitializable : public IInitializable {
public:
    using Member = std::shared_ptr<IInitializable>;

    void Initialize() override;

    std::size_t Count() const noexcept { return members.size(); }
    bool IsReadOnly() const noexcept { return false; }
    void Add(Member member) { members.push_back(std::move(member)); }
    void Clear() noexcept { members.clear(); }
    bool Contains(const Member& member) const;
    // Copies the members to `array` from `index` on; ArgumentOutOfRangeException "index" when
    // they do not fit.
    void CopyTo(std::span<Member> array, std::size_t index) const;
    // Removes the first occurrence; false when there is none.
    bool Remove(const Member& member);

    std::vector<Member>::const_iterator begin() const { return members.begin(); }
    std::vector<Member>::const_iterator end() const { return members.end(); }

private:
    std::vector<Member> members;
};

}  // namespace Qor
