#pragma once
#include <cstdint>
#include <memory>

#include "platform/engine/Detail/SceneRecord.h"
#include "platform/tasks/CompletionSource.h"

namespace Qor::Platform::Engine::Detail {

enum class SceneOperationKind : int { LoadAdditive, LoadSingle, Unload };

// A requested load or unload, carried out at step 3 of frame `dueFrame`.
struct SceneOperation {
    SceneOperationKind kind;
    std::shared_ptr<SceneRecord> scene;
    std::int64_t dueFrame;
    Tasks::CompletionSource<void> done;
};

}  // namespace Qor::Platform::Engine::Detail
