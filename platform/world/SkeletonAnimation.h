#pragma once
#include <memory>
#include <optional>

#include "platform/world/AnimationState.h"
#include "platform/world/Skeleton.h"
#include "platform/world/SkeletonData.h"
#include "platform/world/SkeletonLook.h"
#include "platform/world/SkeletonPose.h"
#include "platform/world/WorldRenderer.h"

namespace Qor::Platform::World {

// The skeletal-animation stand-in: an animation state over named animations, a skeleton, and a
// drawing of a simple figure posed by the animation on track 0 (see SkeletonPose) in the look's
// colours.
//
// Time: each frame at its OnUpdate (scaled time, so a paused game freezes it) the state advances
// by the engine's delta time; AnimationState().Update advances it by hand.
//
// Drawing: the figure is posed by track 0's current entry (its name and normalized time; with no
// entry, it stands as in "idle" at time 0), scaled by the skeleton's ScaleX and ScaleY (a
// negative ScaleX faces it left), then by the node's transform. Every colour is multiplied by
// the skeleton's colour, then the renderer's fill is applied (see WorldRenderer).
class SkeletonAnimation final : public WorldRenderer {
public:
    // The data must not be null (ArgumentNullException "data").
    explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data = SkeletonData::Unit(),
                               SkeletonLook look = {});

    World::AnimationState& AnimationState() noexcept { return state; }
    const World::AnimationState& AnimationState() const noexcept { return state; }
    World::Skeleton& Skeleton() noexcept { return skeleton; }
    const World::Skeleton& Skeleton() const noexcept { return skeleton; }
    SkeletonLook& Look() noexcept { return look; }
    const SkeletonLook& Look() const noexcept { return look; }

    // The pose the next Draw uses.
    SkeletonPose CurrentPose() const;

    void Draw(const WorldDrawContext& context, const Affine2D& localToScreen) override;
    std::optional<LocalBounds> Bounds() const override;

protected:
    void OnUpdate() override;

private:
    World::AnimationState state;
    World::Skeleton skeleton;
    SkeletonLook look;
};

}  // namespace Qor::Platform::World
