#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/Initalizables/IInitializable.h"
#include "common/Shop/IPurchaseOptionRequirement.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/tasks/Task.h"

namespace Qor::Shop {

using RequirementList = std::vector<std::shared_ptr<IPurchaseOptionRequirement>>;

// One way to pay for a shop offer, as presenters see it.
class IReadOnlyPurchaseOption {
public:
    virtual ~IReadOnlyPurchaseOption() = default;
    // The option may be used now (its requirements decide).
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& IsAvailable() = 0;
    // The payment itself is possible (for instance, the price can be afforded).
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& CanBeFulfilled() = 0;
    virtual const RequirementList& Requirements() const = 0;
};

class IPurchaseOption : public IReadOnlyPurchaseOption,
                        public IInitializable,
                        public Platform::Rx::IDisposable {
public:
    // The outcome of one payment: success with an empty reason, or failure with a short reason.
    struct Result {
        bool IsSuccess = false;
        std::string FailureReason;

        static Result Success() { return {true, {}}; }
        static Result Failure(std::string reason) { return {false, std::move(reason)}; }
    };

    virtual Platform::Tasks::Task<Result> TryFulfill() = 0;
};

}  // namespace Qor::Shop
