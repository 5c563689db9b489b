/*
 * Starts the bootstrap scene load and drops its task, so OnStart does not await it.
 */
#include "common/Bootstrap/LoadBootstrapScene.h"

#include "platform/engine/Engine.h"
#include "platform/tasks/Forget.h"

namespace Qor::Bootstrapping {

void LoadBootstrapScene::OnStart() {
    Platform::Tasks::Forget(GetEngine().LoadSingle(BootstrapSceneName));
}

}  // namespace Qor::Bootstrapping
