#pragma once
#include <memory>
#include <optional>

#include "common/ColorPalettes/ShadedColor.h"
#include "platform/core/Color.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/Task.h"
#include "platform/tweens/TweenHandle.h"

namespace Qor::Platform::Tweens {
class TweenRunner;
}  // namespace Qor::Platform::Tweens
namespace Qor::Platform::UI {
class Graphic;
}  // namespace Qor::Platform::UI
namespace Qor::Platform::World {
class SpriteShape;
}  // namespace Qor::Platform::World

namespace Qor::ColorPalettes {

// An observable colour that follows a palette entry and can move between entries over time.
//
// Set(...) stops the running tween where it stands, stores the palette and the shade (a missing
// one keeps the current), and then either sets Color to GetCurrentColor() at once (a duration at
// most 0, or none) or tweens it linearly from the value it holds to GetCurrentColor() over the
// duration in scaled game time on `runner`, every step setting Color. The task of a Set ends when
// its colour has been reached, or when a later Set stopped its tween (quietly, not cancelled).
//
// Bind(target) sets every colour Color delivers (the current one first) on the target; the
// handle is the caller's. Lifetime: the object must outlive the runner's steps of its tween or
// be destroyed after Stop; its destructor stops the tween.
class ReactiveShadedColor final {
public:
    ReactiveShadedColor(const ShadedColor& color, Platform::Tweens::TweenRunner& runner);
    ~ReactiveShadedColor();
    ReactiveShadedColor(const ReactiveShadedColor&) = delete;
    ReactiveShadedColor& operator=(const ReactiveShadedColor&) = delete;

    Platform::Rx::IReadOnlyReactiveProperty<Platform::Color>& Color() noexcept { return color; }

    Platform::Tasks::Task<void> Set(std::shared_ptr<const ShadedColorConfig> config);
    Platform::Tasks::Task<void> Set(std::shared_ptr<const ShadedColorConfig> config,
                                    float animationDuration);
    Platform::Tasks::Task<void> Set(ShadeType shade);
    Platform::Tasks::Task<void> Set(ShadeType shade, float animationDuration);
    Platform::Tasks::Task<void> Set(std::shared_ptr<const ShadedColorConfig> config,
                                    ShadeType shade);
    Platform::Tasks::Task<void> Set(std::shared_ptr<const ShadedColorConfig> config,
                                    ShadeType shade, float animationDuration);

    Platform::Rx::Disposable Bind(Platform::UI::Graphic& graphic);
    Platform::Rx::Disposable Bind(Platform::World::SpriteShape& sprite);

    // White without a palette, else the palette's colour of the stored shade.
    Platform::Color GetCurrentColor() const;

private:
    Platform::Tasks::Task<void> SetInternal(std::shared_ptr<const ShadedColorConfig> nextConfig,
                                            std::optional<ShadeType> nextShade,
                                            float animationDuration);

    Platform::Rx::ReactiveProperty<Platform::Color> color;
    std::shared_ptr<const ShadedColorConfig> config;
    ShadeType shade;
    Platform::Tweens::TweenRunner* runner;
    Platform::Tweens::TweenHandle tween;
    std::shared_ptr<int> alive = std::make_shared<int>(0);  // the tween's guard
};

}  // namespace Qor::ColorPalettes
