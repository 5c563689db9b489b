#pragma once
#include "common/Initalizables/Object.h"
#include "platform/tasks/Task.h"

namespace Qor::RateApp {

// The platform's own rating attempt (its in-app review, or the store page in its place).
class INativeRateAppPopUpDialogProvider : public virtual Object {
public:
    // Completes when the attempt has ended, whatever its outcome.
    virtual Platform::Tasks::Task<void> Show() = 0;

protected:
    INativeRateAppPopUpDialogProvider() = default;
};

}  // namespace Qor::RateApp
