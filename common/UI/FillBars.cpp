/*
 * Moves five kinds of bar to the value their model delivers. Each OnModelChanged maps the value to
 * a pivot, a width or a slider position, and four of the bars then animate towards it on the
 * world's tween runner, setting it directly when there is no runner; the whole-number bar always
 * sets its slider at once. An animated bar keeps the handle of its latest tween, so that a new
 * value or the bar's destruction can end it. The two pivot bars share PivotSequence.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "common/UI/FillBar.h"
#include "common/UI/FillBarReactiveFloatProperty.h"
#include "common/UI/FillBarStepToWholeNumbers.h"
#include "common/UI/MaskFillBar.h"
#include "common/UI/SliderFillBar.h"
#include "platform/core/Format.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/Waits.h"
#include "platform/tweens/Sequence.h"
#include "platform/tweens/TweenRunner.h"
#include "platform/world/WorldServices.h"

namespace Qor::UI {

namespace {

float Clamp01(float v) {
    if (!(v > 0.0f)) return 0.0f;  // NaN too
    return v < 1.0f ? v : 1.0f;
}

// Null when the engine has no world services; callers then write the final value themselves.
Platform::Tweens::TweenRunner* RunnerOf(Platform::Engine::Engine& engine) {
    auto* services = Platform::World::WorldServices::TryOf(engine);
    return services ? &services->Tweens() : nullptr;
}

// A sequence that moves `rect`'s pivot x to `pivotX` over `duration` and flashes `graphics`
// (opaque at once, fading to clear over `flashDuration`), all with a quadratic ease-out.
Platform::Tweens::TweenHandle PivotSequence(
    Platform::Tweens::TweenRunner& runner, Platform::UI::RectTransform& rect, float pivotX,
    float duration, const std::vector<Platform::Engine::WeakRef<Platform::UI::Graphic>>& graphics,
    float flashDuration, std::weak_ptr<const void> guard) {
    Platform::Tweens::Sequence& sequence = runner.CreateSequence();
    sequence.SetTarget(std::move(guard));
    // The callbacks run on later frames, when the rectangle may be gone, so they hold a weak
    // reference and look it up each time.
    Platform::Engine::WeakRef<Platform::UI::RectTransform> target(rect);
    // The pivot tween starts from wherever the pivot stands, so replacing an interrupted animation
    // causes no jump. Everything is inserted at time 0 and runs side by side, which lets the flash
    // outlast the movement.
    sequence.Insert(0.0f, runner
                              .To<float>([target] { return target ? target->Pivot().x : 0.0f; },
                                         [target](float x) {
                                             // The pivot's y is read afresh at each step, so a
                                             // change made to it meanwhile is kept.
                                             if (auto* r = target.Get())
                                                 r->SetPivot({x, r->Pivot().y});
                                         },
                                         pivotX, duration)
                              .SetEase(Platform::Tweens::Ease::OutQuad));
    for (const auto& graphic : graphics) {
        if (!graphic.Get()) continue;
        Platform::Engine::WeakRef<Platform::UI::Graphic> flashed = graphic;
        sequence.InsertCallback(0.0f, [flashed] {
            if (auto* g = flashed.Get()) g->SetAlpha(1.0f);
        });
        sequence.Insert(0.0f, runner
                                  .FromTo<float>(1.0f, 0.0f, flashDuration,
                                                 [flashed](float alpha) {
                                                     if (auto* g = flashed.Get())
                                                         g->SetAlpha(alpha);
                                                 })
                                  .SetEase(Platform::Tweens::Ease::OutQuad));
    }
    return sequence;
}

}  // namespace

// --- FillBar ----------------------------------------------------------------------------------

float FillBar::PivotOf(float v) const {
    // With the default pivots 1 and 0, a value of 0.25 gives 1 + 0.25 x (0 - 1) = 0.75, and a
    // value of 2 is clamped and gives 0.
    return emptyPivotX + Clamp01(v) * (fullPivotX - emptyPivotX);
}

void FillBar::SetPivotX(float x) {
    if (auto* rect = fillBarTransform.Get()) rect->SetPivot({x, rect->Pivot().y});
}

void FillBar::OnEnable() {
    // Raised before the base class runs, because the current value is delivered inside that call
    // and must be set without animation.
    isFirstFrameSinceEnabled = true;
    ReactiveAssetReferenceComponent<float>::OnEnable();
    // The delivery above may have switched the bar off. No routine starts then, and the flag stays
    // raised until a later enabling.
    if (IsActiveAndEnabled()) static_cast<void>(StartRoutine(&FillBar::EndOfFirstFrame, this));
}

Platform::Tasks::Task<void> FillBar::EndOfFirstFrame(Platform::Tasks::CancellationToken token) {
    Platform::Tasks::Task<void> wait =
        Platform::Tasks::WaitForPhase(Platform::Tasks::FramePhase::LastPostLateUpdate, token);
    co_await std::move(wait);
    // A cancelled wait leaves the flag raised, so the end of an earlier enabling cannot switch
    // animation on.
    if (token.IsCancellationRequested()) co_return;
    isFirstFrameSinceEnabled = false;
}

void FillBar::OnModelChanged(const float& model) {
    if (isFirstFrameSinceEnabled) {
        SetPivotX(PivotOf(model));
        return;
    }
    // Stopped before the new sequence is made; otherwise two tweens would write the same pivot.
    animationSequence.Kill();
    auto* rect = fillBarTransform.Get();
    if (!rect) return;
    Platform::Tweens::TweenRunner* runner = RunnerOf(GetEngine());
    if (!runner) {
        SetPivotX(PivotOf(model));
        return;
    }
    animationSequence = PivotSequence(*runner, *rect, PivotOf(model), changeAnimationDuration,
                                      flashGraphics, changeAnimationDuration, LifetimeGuard());
}

void FillBar::OnDestroy() {
    animationSequence.Kill();
    ReactiveAssetReferenceComponent<float>::OnDestroy();
}

void FillBar::ValidateInEditor() { SetPivotX(PivotOf(fillValue)); }

// --- FillBarReactiveFloatProperty --------------------------------------------------------------

void FillBarReactiveFloatProperty::OnEnable() {
    // Cleared before the enabling delivery, so that it is the value set at once.
    setSinceEnabled = false;
    ReactiveAssetReferenceComponent<float>::OnEnable();
}

void FillBarReactiveFloatProperty::OnModelChanged(const float& value) {
    float model = value;
    // Tested on the raw value, before any mapping. This return leaves setSinceEnabled alone, so
    // after a hidden full value the next one that reaches the placement below is still set at
    // once.
    if (model >= 1.0f && hideIfFull) {
        if (auto* node = visuals.Get()) node->SetActive(false);
        return;
    }
    if (auto* node = visuals.Get(); node && !node->ActiveSelf()) node->SetActive(true);
    // The curve may return values outside 0 to 1; the clamp in the next step brings them back into
    // range.
    if (overrideMapping) model = mappingCurve.Evaluate(model);
    auto* rect = fillBarTransform.Get();
    if (!rect) return;
    // The same place as FillBar's rule, written as a blend: with pivots 1 and 0, a model of 0.25
    // gives 0 x 0.25 + 1 x 0.75 = 0.75.
    const float target = fullPivotX * Clamp01(model) + emptyPivotX * (1.0f - Clamp01(model));
    // The curve's input is the distance in pivot units. With the default curve, a move of 0.5
    // takes 0.4 s, and its flash 0.8 s.
    float duration = changeAnimationCurveByDelta.Evaluate(std::abs(target - rect->Pivot().x));
    // A duration of 0 sends the first placed value into the direct branch below.
    if (!setSinceEnabled) {
        setSinceEnabled = true;
        duration = 0.0f;
    }
    animationSequence.Kill();
    Platform::Tweens::TweenRunner* runner = RunnerOf(GetEngine());
    // The negated comparison also catches NaN, along with zero, negative and denormal durations.
    if (!(duration >= std::numeric_limits<float>::min()) || !runner) {
        rect->SetPivot({target, rect->Pivot().y});
        return;
    }
    animationSequence = PivotSequence(*runner, *rect, target, duration, flashGraphics,
                                      2.0f * duration, LifetimeGuard());
}

void FillBarReactiveFloatProperty::OnDestroy() {
    animationSequence.Kill();
    ReactiveAssetReferenceComponent<float>::OnDestroy();
}

// --- FillBarStepToWholeNumbers -----------------------------------------------------------------

void FillBarStepToWholeNumbers::OnCreate() {
    ReactiveAssetReferenceComponent<float>::OnCreate();
    if (auto* s = slider.Get()) s->SetWholeNumbers(true);
    // An earlier SetRange has already stored and applied its range, so there is nothing to apply
    // again.
    if (!hasRangeBeenSet) SetRange(range);
}

void FillBarStepToWholeNumbers::SetRange(IntRange value) {
    hasRangeBeenSet = true;
    range = value;
    if (auto* s = slider.Get()) {
        s->SetMinValue(static_cast<float>(value.x));
        s->SetMaxValue(static_cast<float>(value.y));
    }
    // A range of 2 to 5 activates dividers 0, 1 and 2. The subtraction is done in long long so
    // that extreme bounds cannot overflow int, and a maximum below the minimum switches every
    // divider off.
    for (std::size_t i = 0; i < dividers.size(); ++i)
        if (auto* divider = dividers[i].Get())
            divider->SetActive(static_cast<long long>(i) <
                               static_cast<long long>(value.y) - value.x);
    if (auto* text = maxValueText.Get()) text->Set(Platform::Format("{0}", value.y));
}

void FillBarStepToWholeNumbers::OnModelChanged(const float& value) {
    float model = value;
    // In a range of 2 to 10, a normalised 0.5 becomes 0.5 x 8 + 2 = 6. Without the flag the model
    // is taken as a value already in the range's units.
    if (useNormalizedValue)
        model =
            Clamp01(model) * static_cast<float>(range.y - range.x) + static_cast<float>(range.x);
    auto* s = slider.Get();
    // Without a slider the current text is left as it was, since it is written from the slider's
    // value.
    if (!s) return;
    s->SetValue(std::floor(model));
    // Read back from the slider rather than from the model, so the text agrees with what the
    // slider holds.
    if (auto* text = currentValueText.Get()) text->Set(Platform::Format("{0}", s->Value()));
}

// --- MaskFillBar --------------------------------------------------------------------------------

float MaskFillBar::WidthOf(float v) const {
    // A range of 20 to 220 turns 0.5 into a width of 120.
    return widthRange.x + Clamp01(v) * (widthRange.y - widthRange.x);
}

void MaskFillBar::OnModelChanged(const float& model) {
    sequence.Kill();
    auto* rect = target.Get();
    if (!rect) return;
    const float width = WidthOf(model);
    const float current = rect->Size().x;
    // The duration depends on the change as a share of the full range: going from 50 to 150 in a
    // range of 0 to 200 looks up the curve at 0.5.
    const float span = widthRange.y - widthRange.x;
    // An empty range would make the change NaN or infinite: it moves nothing relative to itself.
    const float relative =
        span != 0.0f && std::isfinite(span) ? std::abs(current - width) / span : 0.0f;
    // The span is negative when the range runs from wide to narrow, hence the second absolute
    // value.
    const float duration = durationByDelta.Evaluate(std::abs(relative));
    Platform::Tweens::TweenRunner* runner = RunnerOf(GetEngine());
    const Platform::Vector2 size{width, rect->Size().y};
    // Zero, negative, NaN and infinite durations are all refused here, and the width is set
    // directly.
    if (!runner || !(duration > 0.0f) || !std::isfinite(duration)) {
        rect->SetSizeWithCurrentAnchors(Platform::UI::Axis::Horizontal, size.x);
        return;
    }
    Platform::Tweens::Sequence& made = runner->CreateSequence();
    made.SetTarget(LifetimeGuard());
    Platform::Engine::WeakRef<Platform::UI::RectTransform> resized(*rect);
    made.Append(runner
                    ->To<float>([resized] { return resized ? resized->Size().x : 0.0f; },
                                [resized](float w) {
                                    if (auto* r = resized.Get())
                                        r->SetSizeWithCurrentAnchors(Platform::UI::Axis::Horizontal,
                                                                     w);
                                },
                                size.x, duration)
                    .SetEase(Platform::Tweens::Ease::OutCubic));
    sequence = made;
}

void MaskFillBar::OnDestroy() {
    sequence.Kill();
    ReactiveAssetReferenceComponent<float>::OnDestroy();
}

// --- SliderFillBar ------------------------------------------------------------------------------

float SliderFillBar::SliderValueOf(float amount) const {
    // The zero test keeps the division below defined. 30 of 120 gives 0.25, and an amount above
    // the maximum gives more than 1, since nothing is clamped here.
    if (maxAmount == 0 || std::isnan(amount)) return 0.0f;  // an empty bar
    return amount / static_cast<float>(maxAmount);
}

void SliderFillBar::ColorFill(float amount) {
    // Reaching the maximum exactly counts as filled, while NaN fails the comparison and takes the
    // filling colour.
    const Platform::Color& color =
        amount >= static_cast<float>(maxAmount) ? filledColor : fillingColor;
    for (const auto& graphic : fillGraphics)
        if (auto* g = graphic.Get()) g->SetColor(color);
}

void SliderFillBar::WriteTextAndSlider(float amount) {
    // Rounding down keeps 9.9 of 10 at "9/10" until the maximum is really reached. A non-finite
    // amount is written as 0, because converting it to an integer would be undefined. The "MAX"
    // override changes only the text; the slider still follows the amount.
    if (auto* text = textView.Get()) {
        if (overrideTextToMax)
            text->Set(std::string("MAX"));
        else
            text->Set(Platform::Format(
                "{0}/{1}",
                static_cast<long long>(std::isfinite(amount) ? std::floor(amount) : 0.0f),
                maxAmount));
    }
    if (auto* s = slider.Get()) s->SetValue(SliderValueOf(amount));
}

void SliderFillBar::OnModelChanged(const float& model) {
    ColorFill(model);
    if (animateDuration > 0.0f)
        Animate(model, 0.0f);
    else
        WriteTextAndSlider(model);
    // Updated last, because Animate needs the previous amount as its starting point.
    oldAmount = model;
}

void SliderFillBar::Animate(float newAmount, float delayInSeconds) {
    // A running tween is brought to its end first. Its target was oldAmount, which is where the
    // new tween starts.
    tween.Complete();
    // The colour follows the new amount at once, while text and slider travel towards it.
    ColorFill(newAmount);
    // Puts the starting amount on display, so that it shows during any delay before the tween
    // begins.
    WriteTextAndSlider(oldAmount);
    Platform::Tweens::TweenRunner* runner = RunnerOf(GetEngine());
    if (!runner) {
        WriteTextAndSlider(newAmount);
        return;
    }
    // The tween's callback holds the bar weakly and writes nothing once the bar is gone.
    Platform::Engine::WeakRef<SliderFillBar> self(*this);
    auto& made = runner->FromTo<float>(oldAmount, newAmount, animateDuration, [self](float amount) {
        if (auto* bar = self.Get()) bar->WriteTextAndSlider(amount);
    });
    made.SetEase(Platform::Tweens::Ease::OutQuad).SetDelay(delayInSeconds);
    made.SetTarget(LifetimeGuard());
    tween = made;
}

void SliderFillBar::OnDestroy() {
    tween.Complete();
    ReactiveAssetReferenceComponent<float>::OnDestroy();
}

}  // namespace Qor::UI
