#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/camera/ScreenSize.h"
#include "platform/engine/Component.h"
#include "platform/engine/Forward.h"
#include "platform/physics2d/Physics2DSystem.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/render/DrawList.h"
#include "platform/rx/Disposable.h"
#include "platform/tweens/TweenRunner.h"
#include "platform/world/WorldCamera.h"
#include "platform/world/WorldServicesOptions.h"

namespace Qor::Platform::World {

class WorldRenderer;
class WorldCamera;

// The world systems of one engine, stepped by its frame loop: the tween runner, the 2D physics
// system (its world and the collider components made with it, see Physics2DSystem), the audio
// model, and the registers of world renderers and world cameras that those components join
// while they are enabled.
//
// Installing: Install(engine) puts the services on a root node named NodeName in the engine's
// persistent scene, so they live as long as the engine (or until that node is destroyed); Of and
// TryOf find them again from anywhere that has the engine. There is at most one per engine.
//
// Once a frame, through the engine's phase hooks (after the phase's components, see
// Engine::Step), in frame order:
//   EarlyUpdate     the physics system moves every enabled CircleCollider2D to its node's world
//                   place, so the queries of this frame see where things were drawn last frame;
//   Update          the tween runner steps by the frame's scaled and unscaled deltas (after the
//                   components' OnUpdate, so tweens started there play from this frame);
//   LateUpdate      every enabled world camera steps its follow rig (after the components'
//                   OnLateUpdate, so it follows where its target ended up), and the rig raises
//                   its camera-updated event, once per camera per frame, in camera enable order;
//   PostLateUpdate  the audio model steps by the frame's unscaled delta (real time: sounds play
//                   on while the game is paused or slowed);
//   LastPostLateUpdate (order DrawHookOrder)  when a frame draw list is set (DrawEachFrameInto),
//                   every enabled camera draws the world into it (RenderCameras): after every
//                   step that moves things, and before the UI kit records its canvases (at a
//                   higher order, on a higher layer).
// Without a frame draw list, whoever builds the frame calls RenderCameras (or a camera's Render).
//
// Colliders: `node.AddComponent<Physics2D::CircleCollider2D>(world.PhysicsSystem(), radius)`;
// TryGetComponent (ColliderLookup.h) leads from a query result to a component of its node.
//
// The services hold the systems (never the components, which stay owned by their nodes). When
// the services are destroyed their hooks stop, the tween runner is destroyed (its tweens end
// killed), then the audio model, then the physics system (its collider components are detached
// and register nowhere any more); renderers and cameras that are still enabled stop using them.
// Main thread only.
class WorldServices final : public Engine::Component {
public:
    static constexpr const char* NodeName = "World Services";
    static constexpr int DrawHookOrder = 0;

    // Public for Node::AddComponent; use Install.
    WorldServices(Engine::Engine& engine, WorldServicesOptions options);
    ~WorldServices() override;

    // InvalidOperationException "World services are already installed on this engine." when
    // they are.
    static WorldServices& Install(Engine::Engine& engine, WorldServicesOptions options = {});
    // InvalidOperationException "World services are not installed on this engine." when not.
    static WorldServices& Of(Engine::Engine& engine);
    static WorldServices* TryOf(Engine::Engine& engine);

    // InvalidOperationException "The world services have been destroyed." after OnDestroy.
    Tweens::TweenRunner& Tweens();
    Physics2D::PhysicsWorld2D& Physics();
    Physics2D::Physics2DSystem& PhysicsSystem();
    Audio::AudioSystem& Audio();

    // The screen the cameras draw to: applied to every enabled camera at once, and to each camera
    // when it is enabled. ArgumentOutOfRangeException as OrthographicCamera::SetScreenSize.
    Camera::ScreenSize ScreenSize() const noexcept { return screenSize; }
    void SetScreenSize(Camera::ScreenSize value);

    // Enabled cameras in the order they were enabled.
    const std::vector<WorldCamera*>& Cameras() const noexcept { return cameras; }
    // The enabled camera drawn first (lowest depth, then enabled earliest), or null.
    WorldCamera* MainCamera() const noexcept;
    // Every enabled camera draws into `list`, by ascending depth, then enable order.
    void RenderCameras(Render::DrawList& list);
    // Asks `frame` at the end of each frame for that frame's draw list (null: nothing is drawn
    // that frame) and draws every enabled camera into it; an empty function stops it. The UI
    // kit's list fits: `DrawEachFrameInto([&ui] { return &ui.FrameDrawList(); })`.
    void DrawEachFrameInto(std::function<Render::DrawList*()> frame) {
        frameDrawList = std::move(frame);
    }

    std::size_t RendererCount() const noexcept { return renderers.size(); }

    // Enabled renderers in draw order: by ascending sorting layer, then sorting order, then the
    // order they were enabled. The list is valid until a renderer is enabled or disabled, or
    // changes its sorting layer or order.
    const std::vector<WorldRenderer*>& SortedRenderers();

protected:
    void OnDestroy() override;

private:
    friend class WorldRenderer;
    friend class WorldCamera;

    struct RendererEntry {
        WorldRenderer* renderer;
        std::uint64_t sequence;
    };

    void CheckAlive() const;
    void AddRenderer(WorldRenderer& renderer);
    void RemoveRenderer(WorldRenderer& renderer) noexcept;
    void AddCamera(WorldCamera& camera);
    void RemoveCamera(WorldCamera& camera) noexcept;
    void StepCameras(float deltaTime);

    WorldServicesOptions options;
    Camera::ScreenSize screenSize;
    std::unique_ptr<Tweens::TweenRunner> tweens;
    std::unique_ptr<Audio::AudioSystem> audio;
    std::unique_ptr<Physics2D::Physics2DSystem> physics;

    std::vector<RendererEntry> renderers;  // unordered; each renderer knows its index
    std::uint64_t nextRendererSequence = 0;
    std::vector<WorldRenderer*> sorted;
    bool sortedValid = false;
    std::vector<WorldCamera*> cameras;
    std::vector<WorldCamera*> cameraScratch;
    std::function<Render::DrawList*()> frameDrawList;
    std::vector<Rx::Disposable> hooks;  // last: disposed first, before what they step goes away
};

}  // namespace Qor::Platform::World
