#pragma once
#include "common/Initalizables/Object.h"
#include "platform/rx/IObservable.h"

namespace Qor::RateApp {

// The prompt that asks the player to rate the application: rate, later, or do not show again.
class IRateAppPopUpController : public virtual Object {
public:
    // Raised when the prompt closes as rated (true) or as do not show again (false); a later
    // close raises nothing.
    virtual Platform::Rx::IObservable<bool>& OnRatePopUpClosed() = 0;
    // Closes as later: asks again after the cooldown.
    virtual void ClosePopUp() = 0;
    // Closes as do not show again.
    virtual void DontShowPopUpAgain() = 0;
    // Starts the platform's rating; the prompt closes as rated once it has ended.
    virtual void TriggerRateApp() = 0;
    // Opens the pop-up; it does not ask CanShowPopUp, the caller does.
    virtual void ShowPopUp() = 0;
    virtual bool CanShowPopUp() const = 0;
    virtual bool IsPopUpLoaded() const = 0;

protected:
    IRateAppPopUpController() = default;
};

}  // namespace Qor::RateApp
