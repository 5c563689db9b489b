/*
 * Resolves an anchor to its scene object, testing for a missing anchor or value before reading it.
 */
#include "common/Onboarding/SceneAnchor.h"

#include "platform/engine/Node.h"

namespace Qor::Onboarding {

Platform::Engine::Node* AnchorObject(const SceneAnchor& anchor) {
    if (!anchor || !anchor->HasValue()) return nullptr;
    return anchor->Value().Get();
}

}  // namespace Qor::Onboarding
