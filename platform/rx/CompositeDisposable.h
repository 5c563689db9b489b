#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/rx/Disposable.h"
#include "platform/rx/IDisposable.h"

namespace Qor::Platform::Rx {

// A bag of handles that end together, such as the subscriptions a presenter made for its
// current model.
//
// Clear disposes every member, in the order they were added, and leaves the composite empty and
// usable. Dispose does the same and marks the composite disposed: a handle added afterwards is
// disposed at once. Destroying the composite disposes its members.
//
// Re-entrancy: members are taken out before they are disposed, so a member's disposal may add
// to, remove from or clear the same composite; what it adds during Clear stays a member.
//
// Errors: when disposing members throws, the remaining members are still disposed, then the
// first error reaches the caller (the destructor writes it to the engine log instead).
class CompositeDisposable final : public IDisposable {
public:
    // Names a member for Remove. Keys are never reused by one composite.
    using Key = std::uint64_t;

    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() override;

    // Keeps the handle until Remove, Clear or Dispose. On a disposed composite the handle is
    // disposed at once (the key returned then names nothing).
    Key Add(Disposable item);

    // Disposes the member and removes it; false when the key names no member.
    bool Remove(Key key);

    void Clear();
    void Dispose() override;

    bool IsDisposed() const noexcept { return disposed; }
    std::size_t Count() const noexcept { return members.size(); }

private:
    void DisposeMembers();

    std::vector<std::pair<Key, Disposable>> members;  // ascending keys
    Key nextKey = 1;
    bool disposed = false;
};

}  // namespace Qor::Platform::Rx
