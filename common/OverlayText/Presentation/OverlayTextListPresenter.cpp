/*
 * Each message is handled in one pass that fills a view, shows it and starts a detached coroutine
 * to hide it later. The two sides meet in routineByIndex, which keeps the cancellation source of
 * the latest hide for each position. A new message cancels the entry it replaces, and a hide that
 * runs to its end erases its own.
 */
#include "common/OverlayText/Presentation/OverlayTextListPresenter.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/engine/Node.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"

namespace Qor::OverlayText::Presentation {

void OverlayTextListPresenter::SetActiveDurationInSeconds(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f)
        throw Platform::ArgumentOutOfRangeException(
            "activeDurationInSeconds",
            "The display time must be a finite number of seconds that is not negative");
    activeDurationInSeconds = seconds;
}

void OverlayTextListPresenter::OnCreate() {
    OverlayTextPresenter::OnCreate();
    for (const auto& handler : activeHandlers)
        if (ActiveAnimations::ActiveHandler* h = handler.Get()) h->SetActive(false, true, {});
}

ActiveAnimations::ActiveHandler* OverlayTextListPresenter::HandlerAt(int index) const {
    // A negative index becomes a huge unsigned number, so the one bound check refuses it too.
    const auto at = static_cast<std::size_t>(index);
    return at < activeHandlers.size() ? activeHandlers[at].Get() : nullptr;
}

void OverlayTextListPresenter::OnTextAdded(
    const IOverlayTextController::OverlayTextSignal& signal) {
    // Also keeps the modulo at the end from dividing by zero.
    if (textViews.empty()) return;
    const int count = static_cast<int>(textViews.size());
    // The ring may have been given fewer views since the last message.
    const int i = currentIndex < count ? currentIndex : 0;

    if (UI::TextView* view = textViews[static_cast<std::size_t>(i)].Get()) {
        view->Set(signal.text);
        view->SetColor(signal.textColor);
    }
    if (ActiveAnimations::ActiveHandler* handler = HandlerAt(i)) {
        handler->SetActive(true);
        handler->GetNode().SetAsLastSibling();
    }

    // An entry can outlast its hide, since one stopped by disabling ends before the erase; emplace
    // below would not overwrite it, so it is removed first.
    if (auto running = routineByIndex.find(i); running != routineByIndex.end()) {
        Platform::Tasks::CancellationSource stopped = std::move(running->second);
        routineByIndex.erase(running);
        stopped.Cancel();
    }
    auto hide = Platform::Tasks::CancellationSource::CreateLinked({DisableToken()});
    Platform::Tasks::CancellationToken token = hide.Token();
    routineByIndex.emplace(i, std::move(hide));
    Platform::Tasks::Forget(HideAfter(Platform::Engine::WeakRef<OverlayTextListPresenter>(*this), i,
                                      activeDurationInSeconds, std::move(token)));

    // With three views, position 2 is followed by 0.
    currentIndex = (i + 1) % count;
}

Platform::Tasks::Task<void> OverlayTextListPresenter::HideAfter(
    Platform::Engine::WeakRef<OverlayTextListPresenter> self, int index, double seconds,
    Platform::Tasks::CancellationToken token) {
    co_await Platform::Tasks::Delay(seconds, token);
    // The wait may outlive the presenter, so it is reached again only through the weak reference.
    OverlayTextListPresenter* presenter = self.Get();
    if (presenter == nullptr || token.IsCancellationRequested()) co_return;
    presenter->routineByIndex.erase(index);
    if (ActiveAnimations::ActiveHandler* handler = presenter->HandlerAt(index))
        handler->SetActive(false);
}

}  // namespace Qor::OverlayText::Presentation
