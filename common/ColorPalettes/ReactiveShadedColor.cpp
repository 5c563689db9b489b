/*
 * Keeps a palette, a shade and the observable colour shown for them, and moves that colour at once
 * or through a tween. The Set overloads all reduce to SetInternal, where a null palette or an
 * empty shade means "keep the current one". Bound targets are ordinary subscribers of the colour,
 * so they follow jumps and tween steps alike.
 */
#include "common/ColorPalettes/ReactiveShadedColor.h"

#include <utility>

#include "platform/engine/WeakRef.h"
#include "platform/tweens/TweenRunner.h"
#include "platform/ui/Graphic.h"
#include "platform/world/SpriteShape.h"

namespace Qor::ColorPalettes {

namespace {

// The handle is taken by value, so the coroutine keeps its own copy when a later Set replaces the
// member.
Platform::Tasks::Task<void> AwaitTween(Platform::Tweens::TweenHandle tween) {
    Platform::Tasks::Task<void> ended = tween.ToTask();
    co_await ended.Completion();  // a tween stopped by a later Set ends this quietly
}

}  // namespace

ReactiveShadedColor::ReactiveShadedColor(const ShadedColor& value,
                                         Platform::Tweens::TweenRunner& runner)
    : color(value.Value()), config(value.Config()), shade(value.Shade()), runner(&runner) {}

ReactiveShadedColor::~ReactiveShadedColor() { tween.Kill(); }

Platform::Color ReactiveShadedColor::GetCurrentColor() const {
    return config ? config->Get(shade) : Platform::Color::White;
}

Platform::Tasks::Task<void> ReactiveShadedColor::Set(std::shared_ptr<const ShadedColorConfig> c) {
    return SetInternal(std::move(c), std::nullopt, 0.0f);
}
Platform::Tasks::Task<void> ReactiveShadedColor::Set(std::shared_ptr<const ShadedColorConfig> c,
                                                     float duration) {
    return SetInternal(std::move(c), std::nullopt, duration);
}
Platform::Tasks::Task<void> ReactiveShadedColor::Set(ShadeType s) {
    return SetInternal(nullptr, s, 0.0f);
}
Platform::Tasks::Task<void> ReactiveShadedColor::Set(ShadeType s, float duration) {
    return SetInternal(nullptr, s, duration);
}
Platform::Tasks::Task<void> ReactiveShadedColor::Set(std::shared_ptr<const ShadedColorConfig> c,
                                                     ShadeType s) {
    return SetInternal(std::move(c), s, 0.0f);
}
Platform::Tasks::Task<void> ReactiveShadedColor::Set(std::shared_ptr<const ShadedColorConfig> c,
                                                     ShadeType s, float duration) {
    return SetInternal(std::move(c), s, duration);
}

Platform::Tasks::Task<void> ReactiveShadedColor::SetInternal(
    std::shared_ptr<const ShadedColorConfig> nextConfig, std::optional<ShadeType> nextShade,
    float animationDuration) {
    // Comes first so that the old tween cannot overwrite the new colour, and so that a new tween
    // starts from the value reached so far.
    tween.Kill();
    // Since null keeps the palette, Set can replace a palette but not remove it.
    if (nextConfig) config = std::move(nextConfig);
    if (nextShade) shade = *nextShade;
    // Written as a negation so that a NaN duration also takes the immediate path.
    if (!(animationDuration > 0.0f)) {
        color.Set(GetCurrentColor());
        return Platform::Tasks::CompletedTask();
    }
    Platform::Rx::ReactiveProperty<Platform::Color>* target = &color;
    auto& made =
        runner->FromTo<Platform::Color>(color.Value(), GetCurrentColor(), animationDuration,
                                        [target](Platform::Color value) { target->Set(value); });
    // The step holds a raw pointer to color, so the tween is tied to alive, whose weak reference
    // expires with this object.
    made.SetTarget(std::weak_ptr<const void>(alive));
    // Stored so that the next Set or the destructor can stop it.
    tween = made;
    return AwaitTween(tween);
}

Platform::Rx::Disposable ReactiveShadedColor::Bind(Platform::UI::Graphic& graphic) {
    // The subscription may outlive the graphic; the weak reference then yields null and the colour
    // is dropped.
    Platform::Engine::WeakRef<Platform::UI::Graphic> target(graphic);
    return color.Subscribe([target](const Platform::Color& value) {
        if (auto* shown = target.Get()) shown->SetColor(value);
    });
}

Platform::Rx::Disposable ReactiveShadedColor::Bind(Platform::World::SpriteShape& sprite) {
    Platform::Engine::WeakRef<Platform::World::SpriteShape> target(sprite);
    return color.Subscribe([target](const Platform::Color& value) {
        if (auto* shown = target.Get()) shown->SetColor(value);
    });
}

}  // namespace Qor::ColorPalettes
