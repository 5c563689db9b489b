/*
 * Carries a bootstrapper through a run. The public Run stores the container, resets the state,
 * starts the derived class's RunInternal and hands its task to AwaitRun, which publishes success.
 * The protected Run overloads pass that stored container on to children, so they rely on the
 * public Run having come first. Progress travels the other way: a parent subscribes to its nested
 * bootstrappers before its own work starts.
 */
#include "common/Bootstrap/Bootstrapper.h"

#include <exception>
#include <utility>

#include "common/Bootstrap/RealTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/TypeName.h"
#include "platform/rx/Operators.h"
#include "platform/tasks/WhenAll.h"

namespace Qor::Bootstrapping {

using Platform::Tasks::Task;

std::string Bootstrapper::Name() const { return ShortTypeName(Platform::TypeNameOf(*this)); }

bool Bootstrapper::NeverTimeout() const {
    if (CanNeverTimeout()) return true;
    // One nested bootstrapper that never times out is enough, and a child built on this class asks
    // its own children in turn. Empty entries are passed over here, while Reset treats them as an
    // error.
    for (const auto& nested : GetNestedBootstrappers())
        if (nested && nested->NeverTimeout()) return true;
    return false;
}

void Bootstrapper::Reset() {
    progressSubscription.Dispose();
    progress.Set(0.0f);
    isCompleted = false;
    completionSource = Platform::Tasks::CompletionSource<>();
    const auto nested = GetNestedBootstrappers();
    for (const auto& child : nested) {
        if (!child) {
            std::string names;
            for (std::size_t i = 0; i < nested.size(); ++i) {
                if (i > 0) names += ", ";
                if (nested[i]) names += ShortTypeName(Platform::TypeNameOf(*nested[i]));
            }
            throw Platform::NullReferenceException("Nested bootstrapper null! " + names);
        }
        child->Reset();
    }
}

Task<void> Bootstrapper::Run(std::shared_ptr<BootstrappingContainer> runContainer,
                             Platform::Tasks::CancellationToken token) {
    container = std::move(runContainer);
    isCompleted = false;
    // A completion still pending (after a Reset, or a failed run) carries over to this run, so a
    // task obtained since then completes with it.
    if (completionSource.Task().IsCompleted())
        completionSource = Platform::Tasks::CompletionSource<>();
    const double startTime = RealTimeSinceStartup();
    Platform::Log::Information("Bootstrapper " + Name() + " starting");
    progress.Set(0.0f);
    progressSubscription.Dispose();
    const auto nested = GetNestedBootstrappers();
    if (!nested.empty()) {
        // Two children at 1 and 0.5 give 1.5 / 3 = 0.5. An empty entry still raises the divisor,
        // so its share is missing until AwaitRun sets 1.
        const float count = static_cast<float>(nested.size() + 1);
        std::vector<Platform::Rx::Observable<float>> sources;
        for (const auto& child : nested)
            if (child) sources.emplace_back(child->Progress());
        progressSubscription = Platform::Rx::CombineLatest(std::move(sources))
                                   .Subscribe(Platform::Rx::Observer<std::vector<float>>(
                                       [this, count](const std::vector<float>& values) {
                                           float sum = 0.0f;
                                           for (float value : values) sum += value;
                                           progress.Set(sum / count);
                                       }));
    }
    Task<void> work;
    try {
        // RunInternal may throw before it returns a task; the catch turns that into a failed task,
        // so callers meet both kinds of failure at their await.
        work = RunInternal(std::move(token));
    } catch (...) {
        return Platform::Tasks::FromException(std::current_exception());
    }
    // An expired weak pointer means no shared_ptr owns this object. AwaitRun then gets the bare
    // pointer, and the caller must keep the object alive until the task ends.
    const bool shared = !weak_from_this().expired();
    return AwaitRun(weak_from_this(), shared ? nullptr : this, std::move(work), startTime);
}

Task<void> Bootstrapper::AwaitRun(std::weak_ptr<Bootstrapper> weak, Bootstrapper* unshared,
                                  Task<void> work, double startTime) {
    // A failure leaves the coroutine here, so progress, isCompleted and completionSource stay
    // untouched and whoever awaits CompletedTask goes on waiting.
    co_await std::move(work);
    // Weakly: a run must not keep its bootstrapper alive (the work may be owned by it).
    const std::shared_ptr<Bootstrapper> owner = weak.lock();
    Bootstrapper* self = unshared != nullptr ? unshared : owner.get();
    if (self == nullptr) co_return;
    self->progress.Set(1.0f);
    self->isCompleted = true;
    const float seconds = static_cast<float>(RealTimeSinceStartup() - startTime);
    Platform::Log::Information(
        Platform::Format("Bootstrapper {0} completed in {1} seconds", self->Name(), seconds));
    // Comes last so that code resumed by CompletedTask finds isCompleted already set.
    self->completionSource.TrySetResult();
}

Task<void> Bootstrapper::Run(std::shared_ptr<IBootstrapper> child,
                             Platform::Tasks::CancellationToken token) {
    // Returned as a failed task, not thrown, so an empty entry in a list of children does not stop
    // the later ones from starting.
    if (!child)
        return Platform::Tasks::FromException(
            std::make_exception_ptr(Platform::ArgumentNullException("bootstrapper")));
    return child->Run(container, std::move(token));
}

Task<void> Bootstrapper::Run(std::vector<std::shared_ptr<IBootstrapper>> children,
                             Platform::Tasks::CancellationToken token) {
    std::vector<Task<void>> runs;
    runs.reserve(children.size());
    for (const auto& child : children) runs.push_back(Run(child, token));
    return Platform::Tasks::WhenAll(std::move(runs));
}

BootstrappingContainer& Bootstrapper::Container() const {
    if (!container)
        throw Platform::InvalidOperationException(
            "The bootstrapper has no container: it has not run yet.");
    return *container;
}

}  // namespace Qor::Bootstrapping
