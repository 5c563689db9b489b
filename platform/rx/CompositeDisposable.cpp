/*
 * Keeps handles in a vector that stays sorted because Add appends ever larger keys, which lets
 * Remove use a binary search. Clear, Dispose and the destructor share DisposeMembers. The last two
 * set the flag first, so a handle added during the disposal ends at once.
 */
#include "platform/rx/CompositeDisposable.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"

namespace Qor::Platform::Rx {

CompositeDisposable::~CompositeDisposable() {
    disposed = true;
    try {
        DisposeMembers();
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

CompositeDisposable::Key CompositeDisposable::Add(Disposable item) {
    if (disposed) {
        item.Dispose();
        // No member has key 0, since `nextKey` starts at 1.
        return 0;
    }
    const Key key = nextKey++;
    members.emplace_back(key, std::move(item));
    return key;
}

bool CompositeDisposable::Remove(Key key) {
    const auto at =
        std::lower_bound(members.begin(), members.end(), key,
                         [](const auto& member, Key wanted) { return member.first < wanted; });
    if (at == members.end() || at->first != key) return false;
    // Moved out and erased before it is disposed, because its disposal may change `members` and
    // invalidate `at`.
    Disposable removed = std::move(at->second);
    members.erase(at);
    removed.Dispose();
    return true;
}

void CompositeDisposable::Clear() { DisposeMembers(); }

void CompositeDisposable::Dispose() {
    disposed = true;
    DisposeMembers();
}

void CompositeDisposable::DisposeMembers() {
    std::vector<std::pair<Key, Disposable>> taken = std::exchange(members, {});
    std::exception_ptr first;
    for (auto& member : taken) {
        try {
            member.second.Dispose();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace Qor::Platform::Rx
