#pragma once
#include <exception>

#include "platform/core/Log.h"
#include "platform/engine/Node.h"

namespace Qor::Platform::Engine::Detail {

// Runs one call into user code (a lifecycle method, an event); an error it throws is written to
// the engine log with the node's name as context, and the engine goes on.
template <class F>
void Guarded(const Node& node, F&& call) noexcept {
    try {
        call();
    } catch (...) {
        Log::Exception(std::current_exception(), node.Name());
    }
}

}  // namespace Qor::Platform::Engine::Detail
