#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/CallbackSubscription.h"

namespace Qor::Platform::Audio {

// A list of callbacks raised together, in registration order. A raise delivers to the callbacks
// registered when it began: one added during a raise is not called by it, one disposed during it
// is skipped if not yet called. Raising from inside a callback is allowed (a nested raise).
// Main thread only.
template <class... Args>
class CallbackList {
public:
    CallbackSubscription Add(std::function<void(Args...)> callback) {
        const std::uint64_t id = ++shared->nextId;
        shared->entries.push_back(
            {id, std::make_shared<std::function<void(Args...)>>(std::move(callback))});
        std::weak_ptr<Shared> weak = shared;
        return CallbackSubscription([weak, id] {
            const auto list = weak.lock();
            if (!list) return;
            std::erase_if(list->entries, [id](const Entry& entry) { return entry.id == id; });
        });
    }

    void Raise(Args... args) const {
        const auto snapshot = shared->entries;
        for (const auto& entry : snapshot) {
            if (!Contains(entry.id)) continue;
            (*entry.callback)(args...);
        }
    }

    std::size_t Count() const { return shared->entries.size(); }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<std::function<void(Args...)>> callback;
    };
    struct Shared {
        std::vector<Entry> entries;
        std::uint64_t nextId = 0;
    };

    bool Contains(std::uint64_t id) const {
        for (const auto& entry : shared->entries)
            if (entry.id == id) return true;
        return false;
    }

    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
};

}  // namespace Qor::Platform::Audio
