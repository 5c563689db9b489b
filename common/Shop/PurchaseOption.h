#pragma once
#include <memory>
#include <vector>

#include "common/Shop/IPurchaseOption.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::Shop {

// The base of the purchase options: it follows the requirements' IsFulfilled from Initialize
// until Dispose and asks the kind to update IsAvailable on every value. Until Initialize,
// IsAvailable is false. After each successful payment a kind marks every requirement used, in
// list order (MarkRequirementsUsed).
class PurchaseOption : public IPurchaseOption {
public:
    ~PurchaseOption() override;

    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsAvailable() override { return isAvailable; }
    const RequirementList& Requirements() const override { return requirements; }
    void Initialize() override;
    void Dispose() override;

protected:
    explicit PurchaseOption(RequirementList requirements);

    // Whether every requirement is fulfilled (true without requirements).
    bool AllRequirementsFulfilled() const;
    void MarkRequirementsUsed();
    virtual void UpdateIsAvailable() = 0;

    Platform::Rx::ReactiveProperty<bool> isAvailable{false};

private:
    RequirementList requirements;
    std::vector<Platform::Rx::Disposable> requirementSubscriptions;
};

}  // namespace Qor::Shop
