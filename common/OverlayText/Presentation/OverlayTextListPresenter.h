#pragma once
#include <map>
#include <vector>

#include "common/Animations/ActiveHandler.h"
#include "common/OverlayText/Presentation/OverlayTextPresenter.h"
#include "common/UI/TextView.h"
#include "platform/engine/WeakRef.h"
#include "platform/tasks/CancellationSource.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace Qor::OverlayText::Presentation {

// Shows each overlay text in the next view of a fixed ring and hides it again after a while.
//
// Scene data: the text views of the ring and, at the same indices, the active handlers that show
// and hide them (usually on the same nodes), and the display time in seconds of scaled game time.
//
// When created, every handler is hidden at once, without animation.
//
// A message, with i the ring position:
//   1. view i shows the text and takes the colour (the whole label is tinted);
//   2. handler i is shown with its animation (a handler that is still shown just stays, nothing
//      animates) and its node is moved last among its siblings, so the newest message draws over
//      the others;
//   3. a pending hide of view i is stopped, and a new one is started: after the display time
//      handler i hides with its animation;
//   4. the ring position moves to the next view, wrapping round.
// The ring position only advances: a message always takes the next view, even when an earlier
// one is free, and a view stays shown for the display time after its latest message. A view or
// handler that is missing or destroyed is skipped (the other half of that position still
// works); with no views at all, messages are dropped.
//
// The pending hides end when the presenter is disabled or destroyed; views shown then stay as
// they are. Main thread only.
class OverlayTextListPresenter final : public OverlayTextPresenter {
public:
    static constexpr float DefaultActiveDurationInSeconds = 2.0f;

    OverlayTextListPresenter() = default;

    const std::vector<Platform::Engine::WeakRef<UI::TextView>>& TextViews() const noexcept {
        return textViews;
    }
    void SetTextViews(std::vector<Platform::Engine::WeakRef<UI::TextView>> views) {
        textViews = std::move(views);
    }
    const std::vector<Platform::Engine::WeakRef<ActiveAnimations::ActiveHandler>>& ActiveHandlers()
        const noexcept {
        return activeHandlers;
    }
    void SetActiveHandlers(
        std::vector<Platform::Engine::WeakRef<ActiveAnimations::ActiveHandler>> handlers) {
        activeHandlers = std::move(handlers);
    }

    // Seconds of scaled game time a view stays shown after its latest message; it applies to the
    // hides started afterwards. ArgumentOutOfRangeException "activeDurationInSeconds" ("The
    // display time must be a finite number of seconds that is not negative") otherwise.
    float ActiveDurationInSeconds() const noexcept { return activeDurationInSeconds; }
    void SetActiveDurationInSeconds(float seconds);

    // The view the next message takes.
    int CurrentIndex() const noexcept { return currentIndex; }

protected:
    void OnCreate() override;
    void OnTextAdded(const IOverlayTextController::OverlayTextSignal& signal) override;

private:
    static Platform::Tasks::Task<void> HideAfter(
        Platform::Engine::WeakRef<OverlayTextListPresenter> self, int index, double seconds,
        Platform::Tasks::CancellationToken token);

    ActiveAnimations::ActiveHandler* HandlerAt(int index) const;

    std::vector<Platform::Engine::WeakRef<UI::TextView>> textViews;
    std::vector<Platform::Engine::WeakRef<ActiveAnimations::ActiveHandler>> activeHandlers;
    float activeDurationInSeconds = DefaultActiveDurationInSeconds;
    std::map<int, Platform::Tasks::CancellationSource> routineByIndex;
    int currentIndex = 0;
};

}  // namespace Qor::OverlayText::Presentation
