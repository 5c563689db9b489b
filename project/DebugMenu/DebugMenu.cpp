/*
 * Ties the debug menu to a scene: one function registers that scene, the other reports whether it
 * is loaded.
 */
#include "project/DebugMenu/DebugMenu.h"

#if QOR_DEBUG_MENU
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "project/Domain/Constants/SceneIds.h"

namespace Qor::Falvenor::DebugControls {

// Also false without an engine handle or a running engine.
bool DebugMenu::IsOpen() const {
    const Platform::Engine::Engine* running = engine ? engine->TryGet() : nullptr;
    if (!running) return false;
    const Platform::Engine::Scene scene = running->GetScene(SceneIds::DebugMenu);
    return scene.IsValid() && scene.IsLoaded();
}

void RegisterDebugMenuScene(Platform::Engine::Engine& engine) {
    // Holds engine by reference, so it must not run after the engine is gone.
    engine.RegisterScene(
        std::string(SceneIds::DebugMenu),
        [&engine](Platform::Engine::Scene scene) { engine.CreateNode("DebugMenu", scene); });
}

}  // namespace Qor::Falvenor::DebugControls
#endif
