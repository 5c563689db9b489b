/*
 * Draws a posed figure from lines, circles and a capsule, and advances the animation state that
 * poses it. OnUpdate only moves the state's time; the pose is computed afresh from track 0
 * whenever it is asked for, so nothing posed is stored between frames. Draw works in the figure's
 * local units, with nearly all proportions taken from the look's height, and depends on its
 * painting order because later shapes cover earlier ones.
 */
#include "platform/world/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/Engine.h"
#include "platform/world/ShapePainter.h"

namespace Qor::Platform::World {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

Color Multiply(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}

// Degrees run counter-clockwise from +x in the figure's y-up space, so 90 points up and adding 180
// reverses the direction.
Vector2 Along(Vector2 from, float degrees, float length) {
    const float radians = degrees * Pi / 180.0f;
    return {from.x + length * std::cos(radians), from.y + length * std::sin(radians)};
}

}  // namespace

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data, SkeletonLook look)
    : state(std::move(data)), look(look) {}

SkeletonPose SkeletonAnimation::CurrentPose() const {
    const TrackEntry* entry = state.GetCurrent(0);
    // Track 0 may have no entry, and the idle pose at time 0 keeps the figure drawable.
    if (entry == nullptr) return SkeletonPose::Compute(look, SkeletonData::IdleAnimationName, 0.0f);
    return SkeletonPose::Compute(look, entry->Name(), entry->NormalizedTime());
}

void SkeletonAnimation::OnUpdate() { state.Update(GetEngine().GetClock().DeltaTime()); }

void SkeletonAnimation::Draw(const WorldDrawContext& context, const Affine2D& localToScreen) {
    // The skeleton's scale stands on the right so that it acts on the figure before the node's
    // transform; a ScaleX of -1 then mirrors about the figure's own origin.
    const Affine2D map = localToScreen * Affine2D::Scale({skeleton.ScaleX(), skeleton.ScaleY()});
    ShapePainter painter(context.list, map, context.scratch);
    const SkeletonPose pose = CurrentPose();
    const auto shade = [this](const Color& color) {
        return ApplyFill(Multiply(color, skeleton.GetColor()));
    };
    const float h = look.height;
    // Widths below 0.2 count as 0.2 so that limbs don't vanish: height 2 with width 0.1 gives
    // 0.03, and with width 1 gives 0.15.
    const float limb = 0.075f * h * std::max(look.width, 0.2f);
    const Color limbs = shade(look.limbs);
    // Only the colour channels are darkened; alpha is kept so the back limbs are as opaque as the
    // front ones.
    const Color darkLimbs =
        shade({look.limbs.r * 0.7f, look.limbs.g * 0.7f, look.limbs.b * 0.7f, look.limbs.a});
    const Color skin = shade(look.head);

    // Back limbs first, so the body covers their roots.
    painter.Line(pose.backShoulder, pose.backHand, limb, darkLimbs);
    painter.Line(pose.hip, pose.backFoot, limb, darkLimbs);
    painter.Circle(pose.backFoot, limb * 0.6f, darkLimbs);
    painter.Line(pose.hip, pose.frontFoot, limb, limbs);
    painter.Circle(pose.frontFoot, limb * 0.6f, limbs);
    painter.Capsule(pose.bodyCentre, pose.bodySize, shade(look.body));
    painter.Circle(pose.headCentre, pose.headRadius, skin);
    painter.Circle({pose.headCentre.x + pose.headRadius * 0.45f, pose.headCentre.y + h * 0.02f},
                   pose.headRadius * 0.18f, shade(look.eye));

    // The front arm and what it holds.
    painter.Line(pose.frontShoulder, pose.frontHand, limb, limbs);
    const Color weapon = shade(look.weapon);
    const float angle = pose.frontArmDegrees;
    switch (look.weaponKind) {
        case SkeletonWeapon::None:
            break;
        case SkeletonWeapon::Sword:
            painter.Line(pose.frontHand, Along(pose.frontHand, angle, 0.45f * h), 0.05f * h,
                         weapon);
            // The guard crosses the blade at right angles, reaching 0.07 of the height to each
            // side of the hand.
            painter.Line(Along(pose.frontHand, angle + 90.0f, 0.07f * h),
                         Along(pose.frontHand, angle - 90.0f, 0.07f * h), 0.035f * h, limbs);
            break;
        case SkeletonWeapon::Staff: {
            // Held upright, leaning back as the arm winds up and forward as it strikes.
            const float staff = 80.0f + (angle + 70.0f) * 0.35f;
            // The staff turns 0.35 degrees for each degree of the arm: an arm at -70 puts it at
            // 80, and an arm at 0 puts it at 104.5, just past upright.
            const Vector2 tip = Along(pose.frontHand, staff, 0.5f * h);
            painter.Line(Along(pose.frontHand, staff + 180.0f, 0.35f * h), tip, 0.04f * h,
                         shade(Color::FromBytes(120, 80, 40)));
            painter.Circle(tip, 0.07f * h, weapon);
            break;
        }
        case SkeletonWeapon::Bow: {
            // An arc bulging away from the body, its string across.
            constexpr int Segments = 6;
            const float radius = 0.28f * h;
            Vector2 previous{};
            // The arc's centre lies 0.6 radius behind the hand, so the bow's middle is 0.4 radius
            // in front of it. The string, half a radius from the centre, passes 0.1 radius behind
            // the hand.
            const Vector2 centre = Along(pose.frontHand, angle + 180.0f, radius * 0.6f);
            for (int i = 0; i <= Segments; ++i) {
                // Seven points 20 degrees apart span from 60 below the arm's angle to 60 above it.
                const float along = angle - 60.0f + 120.0f * static_cast<float>(i) / Segments;
                const Vector2 point = Along(centre, along, radius);
                // The first point has no predecessor and only starts the arc.
                if (i > 0)
                    painter.Line(previous, point, 0.035f * h, shade(Color::FromBytes(120, 80, 40)));
                previous = point;
            }
            painter.Line(Along(centre, angle - 60.0f, radius), Along(centre, angle + 60.0f, radius),
                         0.012f * h, weapon);
            break;
        }
        case SkeletonWeapon::Claws:
            for (const float spread : {-22.0f, 0.0f, 22.0f})
                painter.Line(pose.frontHand, Along(pose.frontHand, angle + spread, 0.16f * h),
                             0.025f * h, weapon);
            break;
    }
    // Painted last so that the hand covers the grip of whatever it holds.
    painter.Circle(pose.frontHand, limb * 0.7f, skin);
}

std::optional<LocalBounds> SkeletonAnimation::Bounds() const {
    const float reach = look.height * std::max(1.0f, look.width) * 1.1f;
    // Absolute values keep the reach positive for a mirrored figure, and the larger axis covers
    // both. The centre keeps ScaleY's sign, because a negative one turns the figure upside down:
    // height 2 moves it from 1.2 to -1.2.
    const float scale = std::max(std::fabs(skeleton.ScaleX()), std::fabs(skeleton.ScaleY()));
    return LocalBounds{{0.0f, 0.6f * look.height * skeleton.ScaleY()}, reach * scale};
}

}  // namespace Qor::Platform::World
