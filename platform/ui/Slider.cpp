/*
 * Holds a number within a range and mirrors it in the anchors of a fill and a handle rectangle.
 * Value changes, whether from code, a range change or the pointer, go through Set, which
 * constrains the number, refreshes the visuals and then notifies. Pointer input is first turned
 * into a 0 to 1 position along the slider's axis, flipped for the reversed directions. The two
 * rectangles are held weakly and looked up at each refresh, so either may be missing.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace Qor::Platform::UI {

Slider::~Slider() = default;

float Slider::Constrain(float input) const {
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    float result = std::clamp(input, low, high);
    if (wholeNumbers) {
        // Rounding can leave a fractional range, so the next lines pull the result back. In 0.2 to
        // 0.8, an input of 0.6 rounds to 1, is floored to 0 and ends at 0.2.
        result = std::nearbyint(result);  // halves to the even neighbour
        if (result < low) result = std::ceil(low);
        if (result > high) result = std::floor(high);
        if (result < low) result = low;  // no whole number in the range
    }
    return result;
}

void Slider::Set(float next, bool notify) {
    if (std::isnan(next)) return;
    const float constrained = Constrain(next);
    // An equal value still needs a redraw, because the range may have changed around it: 0.5 moves
    // from halfway to a quarter when the maximum goes from 1 to 2.
    if (constrained == value) {
        UpdateVisuals();
        return;
    }
    value = constrained;
    UpdateVisuals();
    if (notify) valueChanged.OnNext(value);
}

void Slider::SetValue(float next) { Set(next, true); }
void Slider::SetValueWithoutNotify(float next) { Set(next, false); }

void Slider::SetMinValue(float next) {
    if (std::isnan(next)) return;
    minValue = next;
    Set(value, true);
}

void Slider::SetMaxValue(float next) {
    if (std::isnan(next)) return;
    maxValue = next;
    Set(value, true);
}

void Slider::SetWholeNumbers(bool next) {
    wholeNumbers = next;
    Set(value, true);
}

float Slider::NormalizedValue() const {
    if (minValue == maxValue) return 0.0f;
    // Also holds for a range given the other way round: with minimum 10 and maximum 0, a value of
    // 2 gives -8 / -10 = 0.8.
    return (value - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float normalized) {
    if (std::isnan(normalized)) return;
    Set(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f), true);
}

void Slider::SetDirection(SliderDirection next) {
    direction = next;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect = rect ? Engine::WeakRef<RectTransform>(*rect) : Engine::WeakRef<RectTransform>();
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect = rect ? Engine::WeakRef<RectTransform>(*rect) : Engine::WeakRef<RectTransform>();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float normalized = std::clamp(NormalizedValue(), 0.0f, 1.0f);
    // Anchors count from the left and bottom. At 0.3 a right-to-left slider has along = 0.7, so
    // its fill spans 0.7 to 1 and its handle sits at 0.7.
    const float along = Reversed() ? 1.0f - normalized : normalized;
    const bool horizontal = GetAxis() == Axis::Horizontal;
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 min{0.0f, 0.0f};
        Vector2 max{1.0f, 1.0f};
        float& start = horizontal ? min.x : min.y;
        float& end = horizontal ? max.x : max.y;
        if (Reversed())
            start = along;
        else
            end = along;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.Get()) {
        // Starts from the handle's present anchors so that those across the axis are kept.
        Vector2 min = handle->AnchorMin();
        Vector2 max = handle->AnchorMax();
        (horizontal ? min.x : min.y) = along;
        (horizontal ? max.x : max.y) = along;
        handle->SetAnchors(min, max);
    }
}

void Slider::SetFromPointer(const PointerEventData& data) {
    RectTransform& rect = GetRectTransform();
    Vector2 local;
    if (!rect.ScreenToLocal(data.position, local)) return;
    const LocalRect area = rect.Rect();
    const bool horizontal = GetAxis() == Axis::Horizontal;
    const float length = horizontal ? area.width : area.height;
    // Written as a negation so that a NaN length is refused along with zero and negative ones,
    // before the division.
    if (!(length > 0.0f)) return;
    float t = horizontal ? (local.x - area.x) / length : (local.y - area.y) / length;
    t = std::clamp(t, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) SetFromPointer(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data);
}

}  // namespace Qor::Platform::UI
