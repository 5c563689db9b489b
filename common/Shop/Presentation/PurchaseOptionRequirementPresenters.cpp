/*
 * Drives the availability displays of the daily and timed requirements from their IsFulfilled
 * value. SetUp swaps the requirement and subscribes, and each value received then switches the
 * nodes and, while unfulfilled, gives the countdown view one span measured from the device clock.
 * That span is computed when a value arrives, not per frame.
 */
#include "common/Shop/Presentation/PurchaseOptionRequirementPresenters.h"

#include <utility>

namespace Qor::Shop::Presentation {

using Platform::DateTimeOffset;

namespace {
DateTimeOffset NowOn(const DeviceClock& clock) {
    // The conversion to local time matters to the daily presenter, which takes the calendar date
    // from this value.
    return (clock ? clock() : DateTimeOffset::Now()).ToLocalTime();
}
}  // namespace

void DailyPurchaseOptionRequirementPresenter::SetUp(
    std::shared_ptr<DailyPurchaseOptionRequirement> given) {
    // Ends the old subscription before the requirement is replaced; a null requirement then leaves
    // the nodes as they last were.
    disposables.Clear();
    requirement = std::move(given);
    if (!requirement) return;
    disposables.Add(requirement->IsFulfilled().Subscribe(
        [this](const bool& isFulfilled) { OnFulfilledChanged(isFulfilled); }));
}

void DailyPurchaseOptionRequirementPresenter::OnFulfilledChanged(bool isFulfilled) {
    if (isAvailableText) isAvailableText->SetActive(isFulfilled);
    if (isUnavailableObject) isUnavailableObject->SetActive(!isFulfilled);
    if (timeUntilAvailableText) timeUntilAvailableText->GetNode().SetActive(!isFulfilled);
    if (isFulfilled || !timeUntilAvailableText) return;
    const DateTimeOffset now = NowOn(deviceClock);
    // At 21:30 local time, Date() gives today's 00:00 and one day more gives the coming midnight,
    // so the view receives 2 h 30 min.
    const DateTimeOffset nextDay = now.Date().AddDays(1);
    timeUntilAvailableText->SetTimespan(nextDay.Subtract(now));
}

void TimedPurchaseOptionRequirementPresenter::SetUp(
    std::shared_ptr<TimedPurchaseOptionRequirement> given) {
    disposables.Clear();
    requirement = std::move(given);
    if (!requirement) return;
    disposables.Add(requirement->IsFulfilled().Subscribe(
        [this](const bool& isFulfilled) { OnFulfilledChanged(isFulfilled); }));
}

void TimedPurchaseOptionRequirementPresenter::OnFulfilledChanged(bool isFulfilled) {
    if (isAvailableText) isAvailableText->SetActive(isFulfilled);
    if (timeUntilAvailableText) timeUntilAvailableText->GetNode().SetActive(!isFulfilled);
    if (isFulfilled || !timeUntilAvailableText) return;
    const DateTimeOffset now = NowOn(deviceClock);
    // Reads the stored requirement, so SetUp must assign it before subscribing, which delivers the
    // current value at once.
    timeUntilAvailableText->SetTimespan(
        requirement->NextAvailableTimestamp().Value().Subtract(now));
}

}  // namespace Qor::Shop::Presentation
