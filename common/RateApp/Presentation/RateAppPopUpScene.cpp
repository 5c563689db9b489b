/*
 * Lays out the rating pop-up in code and hands its buttons to a presenter on the root. Build
 * creates the canvas, a dim layer, a bordered card with its texts and four buttons, then sorts the
 * buttons into the presenter's three lists next to the controller. No click is handled here, so
 * what a button does depends on the list it is put in. Builder wraps Build with its arguments, so
 * the scene can be made later from the scene handle alone.
 */
#include "common/RateApp/Presentation/RateAppPopUpScene.h"

#include <utility>

#include "common/RateApp/RateAppPopUpPresenter.h"
#include "common/UI/UiBuild.h"
#include "platform/core/Color.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Qor::RateApp::Presentation::RateAppPopUpScene {

using Platform::Color;
using Platform::Vector2;
using Platform::Engine::Node;
using Platform::Render::FontWeight;
using Platform::Render::HorizontalAlignment;
using Platform::Render::VerticalAlignment;
using Platform::UI::RectTransform;
using Qor::UI::UiBuild::PlaceTopLeft;

namespace {

constexpr Vector2 Reference{540.0f, 960.0f};
// The outer size, border included. The face inside is 3 units smaller on each side, 454 by 434,
// and the positions of texts and buttons are measured in the face.
constexpr Vector2 CardSize{460.0f, 440.0f};
constexpr Color Dim = Color{0.02f, 0.03f, 0.08f, 0.7f};
constexpr Color Card = Color::FromBytes(36, 42, 66);
constexpr Color CardEdge = Color::FromBytes(92, 104, 156);
constexpr Color Title = Color::FromBytes(255, 236, 179);
constexpr Color Body = Color::FromBytes(214, 219, 240);
constexpr Color Star = Color::FromBytes(255, 196, 48);
constexpr Color RateFace = Color::FromBytes(76, 175, 80);
constexpr Color LaterFace = Color::FromBytes(70, 82, 128);
constexpr Color Quiet = Color::FromBytes(160, 168, 200);

// Wrapping is on for every label, button captions included, which lets the long body sentence
// break into lines inside its 386-wide box.
Platform::UI::Label& AddLabel(Node& node, std::string text, float fontSize, const Color& color,
                              FontWeight weight = FontWeight::Regular) {
    auto& label = Qor::UI::UiBuild::AddLabel(RectTransform::Of(node), std::move(text), fontSize,
                                             HorizontalAlignment::Center, color, weight);
    label.SetWrap(true);
    return label;
}

Platform::UI::Button& AddButton(RectTransform& rect, std::string text, const Color& face,
                                const Color& ink, float fontSize) {
    Node& node = rect.GetNode();
    auto& image = node.AddComponent<Platform::UI::Image>();
    image.SetColor(face);
    image.SetCornerRadius(14.0f);
    // The image is what receives the tap, so even a button with a fully transparent face needs
    // one.
    image.SetRaycastTarget(true);
    auto& button = node.AddComponent<Platform::UI::Button>();
    Node& caption = node.CreateChild("Text");
    RectTransform::Of(caption).StretchToParent();
    AddLabel(caption, std::move(text), fontSize, ink, FontWeight::Bold);
    return button;
}

}  // namespace

void Build(Platform::Engine::Scene scene,
           std::shared_ptr<RateAppPopUpControllerReactiveAsset> controller,
           const std::string& applicationName) {
    // Checked before the first node is made, so a missing controller leaves the scene untouched.
    if (!controller) throw Platform::ArgumentNullException("controller");
    Node& root = scene.CreateRoot("Rate App Pop-Up");
    root.AddComponent<Platform::UI::Canvas>();
    auto& scaler = root.AddComponent<Platform::UI::CanvasScaler>();
    scaler.SetScaleMode(Platform::UI::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(Reference);
    // Scaling follows the width alone: the canvas is 540 units wide on every screen, and the
    // 460-wide card keeps 40 units free on either side.
    scaler.SetMatchWidthOrHeight(0.0f);

    Node& dim = root.CreateChild("Dim");
    RectTransform::Of(dim).StretchToParent();
    auto& dimImage = dim.AddComponent<Platform::UI::Image>();
    dimImage.SetColor(Dim);
    dimImage.SetRaycastTarget(true);

    Node& edge = root.CreateChild("Card");
    auto& edgeRect = RectTransform::Of(edge);
    edgeRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    edgeRect.SetPivot({0.5f, 0.5f});
    edgeRect.SetSizeDelta(CardSize);
    edgeRect.SetAnchoredPosition({0.0f, 0.0f});
    auto& edgeImage = edge.AddComponent<Platform::UI::Image>();
    edgeImage.SetColor(CardEdge);
    edgeImage.SetCornerRadius(26.0f);
    edgeImage.SetRaycastTarget(true);
    Node& card = edge.CreateChild("Face");
    // The inset leaves a 3-unit rim of the edge colour visible. The face's radius is 23, the outer
    // 26 less those 3, which keeps the rim equally wide around the corners.
    RectTransform::Of(card).StretchToParent(3.0f, 3.0f, 3.0f, 3.0f);
    auto& cardImage = card.AddComponent<Platform::UI::Image>();
    cardImage.SetColor(Card);
    cardImage.SetCornerRadius(23.0f);

    AddLabel(PlaceTopLeft(card, "Title", {24.0f, 34.0f}, {406.0f, 40.0f}).GetNode(),
             "Enjoying " + applicationName + "?", 28.0f, Title, FontWeight::Bold);
    AddLabel(PlaceTopLeft(card, "Stars", {24.0f, 84.0f}, {406.0f, 50.0f}).GetNode(),
             "\xE2\x98\x85 \xE2\x98\x85 \xE2\x98\x85 \xE2\x98\x85 \xE2\x98\x85", 36.0f, Star);
    AddLabel(PlaceTopLeft(card, "Body", {34.0f, 142.0f}, {386.0f, 64.0f}).GetNode(),
             "A rating in the store helps other heroes find the game. It only takes a moment.",
             17.0f, Body);

    // The three stacked buttons are centred in the 454-wide face: 74 + 306 + 74 here and for
    // Later, 94 + 266 + 94 for the text button. The vertical gaps are 14 each, as in 226 + 62 + 14
    // = 302.
    auto& rate = AddButton(PlaceTopLeft(card, "Rate now", {74.0f, 226.0f}, {306.0f, 62.0f}),
                           "Rate now", RateFace, Color::White, 24.0f);
    auto& later = AddButton(PlaceTopLeft(card, "Later", {74.0f, 302.0f}, {306.0f, 50.0f}), "Later",
                            LaterFace, Body, 20.0f);
    auto& never = AddButton(PlaceTopLeft(card, "Don't ask again", {94.0f, 366.0f}, {266.0f, 36.0f}),
                            "Don't ask again", Card.WithAlpha(0.0f), Quiet, 15.0f);
    // Sits 12 units from the top and from the right edge of the face: 402 + 40 + 12 = 454.
    auto& cross = AddButton(PlaceTopLeft(card, "Close", {402.0f, 12.0f}, {40.0f, 40.0f}),
                            "\xC3\x97", LaterFace, Body, 24.0f);

    // The fields are filled after AddComponent has returned, so the presenter cannot rely on them
    // while it is being added.
    auto& presenter = root.AddComponent<RateAppPopUpPresenter>();
    presenter.controller = std::move(controller);
    presenter.rateButtons = {rate};
    // Both buttons share one list, so the cross counts as later and not as a refusal.
    presenter.closeButtons = {later, cross};
    presenter.dontShowAgainButtons = {never};
}

Platform::Engine::SceneBuilder Builder(
    std::shared_ptr<RateAppPopUpControllerReactiveAsset> controller, std::string applicationName) {
    // Build checks this too, but a missing controller should fail where the builder is made, not
    // when the scene is first built.
    if (!controller) throw Platform::ArgumentNullException("controller");
    // The lambda shares ownership of the controller and passes a copy to Build, keeping its own,
    // so the same builder can build the scene repeatedly.
    return [controller = std::move(controller),
            applicationName = std::move(applicationName)](Platform::Engine::Scene scene) {
        Build(std::move(scene), controller, applicationName);
    };
}

}  // namespace Qor::RateApp::Presentation::RateAppPopUpScene
