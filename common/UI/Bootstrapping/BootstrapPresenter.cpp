/*
 * Turns the start-up runner's two streams into what the loading screen shows. Progress values are
 * only recorded and used to steer speed, while LoadBar advances the bar's own value frame by
 * frame; retries go to ShowFailures, which switches the panels. OnStart connects both streams, and
 * they stay connected until OnDestroy.
 */
#include "common/UI/Bootstrapping/BootstrapPresenter.h"

#include "platform/engine/Engine.h"
#include "platform/tasks/Waits.h"

namespace Qor::UI::Bootstrapping {

namespace {

// A node that is unset or already destroyed is skipped, so each container is optional.
void Show(const Platform::Engine::WeakRef<Platform::Engine::Node>& node, bool active) {
    if (Platform::Engine::Node* shown = node.Get()) shown->SetActive(active);
}

}  // namespace

void BootstrapPresenter::OnStart() {
    Show(genericErrorContainer, false);
    Show(networkErrorContainer, false);
    // Clear leaves the composite usable for the subscriptions added below, whereas Dispose in
    // OnDestroy closes it for good.
    subscriptions.Clear();
    loadingSpeedFactor = 1.0f;
    if (!bootstrapper) return;
    subscriptions.Add(bootstrapper->Progress().Subscribe(
        [this](const float& progress) { OnProgress(progress); }));
    subscriptions.Add(
        bootstrapper->OnRetry().Subscribe([this](const Platform::Rx::Unit&) { OnRetry(); }));
    // Attempts that failed before the loading screen was there: as their last retry left it.
    if (const std::int32_t retries = bootstrapper->RetryCount().Value(); retries > 0)
        ShowFailures(retries - 1);
}

void BootstrapPresenter::OnProgress(float progress) {
    // hasBarLoaded means the bar has begun, not finished. Progress that arrives while the
    // component is inactive is still recorded, and a later value can start the bar.
    if (!hasBarLoaded && progress > 0.0f && IsActiveAndEnabled())
        static_cast<void>(StartRoutine(&BootstrapPresenter::LoadBar, this));
    lastBootstrapProgress = progress;
}

void BootstrapPresenter::OnRetry() {
    ShowFailures(bootstrapper ? bootstrapper->RetryCount().Value() : 0);
}

// The two tests are complementary, so one error panel replaces the other: 1 earlier failure shows
// the generic one, 2 the network one.
void BootstrapPresenter::ShowFailures(std::int32_t earlierFailures) {
    Show(initalLoadingTextContainer, false);
    Show(genericErrorContainer, earlierFailures < 2);
    Show(networkErrorContainer, earlierFailures > 1);
}

Platform::Tasks::Task<void> BootstrapPresenter::LoadBar(Platform::Tasks::CancellationToken token) {
    // A routine of this component: stopped with it, and checked after every wait.
    hasBarLoaded = true;
    barValue.Set(0.0f);
    if (FillBar* bar = fillBar.Get())
        subscriptions.Add(bar->Model().Set(Platform::Rx::Observable<float>(barValue)));
    while (barValue.Value() < 1.0f) {
        const float value = barValue.Value();
        // Chosen anew each frame, so progress that passes one half midway speeds the bar up from
        // the next step.
        if (value > 0.5f) {
            if (lastBootstrapProgress > 0.5f)
                loadingSpeedFactor = 2.0f;
            else if (lastBootstrapProgress < 0.5f)
                loadingSpeedFactor = 0.5f;
            else
                loadingSpeedFactor = 1.0f;
        }
        // A frame of 0.03 s at factor 2 adds 0.03 x 2 / 3 = 0.02. The last step may land slightly
        // above 1, which FillBar clamps.
        barValue.Set(value + GetEngine().GetClock().DeltaTime() * loadingSpeedFactor /
                                 DEFAULT_LOADING_TIME);
        Platform::Tasks::Task<void> frame = Platform::Tasks::NextFrame(token);
        co_await std::move(frame);
        if (token.IsCancellationRequested()) co_return;
    }
}

void BootstrapPresenter::OnDestroy() { subscriptions.Dispose(); }

}  // namespace Qor::UI::Bootstrapping
