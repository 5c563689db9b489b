#pragma once
#include "common/Initalizables/Object.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::Falvenor::IdleIncome {

// The idle income as its save record sees it: the observed time of the last claim, which
// delivers the current value at subscription. The idle income controller provides it.
class IIdleIncomeLastClaim : public virtual Object {
public:
    virtual Platform::Rx::IReadOnlyReactiveProperty<Platform::DateTimeOffset>&
    LastClaimedTime() = 0;
};

}  // namespace Qor::Falvenor::IdleIncome
