/*
 * Runs, searches, copies and trims a list of shared members, matching entries by pointer, so an
 * empty pointer matches an empty entry.
 */
#include "common/Initalizables/CompositeInitializable.h"

#include <algorithm>

#include "platform/core/Exceptions.h"

namespace Qor {

void CompositeInitializable::Initialize() {
    // If the member at 0 removes itself, the next one slides to 0 and is skipped, as i moves on to
    // 1.
    for (std::size_t i = 0; i < members.size(); ++i) {
        const Member member = members[i];  // a copy: the member may clear the list
        if (member) member->Initialize();
    }
}

bool CompositeInitializable::Contains(const Member& member) const {
    return std::find(members.begin(), members.end(), member) != members.end();
}

void CompositeInitializable::CopyTo(std::span<Member> array, std::size_t index) const {
    // Testing index first keeps the unsigned subtraction from wrapping: with size 3, index 5 stops
    // here before 3 - 5 is computed.
    if (index > array.size() || array.size() - index < members.size())
        throw Platform::ArgumentOutOfRangeException(
            "index",
            "Destination array was not long enough. Check the destination index, length, "
            "and the array's lower bounds.");
    std::copy(members.begin(), members.end(), array.begin() + static_cast<std::ptrdiff_t>(index));
}

bool CompositeInitializable::Remove(const Member& member) {
    const auto found = std::find(members.begin(), members.end(), member);
    if (found == members.end()) return false;
    members.erase(found);
    return true;
}

}  // namespace Qor
