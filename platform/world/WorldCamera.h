#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/camera/CameraFollowRig.h"
#include "platform/camera/CameraFollowSettings.h"
#include "platform/camera/OrthographicCamera.h"
#include "platform/core/Affine2D.h"
#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/engine/Component.h"
#include "platform/engine/Node.h"
#include "platform/engine/WeakRef.h"
#include "platform/render/DrawList.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/IObservable.h"
#include "platform/rx/Unit.h"

namespace Qor::Platform::World {

class WorldServices;
class WorldRenderer;

// A node that sees the world: an orthographic camera placed at its node, with a follow rig, that
// draws the world's renderers into a draw list.
//
// Place: the node's world x and y are the camera's position (its z plays no part). Whoever moves
// the node moves the camera; the follow rig moves the node. Each frame at the engine's late
// update (see WorldServices) an enabled camera takes its node's position, lets the rig move it
// towards the follow target (CameraFollowSettings: damping, dead zone, offset) and puts the
// result back on the node; then the rig raises CameraUpdated, exactly once per frame, also when
// nothing moved or nothing is followed.
//
// Targets: SetFollowTarget follows a node's world position through a weak handle: once that node
// is destroyed the camera stays where it is. The look-at target is kept for callers that set it
// together with the follow target; an orthographic camera without rotation has nothing to turn
// towards it, so it changes nothing.
//
// Drawing: Render records every enabled world renderer in draw order (see WorldRenderer) into the
// list's layer DrawLayer(), first the background when one is set, mapping world space to screen
// pixels by the camera (y down, see OrthographicCamera). Renderers whose bounds lie wholly off the
// screen are skipped, and so are renderers whose node is scaled to nothing on an axis (a unit
// that has shrunk away). With SortTiesByY, renderers of the same layer and order are drawn from the
// highest world y down, so what stands lower on the screen covers what stands behind it; ties
// left then keep their enable order. The list's current layer is restored afterwards.
//
// The screen size comes from WorldServices while the camera is enabled. Main thread only.
class WorldCamera final : public Engine::Component {
public:
    // Below every canvas (whose layers are their sorting orders, 0 by default).
    static constexpr int DefaultDrawLayer = -1000;

    explicit WorldCamera(
        float orthographicSize = Camera::OrthographicCamera::DefaultOrthographicSize,
        Camera::CameraFollowSettings followSettings = {});

    Camera::OrthographicCamera& Orthographic() noexcept { return *camera; }
    const Camera::OrthographicCamera& Orthographic() const noexcept { return *camera; }
    // The same camera, shared with what draws through it (a canvas's world camera); it outlives
    // the component, keeping its last place and settings.
    const std::shared_ptr<Camera::OrthographicCamera>& SharedOrthographic() const noexcept {
        return camera;
    }
    Camera::CameraFollowRig& Rig() noexcept { return rig; }

    // Null stops following.
    void SetFollowTarget(Engine::Node* target);
    Engine::Node* FollowTarget() const noexcept { return followTarget.Get(); }
    void SetLookAtTarget(Engine::Node* target);
    Engine::Node* LookAtTarget() const noexcept { return lookAtTarget.Get(); }
    // Puts the camera where the rig would finally bring it, at once (see CameraFollowRig).
    bool SnapToTarget();

    Rx::IObservable<Rx::Unit>& CameraUpdated() noexcept { return rig.CameraUpdated(); }

    // Among cameras, lower depths draw first (see WorldServices::RenderCameras).
    int Depth() const noexcept { return depth; }
    void SetDepth(int value) noexcept { depth = value; }
    int DrawLayer() const noexcept { return drawLayer; }
    void SetDrawLayer(int value) noexcept { drawLayer = value; }
    // A colour that fills the whole screen before the world is drawn; none draws nothing.
    const std::optional<Color>& Background() const noexcept { return background; }
    void SetBackground(std::optional<Color> value) noexcept { background = value; }
    bool SortTiesByY() const noexcept { return sortTiesByY; }
    void SetSortTiesByY(bool value) noexcept { sortTiesByY = value; }

    // Conversions at the camera's current place (its node's).
    Vector2 ScreenToWorld(Vector2 screenPoint);
    Vector2 WorldToScreen(Vector2 worldPoint);
    // World space to screen pixels as one matrix (what Render draws with).
    Affine2D WorldToScreenMatrix();

    void Render(Render::DrawList& list);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class WorldServices;

    // Takes the node's position onto the camera (when it is finite).
    void SyncFromNode();
    // Puts the camera's position onto the node (keeping its z).
    void PutOnNode();
    void Step(float deltaTime);

    std::shared_ptr<Camera::OrthographicCamera> camera;
    Camera::CameraFollowRig rig;
    Rx::Disposable nodeSync;
    Engine::WeakRef<Engine::Node> followTarget;
    Engine::WeakRef<Engine::Node> lookAtTarget;
    Engine::WeakRef<WorldServices> services;
    int depth = 0;
    int drawLayer = DefaultDrawLayer;
    std::optional<Color> background;
    bool sortTiesByY = false;
    std::vector<Vector2> scratch;
    std::vector<WorldRenderer*> ordered;
    std::vector<float> sortKeys;
    struct KeyedRenderer {
        float y;
        WorldRenderer* renderer;
    };
    std::vector<KeyedRenderer> keyed;
};

}  // namespace Qor::Platform::World
