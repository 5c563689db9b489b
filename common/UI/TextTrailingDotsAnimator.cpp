#include "common/UI/TextTrailingDotsAnimator.h"

#include "platform/tasks/Waits.h"

namespace Qor::UI {

void TextTrailingDotsAnimator::OnStart() {
    if (TextView* view = textView.Get()) text = view->GetText();
    StopAllRoutines();
    static_cast<void>(StartRoutine(&TextTrailingDotsAnimator::Cycle, this));
}

Platform::Tasks::Task<void> TextTrailingDotsAnimator::Cycle(
    Platform::Tasks::CancellationToken token) {
    // A routine of this component: it is stopped (its token cancelled) before the component is
    // disabled or destroyed, and checks the token after every wait.
    for (;;) {
        TextView* view = textView.Get();
        if (!view) co_return;
        std::string shown = view->IsFormatStringInUse() ? std::string() : text;
        view->Set(shown);
        const double interval = intervalTimeSeconds > 0.0f ? intervalTimeSeconds : 0.0;
        Platform::Tasks::Task<void> wait = Platform::Tasks::Delay(interval, token);
        co_await std::move(wait);
        for (std::int32_t dot = 0; dot < trailingDots; ++dot) {
            if (token.IsCancellationRequested()) co_return;
            view = textView.Get();
            if (!view) co_return;
            shown += ".";
            view->Set(shown);
            Platform::Tasks::Task<void> next = Platform::Tasks::Delay(interval, token);
            co_await std::move(next);
        }
        if (token.IsCancellationRequested()) co_return;
    }
}

}  // namespace Qor::UI
