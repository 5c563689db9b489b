/*
 * Blends UI properties from the values they have when a transition starts towards the values in a
 * state's configuration. The base routine calls OnStartAnimation() once to store the start values
 * in members, then Sample() with each curve value, so a sample depends on the stored start and not
 * on the sample before it. Targets are looked up again at each call and skipped when they are
 * gone. The composite blends nothing itself and hands the transition to its children, while the
 * shade animation sets its value without blending.
 */
#include <algorithm>

#include "common/Selectables/AnchorSelectableAnimation.h"
#include "common/Selectables/ApplyShadedColorSelectableAnimation.h"
#include "common/Selectables/ColorSelectableAnimation.h"
#include "common/Selectables/CompositeSelectableAnimation.h"
#include "common/Selectables/FadeSelectableAnimation.h"
#include "common/Selectables/OffsetSelectableAnimation.h"
#include "common/Selectables/ScaleSelectableAnimation.h"
#include "platform/core/Vector3.h"
#include "platform/tasks/WhenAll.h"

namespace Qor::Selectables::Presentation {

namespace {

// The negated test also sends NaN to 0. A curve may overshoot, so 1.2 becomes 1 and the blend
// stops at the configured end.
float Clamp01(float t) {
    if (!(t > 0.0f)) return 0.0f;
    return t < 1.0f ? t : 1.0f;
}

// Does not limit t; callers clamp it first. An x from 10 to 20 at t = 0.25 gives 12.5.
Platform::Vector2 Lerp(Platform::Vector2 from, Platform::Vector2 to, float t) {
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
}

}  // namespace

void AnchorSelectableAnimation::OnStartAnimation() {
    if (auto* rect = target.Get()) {
        startAnchorMin = rect->AnchorMin();
        startAnchorMax = rect->AnchorMax();
    }
}

void AnchorSelectableAnimation::Sample(float t, const Config& config) {
    auto* rect = target.Get();
    if (!rect) return;
    t = Clamp01(t);
    rect->SetAnchors(Lerp(startAnchorMin, config.AnchorMin, t),
                     Lerp(startAnchorMax, config.AnchorMax, t));
}

void ColorSelectableAnimation::OnStartAnimation() {
    // The list is rebuilt only when the counts differ. A slot whose graphic is gone keeps its
    // earlier entry.
    if (startColors.size() != graphics.size()) startColors.assign(graphics.size(), {});
    for (std::size_t i = 0; i < graphics.size(); ++i)
        if (auto* graphic = graphics[i].Get()) startColors[i] = graphic->GetColor();
}

void ColorSelectableAnimation::Sample(float t, const Config& config) {
    t = Clamp01(t);
    // Read again at each sample, so a palette value that changes during the transition moves the
    // end point.
    const Platform::Color end = config.Color.Value();
    // The second bound covers graphics added after the start was read, which have no start colour
    // yet.
    for (std::size_t i = 0; i < graphics.size() && i < startColors.size(); ++i)
        if (auto* graphic = graphics[i].Get())
            graphic->SetColor(Platform::Color::Lerp(startColors[i], end, t));
}

void FadeSelectableAnimation::OnStartAnimation() {
    if (startAlphas.size() != graphics.size()) startAlphas.assign(graphics.size(), 0.0f);
    for (std::size_t i = 0; i < graphics.size(); ++i)
        if (auto* graphic = graphics[i].Get()) startAlphas[i] = graphic->GetColor().a;
}

void FadeSelectableAnimation::Sample(float t, const Config& config) {
    t = Clamp01(t);
    // Only the alpha is written: from 0.8 to a target of 0.2, t = 0.5 gives 0.5.
    for (std::size_t i = 0; i < graphics.size() && i < startAlphas.size(); ++i)
        if (auto* graphic = graphics[i].Get())
            graphic->SetAlpha(startAlphas[i] + t * (config.TargetAlpha - startAlphas[i]));
}

void OffsetSelectableAnimation::OnStartAnimation() {
    if (auto* rect = target.Get()) {
        startOffsetMin = rect->OffsetMin();
        startOffsetMax = rect->OffsetMax();
    }
}

void OffsetSelectableAnimation::Sample(float t, const Config& config) {
    auto* rect = target.Get();
    if (!rect) return;
    t = Clamp01(t);
    rect->SetOffsetMin(Lerp(startOffsetMin, config.OffsetMin, t));
    rect->SetOffsetMax(Lerp(startOffsetMax, config.OffsetMax, t));
}

void ScaleSelectableAnimation::OnStartAnimation() {
    // Only x is read, and Sample() writes one factor to all three axes, so an unevenly scaled node
    // becomes uniform at the first sample.
    if (auto* node = target.Get()) startScale = node->LocalScale().x;
}

void ScaleSelectableAnimation::Sample(float t, const Config& config) {
    auto* node = target.Get();
    if (!node) return;
    t = Clamp01(t);
    const float s = startScale + t * (config.TargetScale - startScale);
    node->SetLocalScale({s, s, s});
}

Platform::Tasks::Task<void> CompositeSelectableAnimation::All(
    Transition transition, float duration, const Platform::Tasks::CancellationToken& token) {
    tasks.clear();
    // The member pointer names a virtual method, so each child runs its own override with the same
    // duration and token. Null entries are skipped.
    for (const auto& animation : animations)
        if (animation) tasks.push_back(((*animation).*transition)(duration, token));
    return Platform::Tasks::WhenAll(tasks);
}

Platform::Tasks::Task<void> CompositeSelectableAnimation::TransitionToNormal(
    float duration, Platform::Tasks::CancellationToken token) {
    return All(&ISelectableAnimation::TransitionToNormal, duration, token);
}
Platform::Tasks::Task<void> CompositeSelectableAnimation::TransitionToHighlighted(
    float duration, Platform::Tasks::CancellationToken token) {
    return All(&ISelectableAnimation::TransitionToHighlighted, duration, token);
}
Platform::Tasks::Task<void> CompositeSelectableAnimation::TransitionToPressed(
    float duration, Platform::Tasks::CancellationToken token) {
    return All(&ISelectableAnimation::TransitionToPressed, duration, token);
}
Platform::Tasks::Task<void> CompositeSelectableAnimation::TransitionToDisabled(
    float duration, Platform::Tasks::CancellationToken token) {
    return All(&ISelectableAnimation::TransitionToDisabled, duration, token);
}
Platform::Tasks::Task<void> CompositeSelectableAnimation::TransitionToSelected(
    float duration, Platform::Tasks::CancellationToken token) {
    return All(&ISelectableAnimation::TransitionToSelected, duration, token);
}

}  // namespace Qor::Selectables::Presentation

namespace Qor::ColorPalettes {

// Progress is ignored, so the full offset applies from the first sample and later samples repeat
// it.
void ApplyShadedColorSelectableAnimation::Sample(float, const Config& config) {
    if (auto* apply = target.Get()) apply->SetShadeOffset(config.ShadeOffset);
}

}  // namespace Qor::ColorPalettes
