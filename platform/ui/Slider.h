#pragma once
#include "platform/engine/WeakRef.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace Qor::Platform::UI {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between a minimum and a maximum, set in code or by pressing and dragging along the
// slider's rectangle (a drag starts at once, without a threshold, while interactable).
//
// Value rules: a value is clamped to the range (MinValue and MaxValue may be given either way
// round: the range is from the smaller to the larger); with WholeNumbers it is then rounded to
// the nearest whole number, halves to the even neighbour, and a rounded value that left the range
// is brought back to the nearest whole number inside it (the smaller end when the range holds no
// whole number). NaN is refused: the value stays as it was. Changing the range or WholeNumbers
// applies the rules to the current value again. OnValueChanged delivers every change of the value
// (none for a set that leaves it equal), synchronously; SetValueWithoutNotify delivers nothing.
//
// Visuals: the fill rectangle's anchors run from the start edge to the normalized value, and the
// handle's anchors sit at the normalized value, along the direction.
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    Slider() = default;
    ~Slider() override;

    float MinValue() const noexcept { return minValue; }
    float MaxValue() const noexcept { return maxValue; }
    void SetMinValue(float value);
    void SetMaxValue(float value);
    bool WholeNumbers() const noexcept { return wholeNumbers; }
    void SetWholeNumbers(bool value);
    float Value() const noexcept { return value; }
    void SetValue(float next);
    void SetValueWithoutNotify(float next);
    // The value's place in the range, 0 to 1 (0 for an empty range).
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);
    SliderDirection Direction() const noexcept { return direction; }
    void SetDirection(SliderDirection value);

    Rx::Observable<float> OnValueChanged() { return valueChanged; }

    void SetFillRect(RectTransform* rect);
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

private:
    float Constrain(float input) const;
    void Set(float next, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& data);
    bool Reversed() const noexcept {
        return direction == SliderDirection::RightToLeft ||
               direction == SliderDirection::TopToBottom;
    }
    Axis GetAxis() const noexcept {
        return direction == SliderDirection::LeftToRight ||
                       direction == SliderDirection::RightToLeft
                   ? Axis::Horizontal
                   : Axis::Vertical;
    }

    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Rx::Subject<float> valueChanged;
    Engine::WeakRef<RectTransform> fillRect;
    Engine::WeakRef<RectTransform> handleRect;
};

}  // namespace Qor::Platform::UI
