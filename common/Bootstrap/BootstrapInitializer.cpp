/*
 * Keeps a loading scene on screen until the runner reports success, then takes it away. OnStart
 * leads through the subscription to OnBootstrapped, which launches HideLoadingScene as a detached
 * coroutine. The two share only the cancellation source in hiding, through which a newer sequence
 * or OnDestroy stops the older one.
 */
#include "common/Bootstrap/BootstrapInitializer.h"

#include <exception>
#include <utility>

#include "common/Bootstrap/IActiveHandler.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"

namespace Qor::Bootstrapping {

using Platform::Format;
using Platform::Engine::Engine;
using Platform::Tasks::Task;

void BootstrapInitializer::OnStart() {
    SetLoadingObjectsActive(true);
    try {
        Platform::Tasks::Forget(GetEngine().LoadAdditive(loadingSceneName));
    } catch (...) {
        Platform::Log::Exception(std::current_exception(), GetNode().Name());
    }
    if (!bootstrapper) throw Platform::NullReferenceException("The initializer has no runner.");
    bootstrapper->Initialize(
        Platform::TimeSpan::FromSeconds(static_cast<double>(badConnectionTimeoutInSeconds)));
    // Subscribing after Initialize matters: its Reset has set the flag to false by then, so a true
    // left from an earlier run cannot start the hiding sequence.
    subscription = bootstrapper->IsBootstrapped().Subscribe(
        Platform::Rx::Observer<bool>([this](const bool& value) { OnBootstrapped(value); }));
}

void BootstrapInitializer::OnDestroy() {
    subscription.Dispose();
    if (hiding) {
        hiding->Cancel();
        hiding.reset();
    }
}

void BootstrapInitializer::SetLoadingObjectsActive(bool active) const {
    for (const auto& node : deactivateOnLoaded)
        if (auto* object = node.Get()) object->SetActive(active);
}

void BootstrapInitializer::OnBootstrapped(bool value) {
    if (!value) return;
    // The old source is cancelled before emplace replaces it; otherwise two sequences could both
    // try to unload the scene.
    if (hiding) hiding->Cancel();
    hiding.emplace();
    Platform::Tasks::Forget(HideLoadingScene(*this, loadingSceneName,
                                             unloadLoadingSceneDelayInSeconds, hiding->Token()));
}

// The coroutine is static and takes its arguments by value because it can outlive the component
// and the caller's strings.
Task<void> BootstrapInitializer::HideLoadingScene(
    Platform::Engine::WeakRef<BootstrapInitializer> self, std::string sceneName, float delay,
    Platform::Tasks::CancellationToken token) {
    co_await Platform::Tasks::Delay(static_cast<double>(delay),
                                    Platform::Tasks::DelayTiming::Scaled, token);
    // The component is looked up only after the delay, since it may have been destroyed meanwhile.
    // The pointer is not used again after the next await.
    BootstrapInitializer* initializer = self.Get();
    if (initializer == nullptr) co_return;
    initializer->SetLoadingObjectsActive(false);
    Engine& engine = initializer->GetEngine();
    const Platform::Engine::Scene scene = engine.GetScene(sceneName);
    if (!scene.IsLoaded())
        throw Platform::InvalidOperationException(
            Format("The loading scene \"{0}\" is not loaded.", sceneName));
    const auto roots = scene.RootNodes();
    if (roots.empty())
        throw Platform::InvalidOperationException(
            Format("The loading scene \"{0}\" has no root object.", sceneName));
    auto* handler = roots.front()->GetComponent<IActiveHandler>();
    if (handler == nullptr)
        throw Platform::InvalidOperationException(
            Format("The loading scene \"{0}\" has no active handler on its first root object.",
                   sceneName));
    co_await handler->SetActiveAsync(false, false);
    // SetActiveAsync is given no token, so a cancellation during it is noticed only here, before
    // the scene is unloaded.
    token.ThrowIfCancellationRequested();
    co_await engine.Unload(sceneName);
}

}  // namespace Qor::Bootstrapping
