#pragma once
#include <cstdint>

#include "common/Initalizables/Object.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::SessionManagement {

// How often the player has come back. A session starts when the game starts and again whenever
// the game has produced no frame for longer than a minimum gap of real time (the device slept,
// or the game was in the background).
class ISessionProvider : public virtual Object {
public:
    // The number of sessions started so far, the current one included.
    virtual Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& SessionCount() = 0;
    // The start of the current session, as a UTC timestamp once a session has started. Every
    // session start is delivered, even one at the same instant as the previous start.
    virtual Platform::Rx::IReadOnlyReactiveProperty<Platform::DateTimeOffset>&
    SessionStartTimestamp() = 0;
    // Whether the current session is the first of its local calendar day.
    virtual bool IsFirstSessionOfTheDay() const = 0;
};

}  // namespace Qor::SessionManagement
