/*
 * Moves pointer records between a pool and a dictionary keyed by anchor, so a removed pointer's
 * record serves a later one. A record is in one place at a time: it leaves the pool before it is
 * set and returns once the dictionary no longer holds it.
 */
#include "common/Onboarding/Pointer/OnboardingPointerController.h"

#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::Onboarding {

void OnboardingPointerController::AddPointer(SceneAnchor sceneAnchor, float angleFromAnchor,
                                             Platform::Vector2 distanceFromAnchor,
                                             const std::string& text, bool blockOtherInput,
                                             const std::vector<std::string>& textArguments) {
    std::shared_ptr<OnboardingPointer> pointer;
    if (pool.empty()) {
        pointer = std::make_shared<OnboardingPointer>();
    } else {
        pointer = std::move(pool.back());
        pool.pop_back();
    }
    // Set gets a copy of the anchor because Add still needs it as key. If the dictionary did take
    // the record before throwing, it is not pooled as well.
    try {
        pointer->Set(sceneAnchor, angleFromAnchor, distanceFromAnchor, text, blockOtherInput,
                     textArguments);
        activePointers.Add(std::move(sceneAnchor), pointer);
    } catch (...) {
        // A refused pointer leaves the anchor's pointer as it was; the record waits in the pool.
        if (!activePointers.ContainsKey(pointer->GetSceneAnchor()) ||
            activePointers.At(pointer->GetSceneAnchor()) != pointer)
            pool.push_back(pointer);
        throw;
    }
}

void OnboardingPointerController::RemovePointer(const SceneAnchor& sceneAnchor) {
    // This throws for an unknown anchor before anything changes, and the copy keeps the record
    // alive past Remove.
    std::shared_ptr<OnboardingPointer> pointer = activePointers.At(sceneAnchor);
    activePointers.Remove(sceneAnchor);
    pool.push_back(std::move(pointer));
}

}  // namespace Qor::Onboarding
