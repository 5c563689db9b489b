#pragma once
#include "common/ActionSequences/IActionSequence.h"
#include "common/Initalizables/Key.h"
#include "common/Initalizables/Object.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::ActionSequences {

// Hands out the sequences of the current frame by key and runs them at a point of the next one.
class IActionSequenceManager : public virtual Object {
public:
    // The sequence built under `key` this frame (the same one for every caller of the frame).
    virtual IActionSequence& Get(const Key& key) = 0;
    // True from the first sequence handed out until the last one has finished.
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& IsAnySequenceRunning() = 0;
};

}  // namespace Qor::ActionSequences
