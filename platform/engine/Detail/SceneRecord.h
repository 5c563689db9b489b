#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Node.h"

namespace Qor::Platform::Engine {

class Engine;

namespace Detail {

enum class SceneState {
    Loading,   // requested, builder not run yet
    Building,  // builder running
    Loaded,    // built; stays so while an unload is pending
    Unloaded,  // gone (or failed to build); handles are invalid
};

// One scene instance; shared by the engine and the Scene handles that name it.
struct SceneRecord : std::enable_shared_from_this<SceneRecord> {
    SceneRecord(Engine& engine, std::string name, SceneState state, bool persistent)
        : engine(&engine), name(std::move(name)), state(state), persistent(persistent) {}

    Engine* engine;  // null once the engine is gone
    std::string name;
    SceneState state;
    bool persistent;
    bool unloadPending = false;
    std::vector<std::unique_ptr<Node>> roots;
};

}  // namespace Detail
}  // namespace Qor::Platform::Engine
