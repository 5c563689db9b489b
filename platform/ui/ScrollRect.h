#pragma once
#include "platform/core/Vector2.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIComponent.h"

namespace Qor::Platform::UI {

enum class MovementType {
    Unrestricted,  // the content may be moved anywhere
    Elastic,       // it may be pulled past an edge, and springs back when let go
    Clamped,       // it never leaves the viewport's edges
};

// A viewport onto a larger content rectangle that the player drags (and scrolls with the wheel).
//
// The content is a descendant of the viewport (the ScrollRect's own rectangle when no viewport
// is set) placed through its AnchoredPosition. Content smaller than the viewport along an axis
// counts as viewport-sized, aligned by its pivot. The edges: content may not show a gap at the
// viewport's edges (Clamped), or may, springing back within about `Elasticity` seconds (Elastic).
//
// NormalizedPosition: horizontal 0 shows the content's left edge and 1 its right edge; vertical
// 0 its bottom and 1 its top; values outside 0..1 are taken as given (clamped by Clamped
// movement). Setting it moves the content at once and stops inertia along that axis.
//
// Inertia: after a drag the content keeps its velocity, decaying by DecelerationRate per second
// (measured in unscaled time), and stops below 1 unit a second. The per-frame movement runs in
// the component's late update. OnValueChanged delivers the normalized position when the content
// moved during a frame or a call.
class ScrollRect final : public UIComponent,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
public:
    ScrollRect() = default;
    ~ScrollRect() override;

    RectTransform* Content() const { return content.Get(); }
    void SetContent(RectTransform* rect);
    // The viewport, or the ScrollRect's own rectangle when none is set.
    RectTransform& Viewport();
    void SetViewport(RectTransform* rect);

    bool Horizontal() const noexcept { return horizontal; }
    void SetHorizontal(bool value) noexcept { horizontal = value; }
    bool Vertical() const noexcept { return vertical; }
    void SetVertical(bool value) noexcept { vertical = value; }
    MovementType GetMovementType() const noexcept { return movementType; }
    void SetMovementType(MovementType value) noexcept { movementType = value; }
    float Elasticity() const noexcept { return elasticity; }
    void SetElasticity(float value) noexcept { elasticity = value; }
    bool Inertia() const noexcept { return inertia; }
    void SetInertia(bool value) noexcept { inertia = value; }
    float DecelerationRate() const noexcept { return decelerationRate; }
    void SetDecelerationRate(float value) noexcept { decelerationRate = value; }
    // Canvas units per wheel line.
    float ScrollSensitivity() const noexcept { return scrollSensitivity; }
    void SetScrollSensitivity(float value) noexcept { scrollSensitivity = value; }

    Vector2 Velocity() const noexcept { return velocity; }
    void SetVelocity(Vector2 value) noexcept { velocity = value; }
    bool IsDragging() const noexcept { return dragging; }

    Vector2 NormalizedPosition();
    void SetNormalizedPosition(Vector2 value);
    float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);

    // Stops inertia (an elastic edge still springs back).
    void StopMovement() noexcept { velocity = {}; }

    Rx::Observable<Vector2> OnValueChanged() { return valueChanged; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

protected:
    void OnLateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vector2 min;
        Vector2 max;
        Vector2 Size() const { return max - min; }
    };

    Bounds ViewBounds();
    Bounds ContentBounds();
    Vector2 CalculateOffset(Vector2 delta);
    void SetContentPosition(Vector2 position);
    void SetNormalized(float value, int axis);
    bool PointerToViewport(const PointerEventData& data, Vector2& local);
    void Notify();

    Engine::WeakRef<RectTransform> content;
    Engine::WeakRef<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 40.0f;

    Vector2 velocity{};
    bool dragging = false;
    Vector2 pointerStart{};
    Vector2 contentStart{};
    Vector2 previousPosition{};
    bool hasPrevious = false;
    Rx::Subject<Vector2> valueChanged;
};

}  // namespace Qor::Platform::UI
