/*
 * Rounds the battle camera and the registered views to whole pixels in a hook that runs late in
 * the frame. Views register themselves when enabled and take themselves out when disabled,
 * resetting their node and skeleton clock. In between, the hook owns the view node's local
 * position and scale and drives the skeleton in fixed steps, so values written there by other code
 * are overwritten. The camera is handled before the views, and without a camera or a usable pixel
 * size the whole pass is skipped.
 */
#include "project/Presentation/Game/BattlePixelSnap.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/tasks/FramePhase.h"

namespace Qor::Falvenor::Game::Presentation {

// The list holds plain pointers, so a view must be removed before it is destroyed; adding one
// twice has no effect.
void BattlePixelSnap::Add(PixelSnappedView& view) {
    if (std::find(views.begin(), views.end(), &view) == views.end()) views.push_back(&view);
}

void BattlePixelSnap::Remove(PixelSnappedView& view) noexcept {
    const auto found = std::find(views.begin(), views.end(), &view);
    // The last view fills the gap, which avoids shifting the rest but does not keep their order.
    if (found == views.end()) return;
    *found = views.back();
    views.pop_back();
}

void BattlePixelSnap::OnEnable() {
    const Platform::Engine::WeakRef<BattlePixelSnap> self(*this);
    hook = GetEngine().AddPhaseHook(Platform::Tasks::FramePhase::PostLateUpdate,
                                    [self](const Platform::Rx::FrameTick& tick) {
                                        if (auto* snap = self.Get()) snap->Snap(tick.deltaTime);
                                    });
}

void BattlePixelSnap::OnDisable() { hook.Dispose(); }

namespace {

// `scale` rounded up to a step of `steady` / BattlePixelSnap::ScaleSteps; itself where the two
// do not share their sign or are not finite numbers.
float Stepped(float scale, float steady) {
    const float ratio = scale / steady;
    // Written as a negation so that NaN, which a zero scale over a zero steady gives, is caught
    // too.
    if (!(ratio > 0.0f) || !std::isfinite(ratio)) return scale;
    // For scale 0.8 and steady 1, 0.8 * 8 = 6.4 rounds up to 7, giving 0.875.
    return std::ceil(ratio * BattlePixelSnap::ScaleSteps) / BattlePixelSnap::ScaleSteps * steady;
}

}  // namespace

Platform::Vector3 BattlePixelSnap::DrawnScale(PixelSnappedView& view, Platform::Vector3 scale) {
    // The comparison is exact and needs the previous snap's scale, so it must come before
    // lastScale is overwritten.
    const bool still = scale.x == view.lastScale.x && scale.y == view.lastScale.y;
    view.lastScale = scale;
    if (still) view.steadyScale = scale;
    if (still || view.steadyScale.x == 0.0f || view.steadyScale.y == 0.0f || scale.x == 0.0f ||
        scale.y == 0.0f)
        return Platform::Vector3::Uniform(1.0f);
    // Dividing by the parent's scale cancels it: for 0.8 stepped to 0.875 the view gets 1.09375,
    // and 0.8 * 1.09375 = 0.875.
    return {Stepped(scale.x, view.steadyScale.x) / scale.x,
            Stepped(scale.y, view.steadyScale.y) / scale.y, 1.0f};
}

void BattlePixelSnap::Snap(float deltaTime) {
    auto* camera = GetComponent<Platform::World::WorldCamera>();
    if (camera == nullptr) return;
    const float pixels = camera->Orthographic().PixelsPerUnit();
    if (!(pixels > 0.0f) || !std::isfinite(pixels)) return;
    // With 16 pixels per unit, 1.04 becomes 16.64 pixels, rounds to 17 and returns as 1.0625.
    const auto round = [pixels](float value) { return std::round(value * pixels) / pixels; };

    Platform::Engine::Node& cameraNode = GetNode();
    Platform::Vector3 at = cameraNode.LocalPosition();
    at.x = round(at.x);
    at.y = round(at.y);
    cameraNode.SetLocalPosition(at);

    for (PixelSnappedView* view : views) {
        Platform::Engine::Node& node = view->GetNode();
        if (const Platform::Engine::Node* parent = node.Parent()) {
            const Platform::Vector3 place = parent->Position();
            const Platform::Vector3 scale = parent->LossyScale();
            // A zero scale cannot be divided by, so the view keeps its last local position.
            if (scale.x != 0.0f && scale.y != 0.0f) {
                // The offset is a world one: a turned parent (a projectile) turns it back.
                float dx = round(place.x) - place.x;
                float dy = round(place.y) - place.y;
                if (const float degrees = parent->Rotation(); degrees != 0.0f) {
                    // For a parent turned 90 degrees, a world offset of (0.01, 0) becomes (0,
                    // -0.01) in the parent's axes.
                    const float radians = -degrees * std::numbers::pi_v<float> / 180.0f;
                    const float c = std::cos(radians);
                    const float s = std::sin(radians);
                    // Held apart because the next line still needs the old dx.
                    const float x = dx * c - dy * s;
                    dy = dx * s + dy * c;
                    dx = x;
                }
                node.SetLocalPosition({dx / scale.x, dy / scale.y, 0.0f});
            }
            node.SetLocalScale(DrawnScale(*view, scale));
        }
        if (auto* skeleton = view->skeleton.Get()) {
            view->pendingTime += std::max(deltaTime, 0.0f);
            if (view->pendingTime >= AnimationStep) {
                // A pending 0.15 s holds two whole steps of 1/15 s; about 0.017 s stays for later
                // frames.
                const float steps = std::floor(view->pendingTime / AnimationStep);
                auto& state = skeleton->AnimationState();
                // The clock is opened just for this update, so the steps count in full, and is
                // stopped again right after.
                state.SetTimeScale(1.0f);
                state.Update(steps * AnimationStep);
                state.SetTimeScale(0.0f);
                view->pendingTime -= steps * AnimationStep;
            }
        }
    }
}

void PixelSnappedView::SetSnap(BattlePixelSnap* value) {
    snap = value != nullptr ? Platform::Engine::WeakRef<BattlePixelSnap>(*value)
                            : Platform::Engine::WeakRef<BattlePixelSnap>();
}

void PixelSnappedView::SetSkeleton(Platform::World::SkeletonAnimation* value) {
    skeleton = value != nullptr
                   ? Platform::Engine::WeakRef<Platform::World::SkeletonAnimation>(*value)
                   : Platform::Engine::WeakRef<Platform::World::SkeletonAnimation>();
}

void PixelSnappedView::OnEnable() {
    auto* owner = snap.Get();
    // Without a snapper the view stays unregistered and its skeleton keeps its own clock, so
    // SetSnap has to come before enabling.
    if (owner == nullptr) return;
    owner->Add(*this);
    registered = true;
    // Pooled views can be enabled again under another scale, so the scale history starts afresh.
    lastScale = {};
    steadyScale = {};
    if (auto* animation = skeleton.Get()) animation->AnimationState().SetTimeScale(0.0f);
}

void PixelSnappedView::OnDisable() {
    // A view that did not register has changed nothing, so there is nothing to restore.
    if (!registered) return;
    registered = false;
    if (auto* owner = snap.Get()) owner->Remove(*this);
    if (auto* animation = skeleton.Get()) animation->AnimationState().SetTimeScale(1.0f);
    GetNode().SetLocalPosition({});
    GetNode().SetLocalScale(Platform::Vector3::Uniform(1.0f));
}

}  // namespace Qor::Falvenor::Game::Presentation
