#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

#include "common/ProcessingPipelines/IProcessingPipeline.h"
#include "common/ProcessingPipelines/ProcessorQueue.h"
#include "platform/core/Exceptions.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/services/IRandom.h"

namespace Qor::ProcessingPipelines {

// An ordered set of processors over values of T (see IProcessingPipeline for the rules of adding
// and removing). A pipeline without processors returns its input unchanged.
//
// Queued changes: adds and removals never touch the running set; each Process first takes in
// the removals, then the adds, in ascending key, then calls the processors in ascending key. So
// processors may add and dispose processors of any pipeline while a run is in progress, and a
// processor added and disposed before any run never runs. A processor that throws makes Process
// throw the same error: the queued changes were taken in, the processors after it do not run,
// and the value is as the processors before it left it.
//
// Keys: a processor added at a free priority gets that priority as its key (converted to the
// nearest float; 2147483647 becomes 2147483648); one added where the key is taken walks upwards
// in single precision by random steps drawn from `random` (see ProcessorQueue).
//
// Ownership: the pipeline owns its processors' update subscriptions and ends them when it is
// destroyed; a processor's handle belongs to whoever added it. Single-threaded.
template <class T>
class ProcessingPipeline final : public IProcessingPipeline<T> {
public:
    using typename IProcessingPipeline<T>::ProcessDelegate;
    using typename IProcessingPipeline<T>::ProcessFunction;

    // `random` draws the steps of the key walk; without one the pipeline uses its own seeded
    // generator.
    explicit ProcessingPipeline(std::shared_ptr<Platform::Services::IRandom> random = nullptr)
        : state(std::make_shared<State>(std::move(random))) {}

    ProcessingPipeline(const ProcessingPipeline&) = delete;
    ProcessingPipeline& operator=(const ProcessingPipeline&) = delete;

    Platform::Rx::Disposable AddProcessor(
        ProcessDelegate processor, Platform::Rx::Observable<Platform::Rx::Unit> updateObservable,
        std::int32_t priority) override {
        if (!processor) throw Platform::ArgumentNullException("processor");
        State& s = *state;
        const float key = s.queue.ChooseKey(priority);
        s.queue.QueueAdd(key, std::move(processor));
        const std::uint64_t id = s.nextId++;
        // Made before anything can throw: should the update stream's first signal or an
        // observer of OnUpdated fail, the handle's destruction takes the processor out again.
        Platform::Rx::Disposable handle =
            Platform::Rx::Disposable::Create([weak = std::weak_ptr<State>(state), key, id] {
                if (const auto alive = weak.lock()) alive->DisposeProcessor(key, id);
            });
        Platform::Rx::Disposable subscription = updateObservable.Subscribe(
            Platform::Rx::Observer<Platform::Rx::Unit>([weak = std::weak_ptr<State>(state)] {
                if (const auto alive = weak.lock()) alive->onUpdated.OnNext(Platform::Rx::Unit{});
            }));
        s.updateCallbacks.emplace(id, std::move(subscription));
        s.onUpdated.OnNext(Platform::Rx::Unit{});
        return handle;
    }

    Platform::Rx::Disposable AddFunctionProcessor(
        ProcessFunction processor, Platform::Rx::Observable<Platform::Rx::Unit> updateObservable,
        std::int32_t priority) override {
        if (!processor) throw Platform::ArgumentNullException("processor");
        return AddProcessor(
            [function = std::move(processor)](T& value) { value = function(std::move(value)); },
            std::move(updateObservable), priority);
    }

    void Process(T& input) override { state->queue.Run(input); }

    Platform::Rx::Observable<Platform::Rx::Unit> OnUpdated() override {
        return Platform::Rx::Observable<Platform::Rx::Unit>(state->onUpdated);
    }

private:
    struct State {
        explicit State(std::shared_ptr<Platform::Services::IRandom> random)
            : queue(std::move(random)) {}

        // Ends the processor's update subscription, queues its removal and signals the change.
        void DisposeProcessor(float key, std::uint64_t id) {
            if (auto at = updateCallbacks.find(id); at != updateCallbacks.end()) {
                Platform::Rx::Disposable subscription = std::move(at->second);
                updateCallbacks.erase(at);
                subscription.Dispose();
            }
            queue.QueueRemove(key);
            onUpdated.OnNext(Platform::Rx::Unit{});
        }

        Platform::Rx::Subject<Platform::Rx::Unit> onUpdated;
        Detail::ProcessorQueue<T> queue;
        std::uint64_t nextId = 1;
        // Per registered processor, its subscription to its update stream. Last member: the
        // subscriptions end first when the pipeline goes.
        std::unordered_map<std::uint64_t, Platform::Rx::Disposable> updateCallbacks;
    };

    std::shared_ptr<State> state;
};

}  // namespace Qor::ProcessingPipelines
