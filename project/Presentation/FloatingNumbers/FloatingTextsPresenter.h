#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/UI/TextView.h"
#include "platform/core/Color.h"
#include "platform/core/Vector3.h"
#include "platform/engine/Component.h"
#include "platform/engine/Template.h"
#include "platform/engine/WeakRef.h"
#include "platform/tweens/TweenSettings.h"

namespace Qor::Falvenor::FloatingNumbers::Presentation {

class FloatingTextsPresenter;

// The holder asset through which presenters reach the game's FloatingTextsPresenter.
class FloatingTextsPresenterReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<Platform::Engine::WeakRef<FloatingTextsPresenter>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

// The one pooled source of rising texts. Show takes a label from the pool (or copies the template
// under this component's node when the pool is empty), places it at a world point, activates it,
// puts the text into its argument slot 0 and colours it, then plays once, together: its world y
// from (y + MoveUp.start) to (y + MoveUp.end), its colour's alpha from Fade.start to Fade.end and
// its uniform scale from Scale.start to Scale.end (both times the template's local x scale and the
// call's scale), each with its own timing. When they have finished the label is deactivated and
// goes back to the pool, so the labels grow to the largest number rising at once and then stay.
// The labels keep their world place while they rise (a camera canvas may move under them).
//
// When the component starts it sets itself as the value of its holder (SetAsset) and, on a root
// node, marks its node to survive scene loads. The template's root needs a TextView.
class FloatingTextsPresenter final : public Platform::Engine::Component {
public:
    // --- scene data ---
    void SetAsset(std::shared_ptr<FloatingTextsPresenterReactiveAsset> value) {
        asset = std::move(value);
    }
    // Whether a root node is marked to survive scene loads when the component starts (default);
    // a scene that owns what the component depends on keeps it its own.
    void SetSurvivesSceneLoads(bool value) noexcept { survivesSceneLoads = value; }
    void SetTemplate(Platform::Engine::Template value) { labelTemplate.emplace(std::move(value)); }
    Platform::Tweens::TweenSettings<float> moveUpTween{
        0.0f, 1.1f, {0.8f, Platform::Tweens::Ease::OutCubic}};
    Platform::Tweens::TweenSettings<float> fadeTween{
        1.0f, 0.0f, {0.35f, Platform::Tweens::Ease::InQuad, 1, {}, 0.45f}};
    Platform::Tweens::TweenSettings<float> scaleTween{
        1.5f, 1.0f, {0.2f, Platform::Tweens::Ease::OutQuad}};

    // `text`: any value a TextView shows (a BigDouble shows its big-number text).
    template <class T>
    void Show(const T& text, const Platform::Vector3& position, const Platform::Color& color,
              float scale) {
        Qor::UI::TextView* view = Take();
        if (view == nullptr) return;
        view->Set(text, 0);
        Animate(*view, position, color, scale);
    }

    // Labels made so far and labels waiting in the pool.
    std::size_t LabelsMade() const noexcept { return labelsMade; }
    std::size_t PooledCount() const noexcept { return pool.size(); }

protected:
    void OnStart() override;

private:
    Qor::UI::TextView* Take();
    void Animate(Qor::UI::TextView& view, const Platform::Vector3& position,
                 const Platform::Color& color, float scale);
    void GiveBack(Qor::UI::TextView& view);

    std::shared_ptr<FloatingTextsPresenterReactiveAsset> asset;
    bool survivesSceneLoads = true;
    std::optional<Platform::Engine::Template> labelTemplate;
    float templateScale = 1.0f;
    std::vector<Platform::Engine::WeakRef<Qor::UI::TextView>> pool;
    std::size_t labelsMade = 0;
};

}  // namespace Qor::Falvenor::FloatingNumbers::Presentation
