#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/engine/ComponentTemplate.h"
#include "platform/engine/Forward.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/IDisposable.h"
#include "platform/tasks/Task.h"

namespace Qor::Factories {

namespace Detail {

// What a component pool does that does not depend on the component type: the parent object,
// copying the template under it and parking returned objects.
class ComponentPoolCore {
public:
    ComponentPoolCore(Platform::Engine::Engine& engine,
                      const Platform::Engine::TemplateObject& templateObject, int defaultSize,
                      std::optional<Platform::Vector3> despawnMovePosition);

    // A copy of the template under the parent, at the template's placement as a world
    // placement; counts it.
    Platform::Engine::Node& MakeCopy();
    // Moves a returned object to the despawn position, or deactivates it when there is none.
    void Park(Platform::Engine::Node& node) const;
    // Destroys the parent object with what is under it.
    void DestroyParent();
    // InvalidOperationException "The component pool has been disposed." after DestroyParent.
    void CheckUsable() const;

    Platform::Engine::Node* PoolParent() const noexcept { return poolParent.Get(); }
    int DefaultSize() const noexcept { return defaultSize; }
    int InstantiatedCount() const noexcept { return instantiatedCount; }
    bool IsDisposed() const noexcept { return disposed; }

    // The copies one pre-warm pass makes for `frames` (lowered to the default size):
    // defaultSize / frames, truncated. ArgumentOutOfRangeException "frames" below 1 while the
    // default size is above 0 (no pass would make anything and the pre-warm would never end).
    int InstancesPerFrame(int frames) const;

private:
    const Platform::Engine::TemplateObject* templateObject;
    Platform::Engine::WeakRef<Platform::Engine::Node> poolParent;
    std::optional<Platform::Vector3> despawnMovePosition;
    int defaultSize;
    int instantiatedCount = 0;
    bool disposed = false;
};

}  // namespace Detail

// A last-in-first-out pool of copies of one template component, kept under a parent object that
// survives scene loads (a root of the persistent scene named after the template plus " Pool").
//
// Create: the most recently returned idle instance, unchanged (the pool neither activates nor
// moves it: the caller does), or, when none waits, a new copy under the parent at the template's
// placement, active when the template is (InstantiatedCount grows by one).
// Return: moves the instance to the despawn position and leaves it active when one is given,
// else deactivates it; then stacks it. Each instance is returned once per hand-out (the pool does
// not check); an instance destroyed while idle is dropped when it comes up.
// InitializePool(frames): tops the idle instances up to the default size, at most
// defaultSize / frames (frames lowered to the default size) each frame: the first pass inside the
// call, the next ones at the following frames' update, and the task completes at the first pass
// that finds the default size waiting (so 20 over 5 frames: 4 a frame for 5 frames, done one
// frame later; 10 over 3: 3, 3, 3, 1). Instances taken meanwhile are made up in later passes.
// With a default size of 0 it completes at once; frames below 1 are an
// ArgumentOutOfRangeException "frames" otherwise. The pass stops quietly once the pool is
// disposed or gone.
// Dispose: destroys the parent object (at the end of the frame) with every instance still
// under it; afterwards Create, Return and InitializePool are an InvalidOperationException "The
// component pool has been disposed.".
//
// Costs: Create from the stack and Return allocate nothing once the stack has grown. Main thread
// only.
template <class TResult>
class ComponentPool final : public Platform::Rx::IDisposable {
public:
    ComponentPool(Platform::Engine::Engine& engine,
                  Platform::Engine::ComponentTemplate<TResult> componentTemplate, int defaultSize,
                  std::optional<Platform::Vector3> despawnMovePosition = std::nullopt)
        : state(std::make_shared<State>(engine, std::move(componentTemplate), defaultSize,
                                        despawnMovePosition)) {}
    ComponentPool(const ComponentPool&) = delete;
    ComponentPool& operator=(const ComponentPool&) = delete;

    Platform::Tasks::Task<void> InitializePool(int frames) {
        state->core.CheckUsable();
        return Prewarm(state, state->core.InstancesPerFrame(frames));
    }

    TResult& Create() {
        state->core.CheckUsable();
        return state->Create();
    }

    void Return(TResult& result) {
        state->core.CheckUsable();
        state->Return(result);
    }

    bool HasPooledInstances() const noexcept { return !state->pool.empty(); }
    int InstantiatedCount() const noexcept { return state->core.InstantiatedCount(); }
    // The parent object of the instances (null once destroyed).
    Platform::Engine::Node* PoolParent() const noexcept { return state->core.PoolParent(); }

    void Dispose() override { state->core.DestroyParent(); }

private:
    struct State {
        State(Platform::Engine::Engine& engine, Platform::Engine::ComponentTemplate<TResult> source,
              int defaultSize, std::optional<Platform::Vector3> despawnMovePosition)
            : componentTemplate(std::move(source)),
              core(engine, componentTemplate, defaultSize, despawnMovePosition) {}

        TResult& Create() {
            while (!pool.empty()) {
                TResult* idle = pool.back().Get();
                pool.pop_back();
                if (idle != nullptr) return *idle;
            }
            return componentTemplate.ComponentOf(core.MakeCopy());
        }
        void Return(TResult& result) {
            core.Park(result.GetNode());
            pool.emplace_back(result);
        }

        Platform::Engine::ComponentTemplate<TResult> componentTemplate;
        Detail::ComponentPoolCore core;
        std::vector<Platform::Engine::WeakRef<TResult>> pool;
    };

    static Platform::Tasks::Task<void> Prewarm(std::weak_ptr<State> weak, int instancesPerFrame);

    std::shared_ptr<State> state;
};

}  // namespace Qor::Factories

#include "common/Factories/ComponentPoolPrewarm.h"
