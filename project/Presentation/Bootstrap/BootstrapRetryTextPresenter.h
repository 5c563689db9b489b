#pragma once
#include <memory>
#include <string>

#include "common/Bootstrap/BootstrapRunner.h"
#include "platform/core/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/Label.h"

namespace Qor::Falvenor::Presentation {

// The status line of the loading screen. While enabled it follows the runner's RetryCount (the
// current count at once, so a failure before the loading screen came is shown too): 0 shows
// loadingText in loadingColor; 1 and 2 (after the first and the second failed attempt)
// genericErrorText, and 3 or more networkErrorText, both in errorColor. The count grows when a
// failed attempt is given up and its retry begins, so the line changes as the retry starts
// waiting, and goes back to loadingText when the runner is reset.
class BootstrapRetryTextPresenter final : public Platform::Engine::Component {
public:
    // --- stored data, set while the scene is built ---
    std::shared_ptr<Qor::Bootstrapping::BootstrapRunner> bootstrapper;
    Platform::Engine::WeakRef<Platform::UI::Label> label;
    std::string loadingText = "Loading\xE2\x80\xA6";
    std::string genericErrorText = "Something went wrong. Trying again\xE2\x80\xA6";
    std::string networkErrorText = "Please check your connection. Trying again\xE2\x80\xA6";
    Platform::Color loadingColor = Platform::Color::White;
    Platform::Color errorColor = Platform::Color::FromBytes(255, 170, 90);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(std::int32_t retryCount);

    Platform::Rx::Disposable subscription;
};

}  // namespace Qor::Falvenor::Presentation
