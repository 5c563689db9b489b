/*
 * Subscribes to the session count and turns the first value that reaches the threshold into one
 * attempt to open the rating prompt.
 */
#include "project/Bootstrapping/AppRatingTrigger.h"

#include <utility>

#include "common/RateApp/IRateAppPopUpController.h"
#include "common/SessionManagement/ISessionProvider.h"
#include "platform/core/Exceptions.h"

namespace Qor::Falvenor::Bootstrapping {

AppRatingTrigger::AppRatingTrigger(std::shared_ptr<RateApp::IRateAppPopUpController> prompt,
                                   std::shared_ptr<SessionManagement::ISessionProvider> sessions,
                                   std::int32_t firstSession)
    : prompt(std::move(prompt)), sessions(std::move(sessions)), firstSession(firstSession) {
    // The bare name is the parameter, already moved from, so the check has to go through this->.
    if (!this->prompt) throw Platform::ArgumentNullException("prompt");
    if (!this->sessions) throw Platform::ArgumentNullException("sessions");
}

AppRatingTrigger::~AppRatingTrigger() { Dispose(); }

void AppRatingTrigger::Initialize() {
    subscription =
        sessions->SessionCount().Subscribe([this](const std::int32_t& count) { OnSession(count); });
}

void AppRatingTrigger::Dispose() { subscription = Platform::Rx::Disposable(); }

void AppRatingTrigger::OnSession(std::int32_t count) {
    if (asked || count < firstSession) return;
    // Set before the prompt is consulted, so a prompt that cannot show still uses up the attempt:
    // with firstSession 3, counts 2, 3, 4 give nothing, the attempt, nothing.
    asked = true;
    if (!prompt->IsPopUpLoaded() && prompt->CanShowPopUp()) prompt->ShowPopUp();
}

}  // namespace Qor::Falvenor::Bootstrapping
