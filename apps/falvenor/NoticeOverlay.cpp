/*
 * Keeps a notice band in step with a text callback. Create builds a canvas with a band and a label
 * once, then hands the callback and pointers to both to the component; OnUpdate polls the callback
 * and touches the UI only when the text has changed.
 */
#include "apps/falvenor/NoticeOverlay.h"

#include <utility>

#include "platform/core/Color.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Qor::Falvenor::App {

namespace {
// The game's portrait layout, which the canvas scales with the screen like the game's pages.
constexpr Platform::Vector2 Reference{540.0f, 960.0f};
constexpr float BandHeight = 72.0f;
constexpr Platform::Color Band = Platform::Color{0.45f, 0.05f, 0.07f, 0.92f};
constexpr Platform::Color Text = Platform::Color::FromBytes(255, 244, 244);
}  // namespace

NoticeOverlay& NoticeOverlay::Create(Platform::Engine::Engine& engine,
                                     std::function<std::string()> text) {
    Platform::Engine::Node& root = engine.CreateNode("NoticeOverlay", engine.PersistentScene());
    root.AddComponent<Platform::UI::Canvas>().SetSortingOrder(SortingOrder);
    auto& scaler = root.AddComponent<Platform::UI::CanvasScaler>();
    scaler.SetScaleMode(Platform::UI::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(Reference);
    scaler.SetMatchWidthOrHeight(0.0f);

    Platform::Engine::Node& band = root.CreateChild("Band");
    auto& bandRect = Platform::UI::RectTransform::Of(band);
    // Both anchors lie on the bottom edge, so the width follows the parent while the height comes
    // from the size delta alone.
    bandRect.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    bandRect.SetPivot({0.5f, 0.0f});
    bandRect.SetSizeDelta({0.0f, BandHeight});
    bandRect.SetAnchoredPosition({0.0f, 0.0f});
    auto& image = band.AddComponent<Platform::UI::Image>();
    image.SetColor(Band);
    image.SetRaycastTarget(false);

    Platform::Engine::Node& line = band.CreateChild("Text");
    Platform::UI::RectTransform::Of(line).StretchToParent(12.0f, 6.0f, 12.0f, 6.0f);
    auto& label = line.AddComponent<Platform::UI::Label>();
    label.SetFontSize(15.0f);
    label.SetWrap(true);
    label.SetAlignment(Platform::Render::HorizontalAlignment::Center,
                       Platform::Render::VerticalAlignment::Middle);
    label.SetColor(Text);
    label.SetRaycastTarget(false);
    // Must start hidden to agree with the empty `shown`: OnUpdate returns early on equal texts, so
    // a visible band would stay up until the first notice came and went.
    band.SetActive(false);

    // The component sits on the root, not on the band it hides. OnUpdate uses `band` and `label`
    // unchecked, so both must be set before the first update.
    auto& overlay = root.AddComponent<NoticeOverlay>();
    overlay.text = std::move(text);
    overlay.band = &band;
    overlay.label = &label;
    return overlay;
}

void NoticeOverlay::OnUpdate() {
    // Calling an empty std::function throws, so a missing callback counts as "no notice".
    std::string next = text ? text() : std::string();
    if (next == shown) return;
    shown = std::move(next);
    label->SetText(shown);
    band->SetActive(!shown.empty());
}

}  // namespace Qor::Falvenor::App
