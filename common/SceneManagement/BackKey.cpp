/*
 * Finds the UI system of the given engine and asks its input for the back key, answering false
 * when either is null.
 */
#include "common/SceneManagement/BackKey.h"

#include "platform/engine/Engine.h"
#include "platform/ui/UISystem.h"

namespace Qor::SceneManagement {

bool IsBackKeyPressedThisFrame(const Platform::Engine::Engine* engine) {
    if (engine == nullptr) return false;
    const Platform::UI::UISystem* ui = Platform::UI::UISystem::For(*engine);
    return ui != nullptr && ui->GetInput().BackKeyPressed();
}

}  // namespace Qor::SceneManagement
