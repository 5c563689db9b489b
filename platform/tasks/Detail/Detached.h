#pragma once
#include <coroutine>
#include <exception>

namespace Qor::Platform::Tasks::Detail {

// A coroutine that nobody awaits: it starts at once and frees its own frame when it ends. Its
// bodies catch what they expect; anything else reaching the promise is logged.
struct Detached {
    struct promise_type {
        Detached get_return_object() const noexcept { return {}; }
        std::suspend_never initial_suspend() const noexcept { return {}; }
        std::suspend_never final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept;
    };
};

}  // namespace Qor::Platform::Tasks::Detail
