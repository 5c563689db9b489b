/*
 * Measures what an idle scene manager adds to an engine frame. Scene builders are registered with
 * the engine under the same names the manager's scenes carry, then the manager is initialized and
 * untimed frames let the loading finish. Only after the loaded state has been checked does the
 * timed stepping begin.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ActionQueue/SequentialActionQueue.h"
#include "common/SceneManagement/EngineSceneLoadingController.h"
#include "common/SceneManagement/QorSceneManager.h"
#include "common/SceneManagement/Scene.h"
#include "common/SceneManagement/SceneRoot.h"
#include "platform/engine/Engine.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/ManualRealTimeClock.h"

namespace {

using namespace Qor;

// One frame of an engine whose scene manager is idle with ten scenes loaded (each a root node
// with a SceneRoot and a child node).
void IdleFrameWithTenLoadedScenes(benchmark::State& state) {
    Platform::Engine::Engine engine(std::make_shared<Platform::Tasks::ManualRealTimeClock>());
    std::vector<std::shared_ptr<SceneManagement::IScene>> scenes;
    for (int i = 0; i < 10; ++i) {
        const std::string name = "Scene" + std::to_string(i);
        // The name is captured by value because the builder runs after this loop iteration's
        // string is gone.
        engine.RegisterScene(name, [name](Platform::Engine::Scene scene) {
            Platform::Engine::Node& root = scene.CreateRoot(name);
            root.AddComponent<SceneManagement::SceneRoot>();
            root.CreateChild("Content");
        });
        scenes.push_back(std::make_shared<SceneManagement::Scene>(
            name, std::make_shared<Platform::Rx::ReactiveProperty<bool>>(true)));
    }
    auto manager = std::make_shared<SceneManagement::QorSceneManager>(
        scenes, std::make_shared<SceneManagement::EngineSceneLoadingController>(engine),
        std::make_shared<ActionQueues::SequentialActionQueue>());
    manager->Initialize();
    engine.RunFrames(10);
    // The expected count is one more than the ten scenes registered here. Reporting an error
    // before the timed loop also keeps that loop from running, so a half-loaded engine yields no
    // figure.
    if (engine.LoadedScenes().size() != 11 || manager->IsAnySceneLoadingOrUnloading()->Value())
        state.SkipWithError("the scenes did not load");
    for (auto _ : state) engine.Step(1.0f / 60.0f);
}
BENCHMARK(IdleFrameWithTenLoadedScenes);

}  // namespace
