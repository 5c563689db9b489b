#pragma once
#include <functional>
#include <memory>

#include "common/Shop/DailyPurchaseOptionRequirement.h"
#include "common/Shop/TimedPurchaseOptionRequirement.h"
#include "common/UI/TimeSpanView.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Node.h"
#include "platform/rx/CompositeDisposable.h"

namespace Qor::Shop::Presentation {

// The device clock the requirement presenters count from (the local clock by default).
using DeviceClock = std::function<Platform::DateTimeOffset()>;

// Shows whether a daily requirement is fulfilled; while it is not, the time from the device
// clock's now to the start of the next local calendar day.
class DailyPurchaseOptionRequirementPresenter final : public Platform::Engine::Component {
public:
    void SetIsAvailableText(Platform::Engine::Node* node) { isAvailableText = node; }
    void SetTimeUntilAvailableText(UI::TimeSpanView* view) { timeUntilAvailableText = view; }
    void SetIsUnavailableObject(Platform::Engine::Node* node) { isUnavailableObject = node; }
    void SetDeviceClock(DeviceClock clock) { deviceClock = std::move(clock); }

    void SetUp(std::shared_ptr<DailyPurchaseOptionRequirement> requirement);

protected:
    void OnDestroy() override { disposables.Dispose(); }

private:
    void OnFulfilledChanged(bool isFulfilled);

    Platform::Engine::Node* isAvailableText = nullptr;
    UI::TimeSpanView* timeUntilAvailableText = nullptr;
    Platform::Engine::Node* isUnavailableObject = nullptr;
    DeviceClock deviceClock;
    std::shared_ptr<DailyPurchaseOptionRequirement> requirement;
    Platform::Rx::CompositeDisposable disposables;
};

// Shows whether a timed requirement is fulfilled; while it is not, the time from the device
// clock's now to the requirement's next available time.
class TimedPurchaseOptionRequirementPresenter final : public Platform::Engine::Component {
public:
    void SetIsAvailableText(Platform::Engine::Node* node) { isAvailableText = node; }
    void SetTimeUntilAvailableText(UI::TimeSpanView* view) { timeUntilAvailableText = view; }
    void SetDeviceClock(DeviceClock clock) { deviceClock = std::move(clock); }

    void SetUp(std::shared_ptr<TimedPurchaseOptionRequirement> requirement);

protected:
    void OnDestroy() override { disposables.Dispose(); }

private:
    void OnFulfilledChanged(bool isFulfilled);

    Platform::Engine::Node* isAvailableText = nullptr;
    UI::TimeSpanView* timeUntilAvailableText = nullptr;
    DeviceClock deviceClock;
    std::shared_ptr<TimedPurchaseOptionRequirement> requirement;
    Platform::Rx::CompositeDisposable disposables;
};

}  // namespace Qor::Shop::Presentation
