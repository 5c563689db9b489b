#pragma once
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/Disposable.h"
#include "platform/world/SkeletonAnimation.h"
#include "platform/world/WorldCamera.h"

namespace Qor::Falvenor::Game::Presentation {

class PixelSnappedView;

// Keeps the battle's drawing on whole pixels, so the software renderer draws the same shapes
// from the same cached coverage masks frame after frame instead of rasterising them anew.
//
// On the battle camera's node. Once a frame, after the camera has followed its target (the
// post-late update, before anything is drawn):
//   1. the camera's node is moved to the nearest whole pixel of its camera;
//   2. every registered view (PixelSnappedView) is offset from its parent so that it is drawn
//      at the whole pixel nearest to its parent's place; the parent keeps its exact place (units
//      move, and are found, where the battle puts them);
//   3. the skeleton of every registered view advances in steps of AnimationStep seconds of the
//      frames' scaled time (its own clock is stopped while it is registered), so its poses repeat;
//   4. while its parent's scale changes (a unit shrinking as it dies), a view is drawn at that
//      scale rounded up to a ScaleSteps-th of the scale it last held still, on each axis (the
//      view's own scale makes up the difference), so that the shrinking shapes repeat too; a
//      parent whose scale holds still, or that has not held still since the view was
//      registered, is drawn as it is.
// Nothing moves in the world: only where things are drawn is rounded, by less than a pixel, and
// how large they are while they grow or shrink, by less than a ScaleSteps-th.
class BattlePixelSnap final : public Platform::Engine::Component {
public:
    static constexpr float AnimationStep = 1.0f / 15.0f;
    static constexpr float ScaleSteps = 8.0f;

    void Add(PixelSnappedView& view);
    void Remove(PixelSnappedView& view) noexcept;
    std::size_t ViewCount() const noexcept { return views.size(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Snap(float deltaTime);
    // The view's own scale that draws it at its parent's `scale` stepped (see above).
    static Platform::Vector3 DrawnScale(PixelSnappedView& view, Platform::Vector3 scale);

    std::vector<PixelSnappedView*> views;
    Platform::Rx::Disposable hook;
};

// A view drawn on whole pixels by the battle's BattlePixelSnap (see there): the node of a unit's
// drawing, below the node that carries the unit's place. Registered while active and enabled.
class PixelSnappedView final : public Platform::Engine::Component {
public:
    // Scene data.
    void SetSnap(BattlePixelSnap* value);
    void SetSkeleton(Platform::World::SkeletonAnimation* value);
    Platform::World::SkeletonAnimation* Skeleton() const noexcept { return skeleton.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class BattlePixelSnap;

    Platform::Engine::WeakRef<BattlePixelSnap> snap;
    Platform::Engine::WeakRef<Platform::World::SkeletonAnimation> skeleton;
    float pendingTime = 0.0f;
    bool registered = false;
    // The parent's scale at the last snap, and the one it last held from one snap to the next
    // (x 0: none yet).
    Platform::Vector3 lastScale{};
    Platform::Vector3 steadyScale{};
};

}  // namespace Qor::Falvenor::Game::Presentation
