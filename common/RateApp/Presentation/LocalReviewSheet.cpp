/*
 * Builds a rating sheet from UI nodes at each Show and returns a task that the sheet's buttons
 * complete. Show creates the view component first, fills its weak button and label references
 * while laying out the sheet, and subscribes the clicks into the view's own subscriptions. A star
 * click goes to Choose, which recolours the row and enables Submit; the other three buttons go to
 * Close, which answers the task and destroys the node. The first outcome stands, whether it is a
 * click, a newer Show or the node's destruction.
 */
#include "common/RateApp/Presentation/LocalReviewSheet.h"

#include <string_view>
#include <utility>

#include "common/UI/UiBuild.h"
#include "platform/core/Color.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Qor::RateApp::Presentation {

using Platform::Color;
using Platform::Vector2;
using Platform::Engine::Node;
using Platform::Kits::Review::ReviewErrorCode;
using Platform::Render::FontWeight;
using Platform::Render::HorizontalAlignment;
using Platform::Render::VerticalAlignment;
using Platform::UI::RectTransform;
using Qor::UI::UiBuild::PlaceTopLeft;

namespace {

// The game's portrait layout, which the canvas scales with the screen like the game's pages.
constexpr Vector2 Reference{540.0f, 960.0f};
constexpr float SheetHeight = 420.0f;
constexpr Color Dim = Color{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color Sheet = Color::FromBytes(255, 255, 255);
constexpr Color Ink = Color::FromBytes(32, 33, 36);
constexpr Color Muted = Color::FromBytes(95, 99, 104);
constexpr Color Accent = Color::FromBytes(1, 135, 95);
constexpr Color StarOff = Color::FromBytes(218, 220, 224);
constexpr Color StarOn = Color::FromBytes(251, 188, 4);
constexpr Color Disabled = Color::FromBytes(232, 234, 237);

Platform::UI::Label& AddLabel(Node& node, std::string text, float fontSize, const Color& color,
                              FontWeight weight = FontWeight::Regular,
                              HorizontalAlignment horizontal = HorizontalAlignment::Left) {
    return Qor::UI::UiBuild::AddLabel(RectTransform::Of(node), std::move(text), fontSize,
                                      horizontal, color, weight);
}

// A button whose face is an image (transparent for a text button) with a centred label.
Platform::UI::Button& AddButton(RectTransform& rect, std::string text, const Color& face,
                                const Color& ink, float fontSize = 18.0f) {
    Node& node = rect.GetNode();
    auto& image = node.AddComponent<Platform::UI::Image>();
    image.SetColor(face);
    // Half the height gives fully rounded ends, for example 24 for the 48-high Submit button. The
    // height is read here once, so the rect must have its size before it is passed in.
    image.SetCornerRadius(rect.Rect().height * 0.5f);
    image.SetRaycastTarget(true);
    auto& button = node.AddComponent<Platform::UI::Button>();
    // The caption is the first child made on the button's node; the star loop in Show finds its
    // label through Child(0) and depends on that.
    Node& caption = node.CreateChild("Text");
    RectTransform::Of(caption).StretchToParent();
    AddLabel(caption, std::move(text), fontSize, ink, FontWeight::Bold,
             HorizontalAlignment::Center);
    return button;
}

}  // namespace

// The index counts from 0, unlike the node names, which run from "Star 1" to "Star 5". Outside 0
// to 4 the result is null.
Platform::UI::Button* LocalReviewSheetView::StarButton(int index) const {
    if (index < 0 || index >= static_cast<int>(starButtons.size())) return nullptr;
    return starButtons[static_cast<std::size_t>(index)].Get();
}

// Lights the first `count` stars and dims the rest, so a later, lower choice also takes stars
// back: with count 3, indices 0 to 2 turn on and 3 and 4 turn off. Submit is enabled on each call
// and needs no way back, as a choice cannot be cleared.
void LocalReviewSheetView::Choose(int count) {
    stars = count;
    for (std::size_t i = 0; i < starLabels.size(); ++i)
        if (auto* label = starLabels[i].Get())
            label->SetColor(static_cast<int>(i) < count ? StarOn : StarOff);
    if (auto* button = submit.Get()) {
        button->SetInteractable(true);
        if (auto* face = button->GetComponent<Platform::UI::Image>()) face->SetColor(Accent);
    }
}

void LocalReviewSheetView::Close(ReviewErrorCode code) {
    // The node outlives this call until the end of the frame, so a second Close can still arrive;
    // the flag makes it do nothing.
    if (closed) return;
    closed = true;
    subscriptions.Clear();
    GetNode().Destroy();
    // The result is set before the delayed destruction reaches OnDestroy, whose attempt to cancel
    // then finds the task already answered and changes nothing.
    answer.TrySetResult(code);
}

// Covers a node destroyed without Close: whoever awaits the answer is released with a cancellation
// instead of waiting forever.
void LocalReviewSheetView::OnDestroy() {
    subscriptions.Clear();
    answer.TrySetCanceled();
}

LocalReviewSheet::LocalReviewSheet(std::shared_ptr<Platform::Engine::EngineHandle> engine,
                                   std::string applicationName)
    : engine(Platform::NotNull(std::move(engine), "engine")),
      applicationName(std::move(applicationName)) {}

Platform::Tasks::Task<ReviewErrorCode> LocalReviewSheet::Show() {
    Platform::Engine::Engine* running = engine->TryGet();
    if (running == nullptr) {
        // A missing engine is reported as an already completed task carrying an error code, so
        // callers handle it like other review errors and need no catch.
        Platform::Tasks::CompletionSource<ReviewErrorCode> failed;
        failed.SetResult(ReviewErrorCode::InternalError);
        return failed.Task();
    }
    // Done before the new sheet is built, so the earlier Show gets its answer and its awaiting
    // caller is not left behind when `open` is replaced below.
    if (auto* previous = open.Get()) previous->Close(ReviewErrorCode::NoError);

    Node& root = running->CreateNode("Review Sheet", running->PersistentScene());
    root.AddComponent<Platform::UI::Canvas>().SetSortingOrder(LocalReviewSheetView::SortingOrder);
    auto& scaler = root.AddComponent<Platform::UI::CanvasScaler>();
    scaler.SetScaleMode(Platform::UI::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(Reference);
    // Matching the width alone keeps the canvas 540 units wide on every screen shape, which the
    // fixed x positions below are laid out for; the height varies, so the sheet is anchored to the
    // bottom edge.
    scaler.SetMatchWidthOrHeight(0.0f);
    auto& view = root.AddComponent<LocalReviewSheetView>();

    Node& dim = root.CreateChild("Dim");
    RectTransform::Of(dim).StretchToParent();
    auto& dimImage = dim.AddComponent<Platform::UI::Image>();
    dimImage.SetColor(Dim);
    dimImage.SetRaycastTarget(true);

    Node& sheet = root.CreateChild("Sheet");
    auto& sheetRect = RectTransform::Of(sheet);
    sheetRect.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    sheetRect.SetPivot({0.5f, 0.0f});
    sheetRect.SetSizeDelta({0.0f, SheetHeight});
    // Pushes the sheet 24 units below the screen edge, the same as its corner radius, which hides
    // the rounded lower corners. Of the 420 units 396 stay visible, so content has to end above
    // that.
    sheetRect.SetAnchoredPosition({0.0f, -24.0f});
    auto& sheetImage = sheet.AddComponent<Platform::UI::Image>();
    sheetImage.SetColor(Sheet);
    sheetImage.SetCornerRadius(24.0f);
    sheetImage.SetRaycastTarget(true);

    // Centred by its numbers: 246 on the left, 48 wide, 246 on the right, together 540.
    auto& handle = PlaceTopLeft(sheet, "Handle", {246.0f, 12.0f}, {48.0f, 5.0f});
    auto& handleImage = handle.GetNode().AddComponent<Platform::UI::Image>();
    handleImage.SetColor(StarOff);
    handleImage.SetCornerRadius(2.5f);

    auto& icon = PlaceTopLeft(sheet, "Icon", {28.0f, 36.0f}, {56.0f, 56.0f});
    auto& iconImage = icon.GetNode().AddComponent<Platform::UI::Image>();
    iconImage.SetColor(Color::FromBytes(58, 92, 168));
    iconImage.SetCornerRadius(14.0f);
    Node& initial = icon.GetNode().CreateChild("Initial");
    RectTransform::Of(initial).StretchToParent();
    AddLabel(initial, applicationName.empty() ? "?" : applicationName.substr(0, 1), 28.0f,
             Color::White, FontWeight::Bold, HorizontalAlignment::Center);

    AddLabel(PlaceTopLeft(sheet, "Name", {100.0f, 38.0f}, {400.0f, 28.0f}).GetNode(),
             applicationName, 20.0f, Ink, FontWeight::Bold);
    AddLabel(PlaceTopLeft(sheet, "Kind", {100.0f, 66.0f}, {400.0f, 24.0f}).GetNode(),
             "Rate this app", 15.0f, Muted);
    AddLabel(PlaceTopLeft(sheet, "Prompt", {28.0f, 116.0f}, {484.0f, 26.0f}).GetNode(),
             "Tell others what you think", 18.0f, Ink);
    AddLabel(PlaceTopLeft(sheet, "Notice", {28.0f, 144.0f}, {484.0f, 22.0f}).GetNode(),
             "Reviews are public and include your account name.", 13.0f, Muted);

    for (int i = 0; i < 5; ++i) {
        // Each star is 64 wide and starts 84 after the one before, a gap of 20. The fifth spans
        // 406 to 470, leaving the same 70 units at the right as at the left.
        auto& star = PlaceTopLeft(sheet, "Star " + std::to_string(i + 1),
                                  {70.0f + 84.0f * static_cast<float>(i), 184.0f}, {64.0f, 64.0f});
        // The face has zero alpha but remains a raycast target, so the whole 64 by 64 square takes
        // the tap, not just the glyph.
        auto& button = AddButton(star, "\xE2\x98\x85", Sheet.WithAlpha(0.0f), StarOff, 44.0f);
        const auto index = static_cast<std::size_t>(i);
        view.starButtons[index] = button;
        view.starLabels[index] = *star.GetNode().Child(0).GetComponent<Platform::UI::Label>();
        const int count = i + 1;
        // The handler holds the view weakly and looks it up at each click, so a click that comes
        // after the view is gone does nothing.
        Platform::Engine::WeakRef<LocalReviewSheetView> self(view);
        view.subscriptions.Add(button.OnClick().Subscribe([self, count](const Platform::Rx::Unit&) {
            if (auto* owner = self.Get()) owner->Choose(count);
        }));
    }

    auto& notNowRect = PlaceTopLeft(sheet, "Not now", {236.0f, 280.0f}, {130.0f, 48.0f});
    auto& notNow = AddButton(notNowRect, "Not now", Sheet.WithAlpha(0.0f), Accent);
    auto& submitRect = PlaceTopLeft(sheet, "Submit", {380.0f, 280.0f}, {130.0f, 48.0f});
    auto& submit = AddButton(submitRect, "Submit", Disabled, Color::White);
    // Submit starts grey and inactive to match the unset rating; Choose changes both together.
    submit.SetInteractable(false);
    auto& errorRect = PlaceTopLeft(sheet, "Simulate an error", {28.0f, 352.0f}, {220.0f, 32.0f});
    auto& error = AddButton(errorRect, "Simulate an error", Sheet.WithAlpha(0.0f), Muted, 13.0f);
    view.submit = submit;
    view.notNow = notNow;
    view.error = error;

    Platform::Engine::WeakRef<LocalReviewSheetView> self(view);
    // The reference to `view` is used just while Show wires the buttons. The click handlers
    // outlive Show and therefore capture the weak `self` and the code instead.
    const auto closeWith = [&view, self](Platform::UI::Button& button, ReviewErrorCode code) {
        view.subscriptions.Add(button.OnClick().Subscribe([self, code](const Platform::Rx::Unit&) {
            if (auto* owner = self.Get()) owner->Close(code);
        }));
    };
    closeWith(submit, ReviewErrorCode::NoError);
    closeWith(notNow, ReviewErrorCode::NoError);
    closeWith(error, ReviewErrorCode::ErrorLaunchingFlow);

    // Kept weakly, since the scene owns the sheet; once the view is destroyed, OpenSheet gives
    // null without any reset here.
    open = view;
    return view.Answer();
}

}  // namespace Qor::RateApp::Presentation
