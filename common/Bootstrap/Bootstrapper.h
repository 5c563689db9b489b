#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Bootstrap/BootstrappingContainer.h"
#include "common/Bootstrap/IBootstrapper.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/CompletionSource.h"

namespace Qor::Bootstrapping {

// The base of every feature bootstrapper: a run binds the feature's objects into the run's
// container through the protected forwarders (Bind, Get, ...), which are for use from
// RunInternal on.
//
// Run(container, token):
//   1. Takes the container and marks itself not completed. The completion carries over when it is
//      still pending (after a Reset or a failed run); after a completed run a new one starts, and
//      a task obtained before belongs to the old run.
//   2. Writes "Bootstrapper <class name> starting" to the information log.
//   3. Progress ← 0. With nested bootstrappers (GetNestedBootstrappers), Progress follows the sum
//      of their Progress values over (their number + 1), every time one of them changes; empty
//      entries count in the number but not in the sum. Without any it stays 0.
//   4. Awaits RunInternal(token); the token is passed on unchanged and not checked here.
//   5. On success: Progress ← 1, IsCompleted, "Bootstrapper {0} completed in {1} seconds" (the
//      class name, the real seconds elapsed) to the information log, CompletedTask completes. On
//      failure the error propagates to the caller and the state stays as it is.
// The bootstrapper's own share is the "+ 1": a parent with seven nested bootstrappers reports 1/8
// per completed child and reaches 1 when its own work ends.
//
// Not re-entrant: a second Run while one is under way replaces the first one's container,
// completion and progress subscription. The owner keeps a bootstrapper alive while it runs; one
// made with std::make_shared that is destroyed during a run ends that run quietly.
class Bootstrapper : public IBootstrapper, public std::enable_shared_from_this<Bootstrapper> {
public:
    Platform::Tasks::Task<void> CompletedTask() const override { return completionSource.Task(); }
    Platform::Rx::IReadOnlyReactiveProperty<float>& Progress() override { return progress; }
    bool IsCompleted() const override { return isCompleted; }
    bool NeverTimeout() const override;
    // Ends the progress subscription, Progress ← 0, not completed, a new completion; then resets
    // each nested bootstrapper in order. An empty entry stops it with a NullReferenceException
    // "Nested bootstrapper null! " followed by the class names of all nested entries joined by
    // ", " (an empty entry has an empty name); the entries before it have been reset.
    void Reset() override;
    Platform::Tasks::Task<void> Run(std::shared_ptr<BootstrappingContainer> runContainer,
                                    Platform::Tasks::CancellationToken token) override;
    std::vector<std::shared_ptr<IBootstrapper>> GetNestedBootstrappers() const override {
        return {};
    }

    // The class name the log lines use ("ShopBootstrapper").
    std::string Name() const;

protected:
    Bootstrapper() = default;

    // Whether this bootstrapper may never time out; by default the stored flag (false unless
    // set).
    virtual bool CanNeverTimeout() const { return canNeverTimeout; }
    void SetCanNeverTimeout(bool value) { canNeverTimeout = value; }

    // The bootstrapper's own work.
    virtual Platform::Tasks::Task<void> RunInternal(Platform::Tasks::CancellationToken token) = 0;

    // Runs a child in this bootstrapper's container.
    Platform::Tasks::Task<void> Run(std::shared_ptr<IBootstrapper> child,
                                    Platform::Tasks::CancellationToken token);
    // Starts the children in order (each runs until its first wait before the next starts);
    // completes when all have, fails as soon as one fails (the others keep running). No
    // children: completed at once.
    Platform::Tasks::Task<void> Run(std::vector<std::shared_ptr<IBootstrapper>> children,
                                    Platform::Tasks::CancellationToken token);

    // --- the current run's container (InvalidOperationException before the first run) ---
    BootstrappingContainer& Container() const;

    template <class T>
    ValueOf<T> Bind(std::type_identity_t<ValueOf<T>> value, const Key& key = {}) {
        return Container().template Bind<T>(std::move(value), key);
    }
    template <class T>
    ValueOf<T> Get(const Key& key = {}) const {
        return Container().template Get<T>(key);
    }
    template <class T>
    std::vector<ValueOf<T>> GetAll() const {
        return Container().template GetAll<T>();
    }
    template <class T>
    std::vector<std::shared_ptr<T>> GetAllOfType() const {
        return Container().template GetAllOfType<T>();
    }
    template <class K, class V>
    Platform::OrderedMap<K, ValueOf<V>> GetAllWithId() const {
        return Container().template GetAllWithId<K, V>();
    }
    template <class T>
    auto GetAsReadOnlyReactiveProperty(const Key& key = {}) const {
        return Container().template GetAsReadOnlyReactiveProperty<T>(key);
    }
    template <class T>
    bool HasValue(const Key& key = {}) const {
        return Container().template HasValue<T>(key);
    }
    template <class A, class V = BoundTypeOf<typename A::ValueType>>
    std::shared_ptr<A> GetReactiveAsset(const Key& key = {}) const {
        return Container().template GetReactiveAsset<A, V>(key);
    }
    template <class A, class V = BoundTypeOf<typename A::ValueType>>
    std::vector<std::shared_ptr<A>> GetAllReactiveAssets() const {
        return Container().template GetAllReactiveAssets<A, V>();
    }

    // Binds create(asset) under TValue and the asset's Id for every holder asset of class TAsset
    // registered under TValue, in registration order.
    template <class TAsset, class TValue>
    void BindAllReactiveAssets(
        const std::function<ValueOf<TValue>(const std::shared_ptr<TAsset>&)>& create) {
        for (const auto& asset : GetAllReactiveAssets<TAsset, TValue>())
            Bind<TValue>(create(asset), Key(asset->Id()));
    }

    // Binds create(asset) under TValue and `id`, where asset is the holder asset of class TAsset
    // registered under (TValue, id), or null when there is none; returns the bound value.
    template <class TAsset, class TValue>
    ValueOf<TValue> BindReactiveAsset(
        const Key& id,
        const std::function<ValueOf<TValue>(const std::shared_ptr<TAsset>&)>& create) {
        auto asset = Container().template TryGetReactiveAsset<TAsset, TValue>(id);
        return Bind<TValue>(create(asset), id);
    }
    template <class TAsset, class TValue>
    ValueOf<TValue> BindReactiveAsset(
        const std::function<ValueOf<TValue>(const std::shared_ptr<TAsset>&)>& create) {
        return BindReactiveAsset<TAsset, TValue>(Key(), create);
    }

private:
    static Platform::Tasks::Task<void> AwaitRun(std::weak_ptr<Bootstrapper> weak,
                                                Bootstrapper* unshared,
                                                Platform::Tasks::Task<void> work, double startTime);

    std::shared_ptr<BootstrappingContainer> container;
    bool canNeverTimeout = false;
    bool isCompleted = false;
    Platform::Tasks::CompletionSource<> completionSource;
    Platform::Rx::Disposable progressSubscription;
    Platform::Rx::ReactiveProperty<float> progress{0.0f};
};

}  // namespace Qor::Bootstrapping
