/*
 * Turns drags, wheel steps and leftover speed into changes of the content's anchored position,
 * held to the viewport's edges as the movement type asks. The event handlers move the content at
 * once; OnLateUpdate then springs it back, lets it coast, measures the drag speed and reports
 * movement by comparing with `previousPosition`. Both paths use CalculateOffset, which compares
 * content and viewport bounds in the viewport's space. OnBeginDrag must succeed before OnDrag has
 * any effect, because it records the start points and sets `dragging`.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"

namespace Qor::Platform::UI {

namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Turns the distance pulled past an edge into a smaller visible one that approaches `viewSize` as
// the pull grows. With a view of 100, a pull of 100 shows (1 - 1 / 1.55) * 100, about 35.5. The
// sign of the pull is kept.
float RubberDelta(float overStretching, float viewSize) {
    // Written as a negation so that NaN is caught along with zero and negative sizes before the
    // division.
    if (!(viewSize > 0.0f)) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` that settles in about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below defined when the elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step reached or passed the target from the side it started on; the value then
    // stops there with zero velocity instead of swinging past.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = dt > 0.0f ? (output - target) / dt : 0.0f;
    }
    return output;
}

}  // namespace

ScrollRect::~ScrollRect() = default;

void ScrollRect::SetContent(RectTransform* rect) {
    content = rect ? Engine::WeakRef<RectTransform>(*rect) : Engine::WeakRef<RectTransform>();
    // The next late update takes the new content's position as its starting point, so the swap is
    // neither reported as movement nor measured as speed.
    hasPrevious = false;
}

RectTransform& ScrollRect::Viewport() {
    if (RectTransform* rect = viewport.Get()) return *rect;
    return GetRectTransform();
}

void ScrollRect::SetViewport(RectTransform* rect) {
    viewport = rect ? Engine::WeakRef<RectTransform>(*rect) : Engine::WeakRef<RectTransform>();
}

ScrollRect::Bounds ScrollRect::ViewBounds() {
    const LocalRect rect = Viewport().Rect();
    return {rect.Min(), rect.Max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() {
    RectTransform* rect = content.Get();
    if (rect == nullptr) return {};
    const RectTransform* view = &Viewport();
    Affine2D map;
    // Climbs from the content to the viewport, putting each level's transform in front, so the
    // result maps content space into viewport space.
    for (const RectTransform* at = rect; at != nullptr && at != view; at = at->ParentRect()) {
        const Engine::Node& node = at->GetNode();
        map = Affine2D::TranslateRotateScale(at->PivotPosition(), node.LocalRotation(),
                                             {node.LocalScale().x, node.LocalScale().y}) *
              map;
    }
    const LocalRect local = rect->Rect();
    const Vector2 a = map.Apply(local.Min());
    const Vector2 b = map.Apply(local.Max());
    // A negative scale swaps the corners, so they are sorted again on each axis.
    Bounds bounds{{std::min(a.x, b.x), std::min(a.y, b.y)},
                  {std::max(a.x, b.x), std::max(a.y, b.y)}};

    const Bounds viewBounds = ViewBounds();
    const Vector2 pivot = rect->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = At(viewBounds.Size(), axis) - At(bounds.Size(), axis);
        // Pads small content to the viewport's size, shared out by the pivot. A view of 400 and
        // content of 100 leave 300: pivot 0 adds it all at the maximum side, pivot 0.5 adds 150 to
        // each. Without this, content that fits would count as leaving a gap.
        if (excess > 0.0f) {
            At(bounds.min, axis) -= excess * At(pivot, axis);
            At(bounds.max, axis) += excess * (1.0f - At(pivot, axis));
        }
    }
    return bounds;
}

// Returns the correction that closes any gap left after moving the content by `delta`. With a view
// of 0..100 and content of 0..300, a delta of 20 puts the minimum at 20 and yields -20. Zero means
// no gap, and a disabled axis stays zero.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) {
    Vector2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    const Bounds view = ViewBounds();
    const Bounds bounds = ContentBounds();
    const Vector2 min = bounds.min + delta;
    const Vector2 max = bounds.max + delta;
    if (horizontal) {
        if (min.x > view.min.x)
            offset.x = view.min.x - min.x;
        else if (max.x < view.max.x)
            offset.x = view.max.x - max.x;
    }
    if (vertical) {
        if (max.y < view.max.y)
            offset.y = view.max.y - max.y;
        else if (min.y > view.min.y)
            offset.y = view.min.y - min.y;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* rect = content.Get();
    if (rect == nullptr) return;
    const Vector2 current = rect->AnchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    // An unchanged position is not set again, which spares a placement.
    if (position != current) rect->SetAnchoredPosition(position);
}

void ScrollRect::Notify() { valueChanged.OnNext(NormalizedPosition()); }

Vector2 ScrollRect::NormalizedPosition() {
    const Bounds view = ViewBounds();
    const Bounds bounds = ContentBounds();
    Vector2 result;
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = At(bounds.Size(), axis) - At(view.Size(), axis);
        // Nothing is hidden, so there is no range to divide by; the result is 1 or 0 depending on
        // which side the content's edge lies.
        if (hidden <= 0.0f)
            At(result, axis) = At(view.min, axis) > At(bounds.min, axis) ? 1.0f : 0.0f;
        else
            At(result, axis) = (At(view.min, axis) - At(bounds.min, axis)) / hidden;
    }
    return result;
}

// The inverse of NormalizedPosition. With a view of 0..100 and content of -50..250, 200 is hidden
// and the current value is 0.25; asking for 0.5 puts the minimum at -100, a move of -50. NaN is
// refused because it would stick in the position.
void ScrollRect::SetNormalized(float value, int axis) {
    RectTransform* rect = content.Get();
    if (rect == nullptr || std::isnan(value)) return;
    const Bounds view = ViewBounds();
    const Bounds bounds = ContentBounds();
    const float hidden = At(bounds.Size(), axis) - At(view.Size(), axis);
    const float targetMin = At(view.min, axis) - value * hidden;
    Vector2 position = rect->AnchoredPosition();
    const float next = At(position, axis) + targetMin - At(bounds.min, axis);
    if (std::fabs(next - At(position, axis)) > 0.0f) {
        At(position, axis) = next;
        rect->SetAnchoredPosition(position);
        At(velocity, axis) = 0.0f;
        // Recorded before notifying, so the next late update does not report the same move again.
        previousPosition = rect->AnchoredPosition();
        hasPrevious = true;
        Notify();
    }
}

// Each axis is applied and reported separately, so a change on both delivers two values, the first
// still with the old vertical one.
void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalized(value.x, 0);
    SetNormalized(value.y, 1);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalized(value, 0); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalized(value, 1); }

bool ScrollRect::PointerToViewport(const PointerEventData& data, Vector2& local) {
    return Viewport().ScreenToLocal(data.position, local);
}

// Leftover speed would otherwise blend into the speed measured during the coming drag.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* rect = content.Get();
    if (rect == nullptr || !IsActiveAndEnabled()) return;
    // From the press, so the content stays under the finger across the drag threshold.
    PointerEventData press = data;
    press.position = data.pressPosition;
    Vector2 local;
    // Leaving here keeps `dragging` false, so the OnDrag calls that follow are ignored.
    if (!PointerToViewport(press, local)) return;
    pointerStart = local;
    contentStart = rect->AnchoredPosition();
    dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* rect = content.Get();
    if (!dragging || rect == nullptr || !IsActiveAndEnabled()) return;
    Vector2 local;
    if (!PointerToViewport(data, local)) return;
    // Measured from the recorded start and not from the previous event, so corrections at an edge
    // do not add up over the drag.
    Vector2 position = contentStart + (local - pointerStart);
    const Vector2 offset = CalculateOffset(position - rect->AnchoredPosition());
    position += offset;
    // The offset has put the content back on the edge; this lets it out again with resistance.
    // Pulled 100 past the left edge of a 100 wide view, the offset is -100 and the content ends
    // about 35.5 beyond the edge.
    if (movementType == MovementType::Elastic) {
        const Bounds view = ViewBounds();
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, view.Size().x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, view.Size().y);
    }
    SetContentPosition(position);
}

// The velocity is kept, so the late update can let the content coast.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging = false; }

void ScrollRect::OnScroll(PointerEventData& data) {
    RectTransform* rect = content.Get();
    if (rect == nullptr || !IsActiveAndEnabled()) return;
    Vector2 delta{data.scrollDelta.x, -data.scrollDelta.y};
    // With a single axis enabled, the stronger wheel direction drives it: (3, 0) on a vertical
    // list becomes (0, 3).
    if (vertical && !horizontal && std::fabs(delta.x) > std::fabs(delta.y)) delta = {0.0f, delta.x};
    if (horizontal && !vertical && std::fabs(delta.y) > std::fabs(delta.x)) delta = {delta.y, 0.0f};
    Vector2 position = rect->AnchoredPosition() + delta * scrollSensitivity;
    // Elastic content may overshoot here; the late update springs it back.
    if (movementType == MovementType::Clamped)
        position += CalculateOffset(position - rect->AnchoredPosition());
    SetContentPosition(position);
}

void ScrollRect::OnLateUpdate() {
    RectTransform* rect = content.Get();
    if (rect == nullptr) return;
    const float dt = GetEngine().GetClock().UnscaledDeltaTime();
    const Vector2 offset = CalculateOffset({});
    if (!dragging && (offset != Vector2{} || velocity != Vector2{})) {
        Vector2 position = rect->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (!(axis == 0 ? horizontal : vertical)) {
                At(velocity, axis) = 0.0f;
                continue;
            }
            // Past an edge the spring takes over from inertia on that axis, starting from the
            // current velocity.
            if (movementType == MovementType::Elastic && At(offset, axis) != 0.0f) {
                float speed = At(velocity, axis);
                At(position, axis) =
                    SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed,
                               elasticity, dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                At(velocity, axis) = speed;
            } else if (inertia) {
                // Raising the rate to the power of `dt` makes the decay independent of the frame
                // rate: at 0.135 a speed of 1000 drops to 135 after one second, however many
                // frames that took.
                At(velocity, axis) *= std::pow(decelerationRate, dt);
                if (std::fabs(At(velocity, axis)) < 1.0f) At(velocity, axis) = 0.0f;
                At(position, axis) += At(velocity, axis) * dt;
            } else {
                At(velocity, axis) = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - rect->AnchoredPosition());
        SetContentPosition(position);
    }
    // Read after the movement above, so it also covers moves made by drags, the wheel or other
    // code since the last frame.
    const Vector2 now = rect->AnchoredPosition();
    if (dragging && inertia && dt > 0.0f && hasPrevious) {
        const Vector2 measured = (now - previousPosition) / dt;
        // Smooths the measured speed over several frames: at a `dt` of 0.02 a fifth of the
        // difference is taken, so going from 0 towards 500 gives 100 first. From 0.1 seconds up
        // the measured value replaces the old one.
        const float t = std::min(1.0f, dt * 10.0f);
        velocity = velocity + (measured - velocity) * t;
    }
    if (!hasPrevious || now != previousPosition) {
        // The first pass after new content only sets the starting point and reports nothing. The
        // state is updated before Notify, so a subscriber that moves the content again finds it
        // consistent.
        const bool moved = hasPrevious;
        previousPosition = now;
        hasPrevious = true;
        if (moved) Notify();
    }
}

void ScrollRect::OnDisable() {
    // Otherwise a drag cut short by disabling would resume, with its old start points, once the
    // component is enabled again.
    dragging = false;
    velocity = {};
}

}  // namespace Qor::Platform::UI
