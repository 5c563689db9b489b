/*
 * Keeps an orthographic camera and its node in the same place and draws the world's renderers
 * through that camera. The node's position is pulled onto the camera before a conversion, a snap
 * or a step, and what the rig makes of it is written back to the node. Render copies the shared
 * sorted list, reorders ties if asked, culls by bounds and draws the rest. It needs the link to
 * WorldServices that OnEnable sets and OnDisable clears, and does nothing without it.
 */
#include "platform/world/WorldCamera.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/camera/CameraRigDriver.h"
#include "platform/engine/Node.h"
#include "platform/world/WorldRenderer.h"
#include "platform/world/WorldServices.h"
#include "platform/world/WorldTransform.h"

namespace Qor::Platform::World {

namespace {

bool IsFinite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Whether a circle of screen radius `radius` around `centre` can meet the screen.
bool MeetsScreen(Vector2 centre, float radius, Vector2 screen) {
    // Comparisons with NaN are false, so without this test such a renderer would be culled.
    if (!IsFinite(centre) || !std::isfinite(radius)) return true;  // let the backend decide
    // Tests the square around the circle, which may keep a near miss at a corner but drops nothing
    // visible. A centre at x = -10 with radius 12 still reaches the left edge.
    return centre.x + radius >= 0.0f && centre.x - radius <= screen.x &&
           centre.y + radius >= 0.0f && centre.y - radius <= screen.y;
}

}  // namespace

// The rig works on the same camera object, so camera has to be initialized before rig; the order
// of the members in the class ensures that.
WorldCamera::WorldCamera(float orthographicSize, Camera::CameraFollowSettings followSettings)
    : camera(std::make_shared<Camera::OrthographicCamera>(orthographicSize)),
      rig(camera, followSettings) {
    // Subscribed first, so the node has its new place before anyone else hears of it.
    nodeSync = rig.CameraUpdated().Subscribe([this](const Rx::Unit&) { PutOnNode(); });
}

// The weak handle and the rig's target are changed together, so FollowTarget() keeps reporting
// what the rig was given.
void WorldCamera::SetFollowTarget(Engine::Node* target) {
    if (target == nullptr) {
        followTarget = {};
        rig.ClearTarget();
        return;
    }
    followTarget = *target;
    rig.SetTarget(Camera::NodeTarget(*target));
}

void WorldCamera::SetLookAtTarget(Engine::Node* target) {
    lookAtTarget = target != nullptr ? Engine::WeakRef<Engine::Node>(*target)
                                     : Engine::WeakRef<Engine::Node>();
}

bool WorldCamera::SnapToTarget() {
    SyncFromNode();
    const bool snapped = rig.SnapToTarget();
    // Without this write the next SyncFromNode would pull the camera back to the node's old place.
    if (snapped) PutOnNode();
    return snapped;
}

Vector2 WorldCamera::ScreenToWorld(Vector2 screenPoint) {
    SyncFromNode();
    return camera->ScreenToWorld(screenPoint);
}

Vector2 WorldCamera::WorldToScreen(Vector2 worldPoint) {
    SyncFromNode();
    return camera->WorldToScreen(worldPoint);
}

Affine2D WorldCamera::WorldToScreenMatrix() {
    SyncFromNode();
    const float ppu = camera->PixelsPerUnit();
    const Vector2 at = camera->Position();
    const Camera::ScreenSize screen = camera->Screen();
    const float halfWidth = static_cast<float>(screen.width) * 0.5f;
    const float halfHeight = static_cast<float>(screen.height) * 0.5f;
    // Scales by ppu, flips y and moves the camera's place to the middle of the screen. With 100
    // pixels per unit, an 800 by 600 screen and the camera at (2, 1), world (3, 1) lands on (500,
    // 300).
    return {ppu, 0.0f, 0.0f, -ppu, halfWidth - at.x * ppu, halfHeight + at.y * ppu};
}

void WorldCamera::Render(Render::DrawList& list) {
    WorldServices* world = services.Get();
    if (world == nullptr) return;
    const Affine2D worldToScreen = WorldToScreenMatrix();
    const Camera::ScreenSize screen = camera->Screen();
    const Vector2 screenSize{static_cast<float>(screen.width), static_cast<float>(screen.height)};

    const int previousLayer = list.Layer();
    list.SetLayer(drawLayer);
    if (background) list.FillRect({0.0f, 0.0f, screenSize.x, screenSize.y}, *background);

    const std::vector<WorldRenderer*>& sorted = world->SortedRenderers();
    // The services' list is shared between cameras, so the tie sorting below works on this
    // camera's own copy.
    ordered.assign(sorted.begin(), sorted.end());
    if (sortTiesByY && ordered.size() > 1) {
        // Within runs of equal layer and order, highest world y first; stable keeps enable order.
        // Each renderer's y is taken once, not at every comparison.
        sortKeys.resize(ordered.size());
        for (std::size_t i = 0; i < ordered.size(); ++i)
            sortKeys[i] = ordered[i]->GetNode().Position().y;
        // Equal layer and order are neighbours in draw order, so one pass finds the runs: orders
        // 0, 0, 1 within a layer give [0, 2) and [2, 3).
        std::size_t runStart = 0;
        while (runStart < ordered.size()) {
            std::size_t runEnd = runStart + 1;
            while (runEnd < ordered.size() &&
                   ordered[runEnd]->SortingLayer() == ordered[runStart]->SortingLayer() &&
                   ordered[runEnd]->SortingOrder() == ordered[runStart]->SortingOrder())
                ++runEnd;
            if (runEnd - runStart > 1) {
                keyed.clear();
                // Pairs each y with its renderer so that sorting moves both. A run is written back
                // only within its own range, so sortKeys still matches the runs that follow.
                for (std::size_t i = runStart; i < runEnd; ++i)
                    keyed.push_back({sortKeys[i], ordered[i]});
                std::stable_sort(keyed.begin(), keyed.end(),
                                 [](const KeyedRenderer& left, const KeyedRenderer& right) {
                                     // Must stay a strict comparison: with >= equal heights would
                                     // break the ordering that stable_sort requires.
                                     return left.y > right.y;
                                 });
                for (std::size_t i = runStart; i < runEnd; ++i)
                    ordered[i] = keyed[i - runStart].renderer;
            }
            runStart = runEnd;
        }
    }

    WorldDrawContext context{list, worldToScreen, camera->PixelsPerUnit(), screenSize, scratch};
    for (WorldRenderer* renderer : ordered) {
        // The right-hand matrix applies first: local to world, then world to screen.
        const Affine2D localToScreen = worldToScreen * WorldMatrix(renderer->GetNode());
        if (localToScreen.Determinant() == 0.0f) continue;  // scaled to nothing on an axis
        // A renderer without bounds is not culled. The radius grows by the longest axis so the
        // circle covers uneven scaling: radius 0.5 under scale (1, 3) at 100 pixels per unit
        // becomes 150 pixels.
        if (const std::optional<LocalBounds> bounds = renderer->Bounds()) {
            const Vector2 centre = localToScreen.Apply(bounds->centre);
            if (!MeetsScreen(centre, bounds->radius * localToScreen.MaxAxisLength(), screenSize))
                continue;
        }
        renderer->Draw(context, localToScreen);
    }
    list.SetLayer(previousLayer);
}

void WorldCamera::OnCreate() { SyncFromNode(); }

void WorldCamera::OnEnable() {
    WorldServices& world = WorldServices::Of(GetEngine());
    // The size is set before the camera is registered, so the services never hold it with an
    // outdated screen.
    camera->SetScreenSize(world.ScreenSize());
    world.AddCamera(*this);
    services = world;
}

void WorldCamera::OnDisable() {
    // The handle is empty if the services are already gone, and then there is nothing to leave.
    if (WorldServices* world = services.Get()) world->RemoveCamera(*this);
    services = {};
}

void WorldCamera::SyncFromNode() {
    const Vector2 at = GetNode().Position().ToVector2();
    // A position that is not finite is ignored, so the camera keeps its last usable place.
    if (IsFinite(at) && at != camera->Position()) camera->SetPosition(at);
}

void WorldCamera::PutOnNode() {
    Engine::Node& node = GetNode();
    const Vector3 at = node.Position();
    const Vector2 camera2 = camera->Position();
    // Writes only on a difference, so a resting camera does not set its node's position every
    // frame.
    if (at.x != camera2.x || at.y != camera2.y) node.SetPosition({camera2.x, camera2.y, at.z});
}

// The node is not written here: the rig's CameraUpdated reaches PutOnNode through the subscription
// made in the constructor.
void WorldCamera::Step(float deltaTime) {
    SyncFromNode();
    rig.Step(deltaTime);
}

}  // namespace Qor::Platform::World
