/*
 * Turns the runner's stream of retry counts into a text and a colour on one label, from enable to
 * disable. The callback captures a bare this, so OnDisable has to dispose the subscription before
 * the component can go away.
 */
#include "project/Presentation/Bootstrap/BootstrapRetryTextPresenter.h"

namespace Qor::Falvenor::Presentation {

void BootstrapRetryTextPresenter::OnEnable() {
    if (!bootstrapper) return;
    subscription = bootstrapper->RetryCount().Subscribe(
        Platform::Rx::Observer<std::int32_t>([this](const std::int32_t& count) { Show(count); }));
}

void BootstrapRetryTextPresenter::OnDisable() { subscription.Dispose(); }

void BootstrapRetryTextPresenter::Show(std::int32_t retryCount) {
    auto* line = label.Get();
    if (line == nullptr) return;
    if (retryCount <= 0) {
        line->SetText(loadingText);
        line->SetColor(loadingColor);
    } else {
        line->SetText(retryCount < 3 ? genericErrorText : networkErrorText);
        line->SetColor(errorColor);
    }
}

}  // namespace Qor::Falvenor::Presentation
