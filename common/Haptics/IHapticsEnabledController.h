/*
 * Lets callers read and observe the vibration setting through a read-only property, while a change
 * is asked for through SetEnabled.
 */
#pragma once
#include "common/Initalizables/Object.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::Haptics {

// The player's vibration setting.
class IHapticsEnabledController : public virtual Object {
public:
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& HapticsEnabled() const = 0;
    virtual void SetEnabled(bool isEnabled) = 0;

protected:
    IHapticsEnabledController() = default;
};

}  // namespace Qor::Haptics
