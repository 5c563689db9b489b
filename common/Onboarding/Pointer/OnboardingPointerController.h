#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/Initalizables/Object.h"
#include "common/Onboarding/Pointer/OnboardingPointer.h"
#include "platform/rx/ReactiveDictionary.h"

namespace Qor::Onboarding {

// The pointers on screen, at most one per anchor. Records come from a pool inside the
// controller and go back to it when removed.
//   AddPointer  takes a record (a new one when the pool is empty), sets it and adds it under its
//               anchor; a second pointer on the anchor is the dictionary's ArgumentException
//               "An item with the same key has already been added." (the record goes back to
//               the pool and nothing changes). A malformed text pattern is a FormatException.
//   RemovePointer removes the anchor's record and pools it; an anchor without a pointer is the
//               KeyNotFoundException "The given key was not present in the dictionary.".
class OnboardingPointerController final : public virtual Object {
public:
    using PointerDictionary =
        Platform::Rx::IReadOnlyReactiveDictionary<SceneAnchor, std::shared_ptr<OnboardingPointer>>;

    PointerDictionary& ActivePointers() noexcept { return activePointers; }
    void AddPointer(SceneAnchor sceneAnchor, float angleFromAnchor,
                    Platform::Vector2 distanceFromAnchor, const std::string& text,
                    bool blockOtherInput, const std::vector<std::string>& textArguments = {});
    void RemovePointer(const SceneAnchor& sceneAnchor);

    std::size_t PooledCount() const noexcept { return pool.size(); }

private:
    std::vector<std::shared_ptr<OnboardingPointer>> pool;
    Platform::Rx::ReactiveDictionary<SceneAnchor, std::shared_ptr<OnboardingPointer>>
        activePointers;
};

}  // namespace Qor::Onboarding
