#pragma once
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::Items {

// Something icons fly to (a flying-icons counter): the total amount still in flight towards it,
// which an owned-amount counter holds back until it has arrived.
class IInFlightAmountSource {
public:
    virtual Platform::Rx::IReadOnlyReactiveProperty<float>& TotalOutstandingAmount() noexcept = 0;

protected:
    IInFlightAmountSource() = default;
    ~IInFlightAmountSource() = default;
};

}  // namespace Qor::Items
