#pragma once
#include <memory>

#include "common/Bootstrap/BootstrapRunner.h"
#include "common/UI/FillBar.h"
#include "platform/engine/Component.h"
#include "platform/engine/Node.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace Qor::UI::Bootstrapping {

// The loading screen's presenter: a loading bar that runs ahead of the start-up's progress, and
// the error panels of retried start-ups.
//
// When it starts, both error panels are hidden and it follows the runner's Progress and OnRetry
// (the runner must have been initialised). The first progress above 0 starts the bar: a value of
// its own, from 0, that the fill bar shows, growing each frame by the frame's scaled delta x
// loadingSpeedFactor / DEFAULT_LOADING_TIME until it reaches 1; past one half, the speed factor is
// 2 while the runner's latest progress is above one half, 0.5 while it is below and 1 at exactly
// one half. So the bar's first half takes 1.5 s and its second 0.75 s (progress past one half) or
// 3 s (not yet). The bar does not wait for the start-up to finish.
//
// A retry (raised for a failed attempt before the runner counts it, so RetryCount is the number
// of earlier failures) hides the initial loading text and shows the generic error panel for the
// first and second failures, the network error panel from the third on. The panels are never
// hidden again by the presenter. A presenter that starts after attempts have already failed (the
// loading scene came later than a quick failure) shows the panels as the latest retry would have.
class BootstrapPresenter final : public Platform::Engine::Component {
public:
    static constexpr float DEFAULT_LOADING_TIME = 3.0f;

    // --- scene data ---
    Platform::Engine::WeakRef<FillBar> fillBar;
    Platform::Engine::WeakRef<Platform::Engine::Node> genericErrorContainer;
    Platform::Engine::WeakRef<Platform::Engine::Node> networkErrorContainer;
    Platform::Engine::WeakRef<Platform::Engine::Node> initalLoadingTextContainer;
    std::shared_ptr<Qor::Bootstrapping::BootstrapRunner> bootstrapper;

    bool HasBarLoaded() const noexcept { return hasBarLoaded; }
    float LoadingSpeedFactor() const noexcept { return loadingSpeedFactor; }
    float LastBootstrapProgress() const noexcept { return lastBootstrapProgress; }
    // The value the bar shows (0 before it started).
    float BarValue() const { return barValue.Value(); }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnProgress(float progress);
    void OnRetry();
    void ShowFailures(std::int32_t earlierFailures);
    Platform::Tasks::Task<void> LoadBar(Platform::Tasks::CancellationToken token);

    Platform::Rx::CompositeDisposable subscriptions;
    Platform::Rx::ReactiveProperty<float> barValue{0.0f};
    bool hasBarLoaded = false;
    float loadingSpeedFactor = 1.0f;
    float lastBootstrapProgress = 0.0f;
};

}  // namespace Qor::UI::Bootstrapping
