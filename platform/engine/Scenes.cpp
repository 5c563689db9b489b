// Scene registration, loading and unloading, and root nodes.
#include <algorithm>
#include <exception>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/engine/Detail/SceneOperation.h"
#include "platform/engine/Detail/SceneRecord.h"
#include "platform/engine/Engine.h"

namespace Qor::Platform::Engine {

using Detail::SceneOperation;
using Detail::SceneOperationKind;
using Detail::SceneState;

void Engine::CheckRunning() const {
    if (shuttingDown) throw InvalidOperationException("The engine is shutting down.");
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    if (name.empty()) throw ArgumentException("The scene name must not be empty.", "name");
    if (name == PersistentSceneName)
        throw ArgumentException(
            Format("The scene name \"{0}\" is reserved for the persistent scene.", name), "name");
    if (!builder) throw ArgumentNullException("builder");
    if (builders.contains(name))
        throw ArgumentException(Format("A scene named \"{0}\" is already registered.", name),
                                "name");
    // Moved only here, because the checks above still read the name for their messages.
    builders.emplace(std::move(name), std::move(builder));
}

bool Engine::IsSceneRegistered(std::string_view name) const { return builders.contains(name); }

Engine::SceneRecordPtr Engine::FindScene(std::string_view name) const {
    // A scene that is only queued or being built is found too, which lets CheckCanLoad refuse a
    // second load of the same name.
    for (const SceneRecordPtr& scene : scenes)
        if (scene->name == name && scene->state != SceneState::Unloaded) return scene;
    if (name == persistent->name) return persistent;
    return nullptr;
}

void Engine::CheckCanLoad(const std::string& name) const {
    const SceneRecordPtr existing = FindScene(name);
    if (!existing) return;
    if (existing->state == SceneState::Loading || existing->state == SceneState::Building)
        throw InvalidOperationException(Format("Scene \"{0}\" is already loading.", name));
    // A scene with a pending unload is still Loaded and ends up here, so its name is free again
    // only once the unload has been carried out.
    throw InvalidOperationException(Format("Scene \"{0}\" is already loaded.", name));
}

Tasks::Task<void> Engine::LoadAdditive(std::string name) {
    return RequestLoad(static_cast<int>(SceneOperationKind::LoadAdditive), std::move(name));
}

Tasks::Task<void> Engine::LoadSingle(std::string name) {
    return RequestLoad(static_cast<int>(SceneOperationKind::LoadSingle), std::move(name));
}

// The checks throw at the call itself, not through the returned task. The record joins the list at
// once as Loading, which reserves the name and its place in the scene order before the builder
// runs.
Tasks::Task<void> Engine::RequestLoad(int kind, std::string name) {
    CheckRunning();
    if (!builders.contains(name))
        throw ArgumentException(Format("Scene \"{0}\" is not registered.", name), "name");
    CheckCanLoad(name);
    auto scene =
        std::make_shared<Detail::SceneRecord>(*this, std::move(name), SceneState::Loading, false);
    scenes.push_back(scene);
    return Request(kind, std::move(scene));
}

Tasks::Task<void> Engine::Unload(std::string name) {
    CheckRunning();
    if (name == persistent->name)
        throw InvalidOperationException("The persistent scene cannot be unloaded.");
    SceneRecordPtr scene = FindScene(name);
    if (!scene) throw InvalidOperationException(Format("Scene \"{0}\" is not loaded.", name));
    if (scene->state != SceneState::Loaded)
        throw InvalidOperationException(Format("Scene \"{0}\" is still loading.", name));
    if (scene->unloadPending)
        throw InvalidOperationException(Format("Scene \"{0}\" is already unloading.", name));
    // The state stays Loaded until the operation is carried out, so the scene remains usable; this
    // flag is what stops a second unload request.
    scene->unloadPending = true;
    return Request(static_cast<int>(SceneOperationKind::Unload), std::move(scene));
}

Scene Engine::CreateScene(std::string name) {
    CheckRunning();
    if (name.empty()) throw ArgumentException("The scene name must not be empty.", "name");
    if (name == PersistentSceneName)
        throw ArgumentException(
            Format("The scene name \"{0}\" is reserved for the persistent scene.", name), "name");
    CheckCanLoad(name);
    // No builder and no queued operation are involved: the scene is Loaded on return and can take
    // roots immediately.
    auto scene =
        std::make_shared<Detail::SceneRecord>(*this, std::move(name), SceneState::Loaded, false);
    scenes.push_back(scene);
    if (!activeScene) activeScene = scene;
    return Scene(std::move(scene));
}

Tasks::Task<void> Engine::Request(int kind, SceneRecordPtr scene) {
    // The due frame is fixed at the request. At frame 10 with sceneLoadFrames 2 the operation is
    // due at frame 12, even if SetSceneLoadFrames is called in between.
    auto operation =
        std::make_unique<SceneOperation>(SceneOperation{static_cast<SceneOperationKind>(kind),
                                                        std::move(scene),
                                                        loop.FrameCount() + sceneLoadFrames,
                                                        {}});
    // Taken before the operation moves into the queue, since the local pointer is null afterwards.
    Tasks::Task<void> done = operation->done.Task();
    operations.push_back(std::move(operation));
    return FinishAtUpdate(std::move(done), &loop);
}

// The public task of a scene operation: its outcome is handed on at the Update point of the
// frame that carried it out (a continuation then runs while Update is being processed).
Tasks::Task<void> Engine::FinishAtUpdate(Tasks::Task<void> work, Tasks::FrameLoop* loop) {
    co_await work.Completion();
    // A canceled operation skips the wait for Update. Success and failure both wait, and Get then
    // hands on the result or the error.
    if (!work.IsCanceled()) co_await loop->WaitForPhase(Tasks::FramePhase::Update);
    work.Get();
}

void Engine::RunSceneOperations() {
    const std::int64_t now = loop.FrameCount();
    for (;;) {
        // Re-scanned after each operation: one may add or drop others.
        const auto due = std::find_if(
            operations.begin(), operations.end(),
            [now](const std::unique_ptr<SceneOperation>& op) { return op->dueFrame <= now; });
        if (due == operations.end()) return;
        // Taken out of the queue before it runs: a builder or callback may add operations, and a
        // single load empties the whole queue, so a reference into the vector would not survive.
        std::unique_ptr<SceneOperation> operation = std::move(*due);
        operations.erase(due);
        if (operation->kind == SceneOperationKind::Unload) {
            // If the scene is no longer loaded there is nothing left to tear down, and the task
            // still completes.
            if (operation->scene->state == SceneState::Loaded) UnloadNow(operation->scene);
            operation->done.TrySetResult();
        } else {
            BuildScene(*operation);
        }
    }
}

void Engine::BuildScene(SceneOperation& operation) {
    const SceneRecordPtr scene = operation.scene;
    if (operation.kind == SceneOperationKind::LoadSingle) {
        // Every other scene goes: pending loads end canceled, pending unloads complete now.
        std::vector<std::unique_ptr<SceneOperation>> others = std::move(operations);
        // Emptied before any callback runs, so that requests made during the unloads below go into
        // a fresh queue. For example, with A and C loaded and the queue holding a load of B and an
        // unload of C, B is dropped and canceled, A and C are unloaded, and then the task for C
        // completes.
        operations.clear();
        std::vector<std::unique_ptr<SceneOperation>> unloads;
        for (auto& other : others) {
            if (other->kind == SceneOperationKind::Unload) {
                unloads.push_back(std::move(other));
            } else {
                DropScene(other->scene);
                other->done.TrySetCanceled();
            }
        }
        // A copy, because UnloadNow removes the scene from the list being walked.
        const std::vector<SceneRecordPtr> loaded = scenes;
        for (const SceneRecordPtr& other : loaded)
            if (other != scene && other->state == SceneState::Loaded) UnloadNow(other);
        for (auto& unload : unloads) unload->done.TrySetResult();
    }

    // The result is not compared with end(): RequestLoad accepts only names that have a builder.
    const auto builder = builders.find(scene->name);
    SceneBuilder build = builder->second;  // a copy: the builder may register scenes
    // Must come before the builder runs, because CreateRoot refuses a scene that is still Loading.
    scene->state = SceneState::Building;
    BeginBuild();
    try {
        build(Scene(scene));
    } catch (...) {
        // The error goes to the task of this load instead of leaving RunSceneOperations, so other
        // due operations still run. The roots made so far are handed to AbortBuild before the
        // scene is dropped. After a failed single load the scenes unloaded above stay unloaded.
        const std::exception_ptr error = std::current_exception();
        std::vector<Node*> tops;
        for (auto& root : scene->roots) tops.push_back(root.get());
        AbortBuild(tops);
        DropScene(scene);
        operation.done.TrySetException(error);
        return;
    }
    // State and active scene are set before EndBuild starts the components, so an OnCreate that
    // calls CreateNode finds this scene loaded and, after a single load, active. The task
    // completes last, once that start is over.
    scene->state = SceneState::Loaded;
    if (operation.kind == SceneOperationKind::LoadSingle || !activeScene) activeScene = scene;
    std::vector<Node*> tops;
    for (auto& root : scene->roots) tops.push_back(root.get());
    EndBuild(tops);
    operation.done.TrySetResult();
}

void Engine::UnloadNow(const SceneRecordPtr& scene) {
    // Roots made by a callback during the teardown go too.
    for (;;) {
        // Collected anew on each pass, since callbacks can add roots while the scene still counts
        // as Loaded. The loop ends when each root left has tearingDown set, so it relies on
        // TearDown setting it.
        std::vector<Node*> tops;
        for (auto& root : scene->roots)
            if (!root->tearingDown) tops.push_back(root.get());
        if (tops.empty()) break;
        TearDown(tops);
    }
    std::vector<std::unique_ptr<Node>> roots = std::move(scene->roots);
    scene->roots.clear();
    for (auto& root : roots) {
        root->scene = nullptr;
        Sweep(*root);
        // Ownership passes to deadNodes instead of ending here, so the nodes are not freed while
        // callers up the stack may still hold pointers to them.
        deadNodes.push_back(std::move(root));
    }
    DropScene(scene);
}

// The scene becomes invalid and leaves the list; the active scene moves to the first left.
void Engine::DropScene(const SceneRecordPtr& scene) {
    // The argument must be a handle of the caller's own, not the element in scenes or activeScene
    // itself, because the erase and the reset below would change it through the reference.
    scene->state = SceneState::Unloaded;
    scene->unloadPending = false;
    std::erase(scenes, scene);
    if (activeScene == scene) {
        activeScene.reset();
        // Scenes still loading are passed over: with A Loading, then B and C Loaded, B becomes
        // active. If none is loaded the active scene stays empty, and CreateNode without a scene
        // throws.
        for (const SceneRecordPtr& other : scenes) {
            if (other->state == SceneState::Loaded) {
                activeScene = other;
                break;
            }
        }
    }
}

Scene Engine::GetScene(std::string_view name) const {
    // This can be a scene that is still loading, so a valid handle from here may not be loaded
    // yet.
    SceneRecordPtr scene = FindScene(name);
    return scene ? Scene(std::move(scene)) : Scene();
}

std::vector<Scene> Engine::LoadedScenes() const {
    std::vector<Scene> loaded;
    // The order is that in which loads were requested or scenes created, not that in which
    // builders finished; the persistent scene comes last.
    for (const SceneRecordPtr& scene : scenes)
        if (scene->state == SceneState::Loaded) loaded.push_back(Scene(scene));
    loaded.push_back(Scene(persistent));
    return loaded;
}

Scene Engine::PersistentScene() const { return Scene(persistent); }

Scene Engine::ActiveScene() const { return activeScene ? Scene(activeScene) : Scene(); }

void Engine::SetActiveScene(const Scene& scene) {
    const SceneRecordPtr& record = scene.record;
    // The null test comes first because the others read the record. A scene whose builder is still
    // running is refused as well.
    if (!record || record->engine != this || record->state != SceneState::Loaded ||
        record->persistent)
        throw ArgumentException(
            "The active scene must be a loaded scene of this engine, other "
            "than the persistent one.",
            "scene");
    activeScene = record;
}

void Engine::SetSceneLoadFrames(int frames) {
    // With 0, an operation requested by a builder would be due in the current frame and join the
    // pass already running in RunSceneOperations; from 1 up it waits for a later frame.
    if (frames < 1) throw ArgumentOutOfRangeException("frames");
    sceneLoadFrames = frames;
}

// ---- nodes -----------------------------------------------------------------------------------

Node& Engine::CreateRoot(Detail::SceneRecord& scene, std::string name) {
    auto node = std::make_unique<Node>(Node::ConstructionKey(), *this, std::move(name));
    // The record owns the root, and the root points back without owning. The scene state is not
    // checked here, so callers must make sure that it accepts roots.
    node->scene = &scene;
    Node& created = *node;
    scene.roots.push_back(std::move(node));
    return created;
}

Node& Engine::CreateNode(std::string name) {
    if (!activeScene)
        throw InvalidOperationException(
            Format("There is no active scene to create node \"{0}\" in.", name));
    return CreateRoot(*activeScene, std::move(name));
}

Node& Engine::CreateNode(std::string name, const Scene& scene) {
    // Goes through the handle, whose CreateRoot checks the scene state first.
    return scene.CreateRoot(std::move(name));
}

}  // namespace Qor::Platform::Engine
