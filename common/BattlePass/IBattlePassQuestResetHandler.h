#pragma once
#include "common/Initalizables/Object.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/core/TimeSpan.h"
#include "platform/rx/IObservable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Operators.h"
#include "platform/rx/Unit.h"

namespace Qor::BattlePass {

// Starts a battle pass's daily and weekly quests over and keeps the dates it last did.
class IBattlePassQuestResetHandler : public virtual Object {
public:
    virtual Platform::Rx::IReadOnlyReactiveProperty<Platform::DateTimeOffset>&
    LastDailyQuestReset() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<Platform::DateTimeOffset>&
    LastWeeklyQuestReset() = 0;
    virtual Platform::Rx::IObservable<Platform::Rx::Unit>& OnDailyQuestReset() = 0;
    virtual Platform::Rx::IObservable<Platform::Rx::Unit>& OnWeeklyQuestReset() = 0;
    // One event for each daily and each weekly reset.
    Platform::Rx::Observable<Platform::Rx::Unit> OnAnyQuestReset() {
        return Platform::Rx::Merge(OnDailyQuestReset(), OnWeeklyQuestReset());
    }
    // Until the local midnight after the last daily reset's date; zero once it has passed.
    virtual Platform::TimeSpan GetTimeUntilNextDailyQuestReset() const = 0;
    // Until the local midnight that starts the seventh day after the last weekly reset's date.
    virtual Platform::TimeSpan GetTimeUntilNextWeeklyQuestReset() const = 0;

protected:
    IBattlePassQuestResetHandler() = default;
};

}  // namespace Qor::BattlePass
