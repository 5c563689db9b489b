/*
 * Drives an engine's tweens, cameras, audio and drawing from phase hooks and keeps the registers
 * of enabled renderers and cameras. Both registers hold raw pointers, so a component has to leave
 * them before it goes away. A non-null tween runner doubles as the sign that the services are
 * alive: TryOf and CheckAlive test it, and OnDestroy resets it. Draw order is a cached list that
 * adding or removing a renderer invalidates and SortedRenderers rebuilds when next asked.
 */
#include "platform/world/WorldServices.h"

#include <algorithm>
#include <exception>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/tasks/FramePhase.h"
#include "platform/world/WorldCamera.h"
#include "platform/world/WorldRenderer.h"

namespace Qor::Platform::World {

namespace {
constexpr std::size_t NoIndex = static_cast<std::size_t>(-1);
}

WorldServices::WorldServices(Engine::Engine& engine, WorldServicesOptions options)
    : options(std::move(options)), screenSize(this->options.screenSize) {
    // Checked here, so a bad size fails Install rather than the first camera.
    Camera::OrthographicCamera check;
    check.SetScreenSize(screenSize);
    tweens = std::make_unique<Tweens::TweenRunner>();
    audio = std::make_unique<Audio::AudioSystem>(this->options.audioBackend);
    physics = std::make_unique<Physics2D::Physics2DSystem>(engine, this->options.physicsCellSize,
                                                           Tasks::FramePhase::EarlyUpdate);
    // Each hook captures this, so OnDestroy clears the hooks before it resets the systems they
    // step.
    hooks.push_back(
        engine.AddPhaseHook(Tasks::FramePhase::Update, [this](const Rx::FrameTick& tick) {
            if (tweens) tweens->Step(tick.deltaTime, tick.unscaledDeltaTime);
        }));
    hooks.push_back(
        engine.AddPhaseHook(Tasks::FramePhase::LateUpdate,
                            [this](const Rx::FrameTick& tick) { StepCameras(tick.deltaTime); }));
    hooks.push_back(
        engine.AddPhaseHook(Tasks::FramePhase::PostLateUpdate, [this](const Rx::FrameTick& tick) {
            if (audio) audio->Step(tick.unscaledDeltaTime);
        }));
    // The draw list is asked for again every frame, so the callback may return a different list
    // each time or null to skip the frame.
    hooks.push_back(engine.AddPhaseHook(
        Tasks::FramePhase::LastPostLateUpdate,
        [this](const Rx::FrameTick&) {
            if (!frameDrawList) return;
            if (Render::DrawList* list = frameDrawList()) RenderCameras(*list);
        },
        DrawHookOrder));
}

WorldServices::~WorldServices() = default;

WorldServices& WorldServices::Install(Engine::Engine& engine, WorldServicesOptions options) {
    if (TryOf(engine) != nullptr)
        throw InvalidOperationException("World services are already installed on this engine.");
    // The node exists before the services are constructed. If the constructor throws, for example
    // over a bad screen size, the node is destroyed again so that no empty one stays in the
    // persistent scene.
    Engine::Node& node = engine.PersistentScene().CreateRoot(NodeName);
    try {
        return node.AddComponent<WorldServices>(engine, std::move(options));
    } catch (...) {
        node.Destroy();
        throw;
    }
}

WorldServices& WorldServices::Of(Engine::Engine& engine) {
    WorldServices* found = TryOf(engine);
    if (found == nullptr)
        throw InvalidOperationException("World services are not installed on this engine.");
    return *found;
}

// The name alone does not settle it: nodes or services being destroyed, and services whose tween
// runner is already reset, are passed over. Install can therefore succeed again after earlier
// services were destroyed.
WorldServices* WorldServices::TryOf(Engine::Engine& engine) {
    for (Engine::Node* root : engine.PersistentScene().RootNodes()) {
        if (root->Name() != NodeName || root->IsDestroying()) continue;
        WorldServices* found = root->GetComponent<WorldServices>();
        if (found != nullptr && found->tweens != nullptr && !found->IsDestroying()) return found;
    }
    return nullptr;
}

void WorldServices::CheckAlive() const {
    if (tweens == nullptr)
        throw InvalidOperationException("The world services have been destroyed.");
}

Tweens::TweenRunner& WorldServices::Tweens() {
    CheckAlive();
    return *tweens;
}

Physics2D::PhysicsWorld2D& WorldServices::Physics() {
    CheckAlive();
    return physics->World();
}

Physics2D::Physics2DSystem& WorldServices::PhysicsSystem() {
    CheckAlive();
    return *physics;
}

Audio::AudioSystem& WorldServices::Audio() {
    CheckAlive();
    return *audio;
}

void WorldServices::SetScreenSize(Camera::ScreenSize value) {
    Camera::OrthographicCamera check;
    check.SetScreenSize(value);  // refuses a bad size before anything changes
    screenSize = value;
    for (WorldCamera* camera : cameras) camera->Orthographic().SetScreenSize(value);
}

WorldCamera* WorldServices::MainCamera() const noexcept {
    WorldCamera* best = nullptr;
    // The strict comparison leaves a tie with the camera enabled first: depths 2, 1, 1 give the
    // second camera.
    for (WorldCamera* camera : cameras)
        if (best == nullptr || camera->Depth() < best->Depth()) best = camera;
    return best;
}

void WorldServices::RenderCameras(Render::DrawList& list) {
    // Sorts a copy, because the register itself has to stay in enable order for MainCamera's ties
    // and for StepCameras.
    cameraScratch = cameras;
    std::stable_sort(
        cameraScratch.begin(), cameraScratch.end(),
        [](const WorldCamera* a, const WorldCamera* b) { return a->Depth() < b->Depth(); });
    for (WorldCamera* camera : cameraScratch) camera->Render(list);
}

const std::vector<WorldRenderer*>& WorldServices::SortedRenderers() {
    if (!sortedValid) {
        // Sorts a copy, because each renderer's registryIndex points into the register and sorting
        // in place would break it. The sequence is unique, so no two entries tie and a plain sort
        // gives a fixed order.
        std::vector<RendererEntry> entries = renderers;
        std::sort(entries.begin(), entries.end(),
                  [](const RendererEntry& x, const RendererEntry& y) {
                      if (x.renderer->SortingLayer() != y.renderer->SortingLayer())
                          return x.renderer->SortingLayer() < y.renderer->SortingLayer();
                      if (x.renderer->SortingOrder() != y.renderer->SortingOrder())
                          return x.renderer->SortingOrder() < y.renderer->SortingOrder();
                      return x.sequence < y.sequence;
                  });
        sorted.clear();
        for (const RendererEntry& entry : entries) sorted.push_back(entry.renderer);
        sortedValid = true;
    }
    return sorted;
}

void WorldServices::OnDestroy() {
    hooks.clear();
    tweens.reset();
    audio.reset();
    physics.reset();
    // Clearing the index makes a later RemoveRenderer from a renderer that is still enabled return
    // at once.
    for (const RendererEntry& entry : renderers) entry.renderer->registryIndex = NoIndex;
    renderers.clear();
    sorted.clear();
    cameras.clear();
    frameDrawList = nullptr;
}

void WorldServices::StepCameras(float deltaTime) {
    cameraScratch = cameras;  // a camera's event may enable or disable cameras
    for (WorldCamera* camera : cameraScratch) {
        // A camera that an earlier camera's event disabled is skipped. Only the pointer is
        // compared, so the camera is not touched before it is known to be registered.
        if (std::find(cameras.begin(), cameras.end(), camera) == cameras.end()) continue;
        try {
            camera->Step(deltaTime);
        } catch (...) {
            // A camera that throws is logged by its node's name, and the remaining cameras still
            // step.
            Log::Exception(std::current_exception(), camera->GetNode().Name());
        }
    }
}

void WorldServices::AddRenderer(WorldRenderer& renderer) {
    CheckAlive();
    if (renderer.registryIndex != NoIndex) return;
    renderer.registryIndex = renderers.size();
    // The number grows with every registration and is never reused, so a renderer enabled again
    // sorts after its equals.
    renderer.sequence = nextRendererSequence++;
    renderers.push_back({&renderer, renderer.sequence});
    sortedValid = false;
}

void WorldServices::RemoveRenderer(WorldRenderer& renderer) noexcept {
    const std::size_t index = renderer.registryIndex;
    if (index == NoIndex || index >= renderers.size() || renderers[index].renderer != &renderer)
        return;
    // Removes in constant time by moving the last entry into the gap: taking B from A, B, C, D
    // leaves A, D, C, with D's index now 1. When the renderer is itself the last entry, the index
    // written here is its own, so NoIndex must be assigned afterwards.
    renderers[index] = renderers.back();
    renderers[index].renderer->registryIndex = index;
    renderers.pop_back();
    renderer.registryIndex = NoIndex;
    sortedValid = false;
}

void WorldServices::AddCamera(WorldCamera& camera) {
    CheckAlive();
    if (std::find(cameras.begin(), cameras.end(), &camera) == cameras.end())
        cameras.push_back(&camera);
}

void WorldServices::RemoveCamera(WorldCamera& camera) noexcept {
    // Keeps the enable order of the other cameras and does nothing for a camera that is not
    // registered.
    cameras.erase(std::remove(cameras.begin(), cameras.end(), &camera), cameras.end());
}

}  // namespace Qor::Platform::World
