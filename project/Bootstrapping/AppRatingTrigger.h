#pragma once
#include <cstdint>
#include <memory>

#include "common/Initalizables/IInitializable.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/IDisposable.h"

namespace Qor::RateApp {
class IRateAppPopUpController;
}
namespace Qor::SessionManagement {
class ISessionProvider;
}

namespace Qor::Falvenor::Bootstrapping {

// Asks a player who keeps coming back to rate the game: from Initialize on, the first time in this
// run that the session count is `firstSession` or more (at once when it already is), the rating
// pop-up opens, unless it is open already or the prompt may not show (rated, never again, or
// asked later less than its cooldown ago). One run asks at most once. Dispose ends the watch.
// Main thread only.
class AppRatingTrigger final : public IInitializable, public Platform::Rx::IDisposable {
public:
    AppRatingTrigger(std::shared_ptr<RateApp::IRateAppPopUpController> prompt,
                     std::shared_ptr<SessionManagement::ISessionProvider> sessions,
                     std::int32_t firstSession);
    ~AppRatingTrigger() override;

    void Initialize() override;
    void Dispose() override;

    // Whether this run has asked (or found the prompt unable to show).
    bool HasAsked() const noexcept { return asked; }

private:
    void OnSession(std::int32_t count);

    std::shared_ptr<RateApp::IRateAppPopUpController> prompt;
    std::shared_ptr<SessionManagement::ISessionProvider> sessions;
    std::int32_t firstSession;
    bool asked = false;
    Platform::Rx::Disposable subscription;
};

}  // namespace Qor::Falvenor::Bootstrapping
