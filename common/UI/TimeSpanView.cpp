/*
 * Shows a duration and, on request, counts it down. SetTimespan stores the request as the current
 * context, and Apply stops the old countdown, writes the text and may start a new routine.
 * OnEnable goes through the same Apply with the remaining time, so a countdown resumes without a
 * new request. The routine measures against the device clock rather than counting its own waits,
 * so late frames do not add up to drift.
 */
#include "common/UI/TimeSpanView.h"

#include <cmath>
#include <utility>

#include "platform/engine/Node.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"

namespace Qor::UI {

std::string TimeSpanView::DurationText(Platform::TimeSpan span) {
    // Tested from the largest unit down: 26 hours stops at the day test and gives "1d 2h", while
    // 90 minutes fails it and gives "1h 30m".
    if (span.TotalDays() >= 1.0) return span.ToString("d\\d\\ h\\h");
    if (span.TotalHours() >= 1.0) return span.ToString("h\\h\\ m\\m");
    if (span.TotalMinutes() >= 1.0) return span.ToString("m\\m\\ s\\s");
    return span.ToString("s\\s");
}

Platform::DateTimeOffset TimeSpanView::Now() const {
    return deviceClock ? deviceClock() : Platform::DateTimeOffset::Now();
}

void TimeSpanView::SetTimespan(Platform::TimeSpan timeSpan, std::vector<std::string> arguments) {
    SetTimespan(timeSpan, Format(), autoTickDown, std::move(arguments));
}

void TimeSpanView::SetTimespan(Platform::TimeSpan timeSpan, std::string formatString, bool tickDown,
                               std::vector<std::string> arguments) {
    // Stored even when the object is inactive, since OnEnable needs the request and its clock time
    // to work out what is left.
    currentContext =
        Context{timeSpan, std::move(formatString), tickDown, std::move(arguments), Now()};
    Apply(*currentContext, timeSpan);
}

void TimeSpanView::Apply(const Context& context, Platform::TimeSpan shown) {
    StopCounter();
    const std::size_t slots = context.otherFormatArguments.size() + 1;
    if (!argumentStrings || argumentStrings->size() != slots)
        argumentStrings = std::vector<std::string>(slots);
    SetTimeSpanText(shown, context.format, context.otherFormatArguments);
    // An inactive object gets its text but no routine; OnEnable starts one later from the stored
    // context.
    if (context.autoTickDown && IsActiveAndEnabled() && GetNode().ActiveInHierarchy()) {
        tickDownRoutine = Platform::Tasks::CancellationSource::CreateLinked({DisableToken()});
        // Set before the routine starts, because the routine clears the flag itself when it ends.
        counting = true;
        Platform::Tasks::Forget(
            TickDownTimespan(Platform::Engine::WeakRef<TimeSpanView>(*this), shown, context.format,
                             context.otherFormatArguments, tickDownRoutine->Token()));
    }
}

void TimeSpanView::SetTimeSpanText(Platform::TimeSpan timeSpan, const std::string& format,
                                   const std::vector<std::string>& arguments) {
    const std::string text = DurationText(timeSpan);
    if (arguments.empty()) {
        SetText(text, 0);
        return;
    }
    if (!argumentStrings || argumentStrings->size() != arguments.size() + 1)
        argumentStrings = std::vector<std::string>(arguments.size() + 1);
    (*argumentStrings)[0] = text;
    // Shifted by one because slot 0 holds the duration: one extra argument makes two slots, and
    // the format sees it as {1}.
    for (std::size_t i = 0; i < arguments.size(); ++i) (*argumentStrings)[i + 1] = arguments[i];
    SetFormat(format, static_cast<int>(argumentStrings->size()));
    SetText(Arguments(argumentStrings->begin(), argumentStrings->end()));
}

void TimeSpanView::StopCounter() {
    counting = false;
    if (!tickDownRoutine) return;
    // Moved out first, so the member is already empty when Cancel runs and a second StopCounter
    // finds nothing to cancel.
    Platform::Tasks::CancellationSource running = std::move(*tickDownRoutine);
    tickDownRoutine.reset();
    running.Cancel();
}

void TimeSpanView::OnEnable() {
    TextViewBase::OnEnable();
    if (!currentContext) return;
    Platform::TimeSpan left = currentContext->timeSpan;
    if (currentContext->autoTickDown) {
        // Always taken from the original request, which Apply leaves unchanged, so repeated
        // enabling never subtracts the same time twice. A 90 s request enabled again 30 s later
        // continues with 60 s, "1m 0s".
        left = left - (Now() - currentContext->requestedAt);
        if (left < Platform::TimeSpan::Zero) left = Platform::TimeSpan::Zero;
    }
    Apply(*currentContext, left);
}

void TimeSpanView::OnDisable() {
    StopCounter();
    TextViewBase::OnDisable();
}

Platform::Tasks::Task<void> TimeSpanView::TickDownTimespan(
    Platform::Engine::WeakRef<TimeSpanView> self, Platform::TimeSpan timeSpan, std::string format,
    std::vector<std::string> arguments, Platform::Tasks::CancellationToken token) {
    TimeSpanView* view = self.Get();
    if (!view) co_return;
    const Platform::DateTimeOffset start = view->Now();
    // The fraction of a second first, so that the later updates fall on whole seconds left. It
    // is waited, not taken off the duration: the time since `start` already counts it.
    const auto totalSeconds = static_cast<float>(timeSpan.TotalSeconds());
    // For 5.4 s this waits about 0.4 s, and later updates come near 5, 4 and 3 s left. A negative
    // duration gives a negative remainder, which becomes no wait below.
    const float fraction = std::fmod(totalSeconds, 1.0f);
    Platform::Tasks::Task<void> first = Platform::Tasks::Delay(
        fraction > 0.0f ? fraction : 0.0f, Platform::Tasks::DelayTiming::Real, token);
    co_await std::move(first);
    for (;;) {
        // Looked up again after every wait, since the view may have been destroyed meanwhile.
        view = self.Get();
        if (!view || token.IsCancellationRequested()) co_return;
        const Platform::TimeSpan elapsed = view->Now() - start;
        // A zero or negative duration ends here on the first pass.
        if (!(elapsed < timeSpan)) {
            view->SetTimeSpanText(Platform::TimeSpan::Zero, format, arguments);
            view->counting = false;
            co_return;
        }
        view->SetTimeSpanText(timeSpan - elapsed, format, arguments);
        Platform::Tasks::Task<void> second =
            Platform::Tasks::Delay(1.0, Platform::Tasks::DelayTiming::Real, token);
        co_await std::move(second);
    }
}

}  // namespace Qor::UI
