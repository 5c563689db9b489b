/*
 * Lets presenters render one-off texts through the label's format and tween its colour over time.
 */
#include "common/UI/TextView.h"

#include "platform/tweens/TweenRunner.h"
#include "platform/world/WorldServices.h"

namespace Qor::UI {

void TextView::Set(const std::vector<std::string>& texts) {
    // Each string becomes a present argument, so an empty string still counts towards the format's
    // placeholders.
    Arguments arguments(texts.begin(), texts.end());
    SetText(arguments);
}

Platform::Tweens::TweenHandle TextView::TweenColor(const Platform::Color& color, float duration) {
    auto& runner = Platform::World::WorldServices::Of(GetEngine()).Tweens();
    // The runner can outlive this view, so the callback holds a weak reference and checks it on
    // each step.
    Platform::Engine::WeakRef<TextView> self(*this);
    auto& tween = runner.FromTo<Platform::Color>(GetTextColor(), color, duration,
                                                 [self](Platform::Color value) {
                                                     if (TextView* view = self.Get())
                                                         view->SetTextColor(value);
                                                 });
    tween.SetTarget(LifetimeGuard());
    return tween;
}

}  // namespace Qor::UI
