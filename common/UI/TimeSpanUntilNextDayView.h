#pragma once
#include <memory>

#include "common/TimeProvider/TimeProviderReactiveAsset.h"
#include "common/UI/TimeSpanView.h"
#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"

namespace Qor::UI {

// Fills a TimeSpanView with the time left until the next local midnight (the time provider's
// GetTimeUntilMidnight, real time across a daylight-saving change), with the view's own format
// and countdown flag, once, when it first becomes active; the view's countdown carries it on.
// Nothing happens without a time provider or a view.
class TimeSpanUntilNextDayView final : public Platform::Engine::Component {
public:
    // --- scene data ---
    std::shared_ptr<TimeProviders::TimeProviderReactiveAsset> timeProvider;
    Platform::Engine::WeakRef<TimeSpanView> timeSpanView;

protected:
    void OnEnable() override;

private:
    bool shown = false;
};

}  // namespace Qor::UI
