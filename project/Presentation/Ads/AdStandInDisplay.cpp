/*
 * Builds the advertisement panel from code and reports once how the show ended. Show creates the
 * node tree and hands the countdown label and close button to a Panel component, which counts down
 * each frame. The display keeps a bare pointer to the panel on screen, and the panel holds the
 * display weakly; the panel clears that pointer when it closes or is destroyed. The callback is
 * moved out before it is called, which is what keeps a close followed by a destroy from reporting
 * twice.
 */
#include "project/Presentation/Ads/AdStandInDisplay.h"

#include <cmath>
#include <utility>

#include "platform/core/Color.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "project/Presentation/UI/ScreenFitCanvasScaling.h"

namespace Qor::Falvenor::Presentation {

namespace {

constexpr Platform::Vector2 Reference{540.0f, 960.0f};
constexpr Platform::Color Backdrop{0.06f, 0.07f, 0.10f, 0.97f};
constexpr Platform::Color Card{0.16f, 0.20f, 0.30f, 1.0f};
constexpr Platform::Color Accent{0.98f, 0.76f, 0.22f, 1.0f};
constexpr Platform::Color Text{0.96f, 0.96f, 0.98f, 1.0f};

// Adds a text line anchored across the parent's width at its middle height, so y counts from the
// centre. The size delta makes it 40 units narrower than the parent: 400 in the 440-wide card.
// Raycasts are off so that a label does not take a click meant for what lies under it.
Platform::UI::Label& Line(Platform::Engine::Node& parent, const char* name, const std::string& text,
                          float y, float height, float size, Platform::Color color) {
    Platform::Engine::Node& node = parent.CreateChild(name);
    auto& rect = Platform::UI::RectTransform::Of(node);
    rect.SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    rect.SetAnchoredPosition({0.0f, y});
    rect.SetSizeDelta({-40.0f, height});
    auto& label = node.AddComponent<Platform::UI::Label>();
    label.SetFontSize(size);
    label.SetWrap(true);
    label.SetAlignment(Platform::Render::HorizontalAlignment::Center,
                       Platform::Render::VerticalAlignment::Middle);
    label.SetColor(color);
    label.SetRaycastTarget(false);
    label.SetText(text);
    return label;
}

}  // namespace

void AdStandInDisplay::Show(const std::string& adUnitId, const std::string& placement,
                            double seconds, std::function<void(bool)> closed) {
    // This runs the earlier show's callback before any node of the new one exists.
    if (showing) showing->Close();  // one advertisement on screen at a time
    Platform::Engine::Node& root = engine.CreateNode("AdStandIn", engine.PersistentScene());
    root.AddComponent<Platform::UI::Canvas>().SetSortingOrder(SortingOrder);
    auto& scaler = root.AddComponent<Platform::UI::CanvasScaler>();
    scaler.SetScaleMode(Platform::UI::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(Reference);
    FitCanvasToScreen(scaler);

    Platform::Engine::Node& backdrop = root.CreateChild("Backdrop");
    Platform::UI::RectTransform::Of(backdrop).StretchToParent(0.0f, 0.0f, 0.0f, 0.0f);
    backdrop.AddComponent<Platform::UI::Image>().SetColor(Backdrop);  // takes every pointer

    Platform::Engine::Node& card = backdrop.CreateChild("Card");
    auto& cardRect = Platform::UI::RectTransform::Of(card);
    cardRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    cardRect.SetSizeDelta({440.0f, 520.0f});
    auto& cardImage = card.AddComponent<Platform::UI::Image>();
    cardImage.SetColor(Card);
    cardImage.SetCornerRadius(24.0f);
    // Pointers over the card fall through to the backdrop, which takes them.
    cardImage.SetRaycastTarget(false);
    Line(card, "Header", "ADVERTISEMENT", 190.0f, 50.0f, 30.0f, Accent);
    Line(card, "Placement", placement, 110.0f, 40.0f, 24.0f, Text);
    Line(card, "Unit", "Local ad network · " + adUnitId, 60.0f, 30.0f, 15.0f,
         Platform::Color{0.70f, 0.74f, 0.82f, 1.0f});
    // Starts empty; Panel::Set writes the first text.
    auto& countdown = Line(card, "Countdown", "", -60.0f, 60.0f, 34.0f, Text);

    // A child of the full-screen backdrop, not of the card, so anchors and pivot at (1, 1) put it
    // in the screen's top right corner, 20 units in from both edges.
    Platform::Engine::Node& close = backdrop.CreateChild("Close");
    auto& closeRect = Platform::UI::RectTransform::Of(close);
    closeRect.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    closeRect.SetPivot({1.0f, 1.0f});
    closeRect.SetSizeDelta({64.0f, 64.0f});
    closeRect.SetAnchoredPosition({-20.0f, -20.0f});
    auto& closeImage = close.AddComponent<Platform::UI::Image>();
    closeImage.SetColor(Platform::Color{0.85f, 0.25f, 0.25f, 1.0f});
    closeImage.SetCornerRadius(32.0f);
    auto& closeButton = close.AddComponent<Platform::UI::Button>();
    Line(close, "Label", "X", 0.0f, 64.0f, 30.0f, Text);

    auto& panel = root.AddComponent<Panel>();
    // The display must be owned by a shared_ptr: otherwise weak_from_this gives an empty pointer
    // and the panel could not clear the display's pointer to it.
    panel.Set(weak_from_this(), seconds, std::move(closed), countdown, closeButton);
    showing = &panel;
}

void AdStandInDisplay::Close() {
    if (showing) showing->Close();
}

std::string AdStandInDisplay::CountdownText() const {
    return showing ? showing->CountdownText() : std::string();
}

// onClosed must hold a function, because Close takes an empty one to mean that the show is already
// over. With zero seconds or fewer the show counts as ended from the start.
void AdStandInDisplay::Panel::Set(std::weak_ptr<AdStandInDisplay> display, double seconds,
                                  std::function<void(bool)> onClosed,
                                  Platform::UI::Label& countdownLabel,
                                  Platform::UI::Button& close) {
    owner = std::move(display);
    left = seconds;
    closed = std::move(onClosed);
    countdown = &countdownLabel;
    clicks = close.OnClick().Subscribe([this](const Platform::Rx::Unit&) { Close(); });
    ShowCountdown();
}

void AdStandInDisplay::Panel::ShowCountdown() {
    ended = left <= 0;
    // Seconds are rounded up, so 4.2 left reads "Reward in 5". Taking off 1e-9 keeps a value that
    // rounding left a hair above 5 from reading 6.
    countdownText = ended ? std::string("Reward earned")
                          : "Reward in " + std::to_string(static_cast<int>(std::ceil(left - 1e-9)));
    countdown->SetText(countdownText);
}

void AdStandInDisplay::Panel::OnUpdate() {
    if (ended) return;
    // Unscaled time, so the countdown does not follow changes to the game's time scale.
    left -= GetEngine().Loop().UnscaledDeltaTime();
    ShowCountdown();
}

void AdStandInDisplay::Panel::Close() {
    if (!closed) return;
    auto report = std::move(closed);
    // A moved-from std::function is in an unspecified state, so it is emptied by hand; the guard
    // above and OnDestroy both rely on that.
    closed = nullptr;
    clicks.Dispose();
    // Cleared before the report, so a callback that starts the next show does not find this panel
    // still registered.
    if (const auto display = owner.lock(); display && display->showing == this)
        display->showing = nullptr;
    GetNode().Destroy();
    report(ended);
}

void AdStandInDisplay::Panel::OnDestroy() {
    // The pointer may already belong to a newer show, so only this panel's own entry is cleared.
    if (const auto display = owner.lock(); display && display->showing == this)
        display->showing = nullptr;
    // Taken away without a close (the game shutting down): the advertisement did not end watched.
    if (closed) {
        auto report = std::move(closed);
        closed = nullptr;
        report(false);
    }
}

}  // namespace Qor::Falvenor::Presentation
