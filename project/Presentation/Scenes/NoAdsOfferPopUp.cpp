/*
 * Builds the pop-up that offers to remove ads: an emblem, two lines of text, a buy button that
 * shows the price, and two ways to decline. Two presenters share the work: one on the buy button
 * handles the purchase option and its price, the other on the root canvas runs the pop-up and
 * holds a pointer to the first. The shop model goes to the root presenter last, after the option,
 * the buttons and the offer's id are set.
 */
#include <memory>
#include <string>

#include "common/SceneManagement/SceneRoot.h"
#include "common/Shop/Presentation/ShopOfferPurchaseOptionPresenters.h"
#include "platform/core/Color.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "project/Domain/Shop/ShopSaveData.h"
#include "project/Presentation/ColorPalettes/GameColorPalettes.h"
#include "project/Presentation/Scenes/GameScenes.h"
#include "project/Presentation/Shop/ShopOfferPresenters.h"
#include "project/Presentation/UI/GameButton.h"
#include "project/Presentation/UI/ScreenFitCanvasScaling.h"
#include "project/Presentation/UI/UiBuild.h"

namespace Qor::Falvenor::Presentation {

namespace {

using Platform::Color;
using Platform::Vector2;
using Platform::Engine::Node;
using Platform::Render::FontWeight;
using Platform::Render::HorizontalAlignment;
using Platform::UI::RectTransform;
using UiBuild::AddImage;
using UiBuild::AddLabel;
using UiBuild::PlaceTopLeft;
using UiBuild::Stretch;

constexpr Vector2 Reference{540.0f, 960.0f};
constexpr int PopUpCanvasOrder = 10;
constexpr Vector2 PanelSize{460.0f, 470.0f};
// The face lies 3 units inside the panel on both sides, 460 - 6 = 454, and the rows below are
// centred on this width.
constexpr float FaceWidth = PanelSize.x - 6.0f;

namespace Look {
constexpr Color Card = Color::FromBytes(40, 54, 94);
constexpr Color CardEdge = Color::FromBytes(255, 211, 106, 120);
constexpr Color Title = Color::FromBytes(255, 211, 106);
constexpr Color Text = Color::FromBytes(236, 240, 250);
constexpr Color Muted = Color::FromBytes(164, 176, 204);
constexpr Color Well = Color::FromBytes(16, 22, 40);
constexpr Color Strike = Color::FromBytes(232, 72, 72);
constexpr Color Dim = Color{0.0f, 0.0f, 0.0f, 0.62f};
}  // namespace Look

// The offer's emblem: "AD" struck through with a red bar, on a dark disc with a red ring.
void Emblem(Node& face) {
    // Centred by hand: (454 - 112) / 2 = 171 from the left.
    RectTransform& ring =
        PlaceTopLeft(face, "Emblem", {(FaceWidth - 112.0f) / 2.0f, 82.0f}, {112.0f, 112.0f});
    AddImage(ring, Look::Strike, 56.0f);
    // The inset of 6 leaves a red ring of that width and a disc of 112 - 12 = 100 units, hence the
    // radius of 50 below.
    RectTransform& disc = Stretch(ring.GetNode(), "Disc", 6.0f, 6.0f, 6.0f, 6.0f);
    AddImage(disc, Look::Well, 50.0f);
    AddLabel(Stretch(disc.GetNode(), "Ad"), "AD", 44.0f, HorizontalAlignment::Center, Look::Text,
             FontWeight::Bold);
    // Created after the text so that it crosses over the letters. At 92 units it stays within the
    // disc's 100 and does not run into the ring.
    AddImage(UiBuild::Place(disc.GetNode(), "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                            {0.0f, 0.0f}, {92.0f, 9.0f}),
             Look::Strike, 4.0f);
}

}  // namespace

void GameScenes::BuildNoAdsOfferPopUp(Platform::Engine::Scene scene,
                                      const GameSceneSettings& settings) {
    // Thrown before the root is created, so no half-built pop-up is left in the scene.
    if (!settings.assets) throw Platform::ArgumentNullException("assets");
    const auto palettes = ColorPalettes::GameColorPalettes::Create();
    Node& canvas = scene.CreateRoot("No Ads Offer Pop-Up");
    canvas.AddComponent<SceneManagement::SceneRoot>();
    canvas.AddComponent<Platform::UI::Canvas>().SetSortingOrder(PopUpCanvasOrder);
    auto& scaler = canvas.AddComponent<Platform::UI::CanvasScaler>();
    scaler.SetScaleMode(Platform::UI::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(Reference);
    FitCanvasToScreen(scaler);
    // The dimming layer comes before the panel among the canvas's children, which keeps it
    // underneath.
    AddImage(Stretch(canvas, "Dim"), Look::Dim, 0.0f, true);

    RectTransform& panel = UiBuild::Place(canvas, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                          {0.0f, 0.0f}, PanelSize);
    // This image shows as a 3-unit border round the face that covers it.
    AddImage(panel, Look::CardEdge, 24.0f, true);
    Node& face = Stretch(panel.GetNode(), "Face", 3.0f, 3.0f, 3.0f, 3.0f).GetNode();
    AddImage(RectTransform::Of(face), Look::Card, 22.0f);
    AddLabel(PlaceTopLeft(face, "Title", {0.0f, 22.0f}, {FaceWidth, 44.0f}), "No Ads", 32.0f,
             HorizontalAlignment::Center, Look::Title, FontWeight::Bold);
    Emblem(face);
    AddLabel(PlaceTopLeft(face, "Line 1", {20.0f, 214.0f}, {FaceWidth - 40.0f, 30.0f}),
             "Play without advertisements", 22.0f, HorizontalAlignment::Center, Look::Text,
             FontWeight::Bold);
    AddLabel(PlaceTopLeft(face, "Line 2", {20.0f, 250.0f}, {FaceWidth - 40.0f, 26.0f}),
             "Every ad reward is yours at once", 18.0f, HorizontalAlignment::Center, Look::Muted);

    Node& buy =
        PlaceTopLeft(face, "Buy", {(FaceWidth - 240.0f) / 2.0f, 300.0f}, {240.0f, 64.0f}).GetNode();
    // Built without a text because the price comes from the shop; the text view added to the
    // label's node below receives it.
    GameButtonParts buyButton = BuildGameButton(buy, "", palettes.premium, 28.0f);
    auto& cost = buyButton.label->GetNode().AddComponent<UI::TextView>();
    // Sits on the buy button's own node, and is given the button to react to and the text for the
    // price. It gets no model here: the root presenter reaches it through the pointer set further
    // down.
    auto& option =
        buy.AddComponent<Qor::Shop::Presentation::ShopOfferInAppPurchasePurchaseOptionPresenter>();
    option.SetButton(buyButton.button);
    option.SetCostText(&cost);

    Node& later =
        PlaceTopLeft(face, "Not Now", {(FaceWidth - 180.0f) / 2.0f, 384.0f}, {180.0f, 52.0f})
            .GetNode();
    GameButtonParts laterButton = BuildGameButton(later, "Not now", palettes.secondary, 22.0f);
    Node& close = PlaceTopLeft(face, "Close", {FaceWidth - 58.0f, 14.0f}, {44.0f, 44.0f}).GetNode();
    GameButtonParts closeButton = BuildGameButton(close, "\xc3\x97", palettes.danger, 28.0f);

    auto& presenter = canvas.AddComponent<Shop::Presentation::NoAdsOfferPopUpPresenter>();
    presenter.sceneLoader = settings.assets->noAdsOfferPopUp;
    presenter.celebrateScreenEffect = settings.assets->celebrationEffect;
    // The option lives on a node beneath this presenter's canvas, so both belong to one tree and
    // the pointer does not reach outside the pop-up.
    presenter.inAppPurchasePurchaseOptionPresenter = &option;
    // "Not now" and the cross go into the same list, so the presenter treats them alike. A further
    // button that dismisses the offer belongs here too.
    presenter.closeButtons.emplace_back(*laterButton.button);
    presenter.closeButtons.emplace_back(*closeButton.button);
    // Tells the presenter which of the shop's offers this pop-up sells. It is taken from the
    // constant kept with the save data, so the two cannot drift apart, and it is set before the
    // shop arrives because the offer is looked up by it.
    presenter.noAdsOfferId = std::string(Shop::ShopSaveData::AdFreeOfferProductId);
    // Assigned last: a shop that is already loaded then meets a presenter with its option, buttons
    // and offer id in place.
    presenter.Model().AssignAsset(settings.assets->shop);
}

}  // namespace Qor::Falvenor::Presentation
