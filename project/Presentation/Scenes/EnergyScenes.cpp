// The energy's scene parts: its pill in the top bar and the energy offer pop-up.
#include <memory>
#include <string>

#include "common/SceneManagement/SceneButtons.h"
#include "common/SceneManagement/SceneRoot.h"
#include "common/Selectables/CustomButton.h"
#include "common/UI/TimeSpanView.h"
#include "platform/core/Color.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "project/Domain/Constants/SceneIds.h"
#include "project/Presentation/ColorPalettes/GameColorPalettes.h"
#include "project/Presentation/Energy/EnergyOfferPopUp.h"
#include "project/Presentation/Energy/EnergyPresentationAssets.h"
#include "project/Presentation/Energy/EnergyTopBarPresenter.h"
#include "project/Presentation/Scenes/GameScenes.h"
#include "project/Presentation/UI/GameButton.h"
#include "project/Presentation/UI/ScreenFitCanvasScaling.h"
#include "project/Presentation/UI/UiBuild.h"

namespace Qor::Falvenor::Presentation {

namespace {

using Platform::Color;
using Platform::Vector2;
using Platform::Engine::Node;
using Platform::Engine::WeakRef;
using Platform::Render::FontWeight;
using Platform::Render::HorizontalAlignment;
using Platform::UI::RectTransform;
using UiBuild::AddImage;
using UiBuild::AddLabel;
using UiBuild::AddTextView;
using UiBuild::PlaceTopLeft;
using UiBuild::Stretch;

// The layout size in canvas units. The pop-up's scaler uses it as reference resolution, so
// positions below are in these units and not in screen pixels.
constexpr Vector2 Reference{540.0f, 960.0f};
// Canvases with a lower sorting order are drawn beneath the pop-up.
constexpr int PopUpCanvasOrder = 10;
constexpr Vector2 PanelSize{440.0f, 420.0f};
constexpr Vector2 PillSize{130.0f, 48.0f};
// What a refill costs in the offer pop-up, in hard currency.
constexpr std::int32_t RefillCost = 10;

namespace Look {
constexpr Color Pill = Color{0.05f, 0.07f, 0.12f, 0.78f};
constexpr Color PillEdge = Color::FromBytes(120, 220, 120, 150);
constexpr Color Bolt = Color::FromBytes(140, 232, 110);
constexpr Color BoltShadow = Color::FromBytes(40, 110, 40);
constexpr Color Infinite = Color::FromBytes(255, 206, 64);
constexpr Color Text = Color::FromBytes(240, 242, 248);
constexpr Color Muted = Color::FromBytes(176, 186, 206);
constexpr Color Card = Color::FromBytes(40, 54, 94);
constexpr Color CardEdge = Color::FromBytes(140, 232, 110, 120);
constexpr Color Title = Color::FromBytes(255, 211, 106);
constexpr Color Well = Color::FromBytes(28, 38, 70);
constexpr Color BarBack = Color::FromBytes(24, 40, 30);
constexpr Color Dim = Color{0.0f, 0.0f, 0.0f, 0.62f};
}  // namespace Look

// A lightning bolt drawn with the font's glyph over its shadow.
void Bolt(RectTransform& rect, float size, const Color& color) {
    // The opposite insets of -2 and 2 move the shadow by two units without changing its size, so
    // it peeks out from behind the glyph, which is added after it.
    AddLabel(Stretch(rect.GetNode(), "Shadow", 0.0f, -2.0f, 0.0f, 2.0f), "\xe2\x9a\xa1", size,
             HorizontalAlignment::Center, Look::BoltShadow);
    AddLabel(Stretch(rect.GetNode(), "Glyph"), "\xe2\x9a\xa1", size, HorizontalAlignment::Center,
             color);
}

// Puts an empty label and the time view on the same node and returns the view, which the caller
// hands to its presenter.
Qor::UI::TimeSpanView& AddTimer(RectTransform& rect, const GameSceneSettings& settings,
                                float fontSize, const Color& color) {
    AddLabel(rect, "", fontSize, HorizontalAlignment::Center, color, FontWeight::Bold);
    auto& view = rect.GetNode().AddComponent<Qor::UI::TimeSpanView>();
    view.SetAutoTickDown(true);
    // The clock is optional; without one the view keeps whatever time source it has by default.
    if (settings.deviceClock) view.SetDeviceClock(settings.deviceClock);
    return view;
}

}  // namespace

// Needs settings.assets and its energy to be set, since both are dereferenced here. The pill is
// built first, then its presenter is wired, and the tap handling comes last.
void GameScenes::BuildTopBarEnergy(Node& topBar, const GameSceneSettings& settings) {
    const auto& energy = settings.assets->energy;
    // The last pill of the counters' column, beside the key counter.
    RectTransform& pill = UiBuild::Place(topBar, "Energy", {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f},
                                         {400.0f, 0.0f}, PillSize);
    AddImage(pill, Look::PillEdge, 24.0f, true);
    // An inset of 2 and a radius of 22 inside 24 leave an even rim of the edge colour around the
    // face.
    RectTransform& face = Stretch(pill.GetNode(), "Face", 2.0f, 2.0f, 2.0f, 2.0f);
    AddImage(face, Look::Pill, 22.0f);
    // The share of the maximum along the pill's bottom edge.
    RectTransform& bar = PlaceTopLeft(face.GetNode(), "Bar", {36.0f, 34.0f}, {82.0f, 5.0f});
    AddImage(bar, Look::BarBack, 2.5f);
    auto& fill = AddImage(Stretch(bar.GetNode(), "Fill"), Look::Bolt, 2.5f);
    // With a horizontal fill method the image shows a share of its width, so the presenter can set
    // a fraction while the rectangle itself stays stretched over the bar.
    fill.SetFillMethod(Platform::UI::FillMethod::Horizontal);

    // Finite and Infinite both cover the face and draw their bolt at the same place, so one of
    // them has to be off at any time. Infinite starts off.
    Node& finite = Stretch(face.GetNode(), "Finite").GetNode();
    Bolt(PlaceTopLeft(finite, "Bolt", {4.0f, 4.0f}, {32.0f, 36.0f}), 28.0f, Look::Bolt);
    auto& amount = AddTextView(PlaceTopLeft(finite, "Amount", {36.0f, 4.0f}, {26.0f, 30.0f}), "",
                               24.0f, HorizontalAlignment::Left, Look::Text, FontWeight::Bold);
    // This mark spans 60 to 122 across the face and the timer further down spans 58 to 124, so the
    // two would print over each other if both were shown.
    Node& full = PlaceTopLeft(finite, "Full", {60.0f, 6.0f}, {62.0f, 26.0f}).GetNode();
    AddLabel(RectTransform::Of(full), "Full", 18.0f, HorizontalAlignment::Center, Look::Bolt,
             FontWeight::Bold);

    Node& infinite = Stretch(face.GetNode(), "Infinite").GetNode();
    Bolt(PlaceTopLeft(infinite, "Bolt", {4.0f, 4.0f}, {32.0f, 36.0f}), 28.0f, Look::Infinite);
    AddLabel(PlaceTopLeft(infinite, "Mark", {36.0f, 2.0f}, {26.0f, 32.0f}), "\xe2\x88\x9e", 28.0f,
             HorizontalAlignment::Left, Look::Infinite, FontWeight::Bold);
    infinite.SetActive(false);

    // A child of the face and not of Finite, so switching either state node off leaves the timer
    // as it is.
    auto& timer = AddTimer(PlaceTopLeft(face.GetNode(), "Timer", {58.0f, 6.0f}, {66.0f, 26.0f}),
                           settings, 15.0f, Look::Muted);

    // The presenter sits on the pill, outside the nodes it switches, and so stays active when one
    // of them is turned off.
    auto& presenter = pill.GetNode().AddComponent<Energy::Presentation::EnergyTopBarPresenter>();
    presenter.fullIndicator = WeakRef<Node>(full);
    presenter.finiteIndicator = WeakRef<Node>(finite);
    presenter.infiniteIndicator = WeakRef<Node>(infinite);
    presenter.timer = WeakRef<Qor::UI::TimeSpanView>(timer);
    presenter.amountText = WeakRef<Qor::UI::TextView>(amount);
    presenter.fillBar = WeakRef<Platform::UI::Image>(fill);
    presenter.Model().AssignAsset(energy->energy);

    // A tap on the pill offers a refill.
    pill.GetNode().AddComponent<Platform::UI::Button>();
    // Opens the offer with the same loader that the pop-up's "Not now" button unloads it with; the
    // two have to stay the same loader.
    pill.GetNode().AddComponent<SceneManagement::LoadSceneButton>().Model().AssignAsset(
        energy->offerLoader);
}

void GameScenes::BuildEnergyOfferPopUp(Platform::Engine::Scene scene,
                                       const GameSceneSettings& settings) {
    // Checked before the first node is created, so a failing call leaves the scene untouched.
    if (!settings.assets || !settings.assets->energy)
        throw Platform::ArgumentNullException("assets");
    const auto& energy = *settings.assets->energy;
    const auto palettes = ColorPalettes::GameColorPalettes::Create();
    Node& canvas = scene.CreateRoot("Energy Offer Pop-Up");
    canvas.AddComponent<SceneManagement::SceneRoot>();
    canvas.AddComponent<Platform::UI::Canvas>().SetSortingOrder(PopUpCanvasOrder);
    auto& scaler = canvas.AddComponent<Platform::UI::CanvasScaler>();
    scaler.SetScaleMode(Platform::UI::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(Reference);
    FitCanvasToScreen(scaler);
    AddImage(Stretch(canvas, "Dim"), Look::Dim, 0.0f, true);

    RectTransform& panel = UiBuild::Place(canvas, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                          {0.0f, 0.0f}, PanelSize);
    AddImage(panel, Look::CardEdge, 24.0f, true);
    Node& face = Stretch(panel.GetNode(), "Face", 3.0f, 3.0f, 3.0f, 3.0f).GetNode();
    AddImage(RectTransform::Of(face), Look::Card, 22.0f);
    // The face is inset by 3 on both sides, so its width is 440 - 6 = 434. The centred and
    // right-hand parts below are worked out from this value.
    const float width = PanelSize.x - 6.0f;
    AddLabel(PlaceTopLeft(face, "Title", {0.0f, 22.0f}, {width, 44.0f}), "Energy", 32.0f,
             HorizontalAlignment::Center, Look::Title, FontWeight::Bold);

    RectTransform& well =
        PlaceTopLeft(face, "Well", {(width - 240.0f) / 2.0f, 84.0f}, {240.0f, 96.0f});
    AddImage(well, Look::Well, 18.0f);
    Bolt(PlaceTopLeft(well.GetNode(), "Bolt", {40.0f, 14.0f}, {64.0f, 68.0f}), 56.0f, Look::Bolt);
    auto& amount =
        AddTextView(PlaceTopLeft(well.GetNode(), "Amount", {110.0f, 14.0f}, {100.0f, 68.0f}), "{0}",
                    52.0f, HorizontalAlignment::Left, Look::Text, FontWeight::Bold);

    Node& next = PlaceTopLeft(face, "Next Refill", {0.0f, 192.0f}, {width, 34.0f}).GetNode();
    // The caption is right-aligned and ends at 434 / 2 + 10 = 227, and the time starts at 235. The
    // pair therefore meets near the middle with a gap of 8.
    AddLabel(PlaceTopLeft(next, "Caption", {0.0f, 0.0f}, {width / 2.0f + 10.0f, 34.0f}),
             "Next energy in", 20.0f, HorizontalAlignment::Right, Look::Muted);
    auto& refill =
        AddTimer(PlaceTopLeft(next, "Time", {width / 2.0f + 18.0f, 0.0f}, {120.0f, 34.0f}),
                 settings, 20.0f, Look::Text);
    // Covers the same rectangle as the countdown row, with a background in the card's colour.
    // Showing this one node is enough to hide the countdown beneath it.
    Node& maxed = PlaceTopLeft(face, "Full", {0.0f, 192.0f}, {width, 34.0f}).GetNode();
    AddImage(RectTransform::Of(maxed), Look::Card);
    AddLabel(RectTransform::Of(maxed), "Your energy is full", 20.0f, HorizontalAlignment::Center,
             Look::Bolt, FontWeight::Bold);
    maxed.SetActive(false);

    // Two buttons and three gaps of 24 fill the face: (434 - 72) / 2 = 181. They start at 24 and
    // 229, and the second ends at 410, again 24 from the edge.
    const float buttonWidth = (width - 3.0f * 24.0f) / 2.0f;
    Node& buy = PlaceTopLeft(face, "Buy Refill", {24.0f, 250.0f}, {buttonWidth, 64.0f}).GetNode();
    // Built without a caption, because the text view added to the label's node supplies it. With a
    // cost of 10 the format reads "+1 for 10" and a diamond sign.
    GameButtonParts buyButton = BuildGameButton(buy, "", palettes.primary, 22.0f);
    auto& cost = buyButton.label->GetNode().AddComponent<Qor::UI::TextView>();
    cost.SetFormatFromSceneData("+1 for {0} \xe2\x97\x86");
    Node& ad = PlaceTopLeft(face, "Watch Ad", {48.0f + buttonWidth, 250.0f}, {buttonWidth, 64.0f})
                   .GetNode();
    GameButtonParts adButton = BuildGameButton(ad, "+1 free (ad)", palettes.primary, 22.0f);
    Node& close =
        PlaceTopLeft(face, "Close", {(width - 160.0f) / 2.0f, 336.0f}, {160.0f, 52.0f}).GetNode();
    BuildGameButton(close, "Not now", palettes.primary, 22.0f);
    // Closing is handled by this component on the button's node, not by the offer presenter.
    close.AddComponent<SceneManagement::UnloadSceneButton>().Model().AssignAsset(
        energy.offerLoader);

    // On the root, so it is active for as long as the pop-up's scene is shown.
    auto& presenter = canvas.AddComponent<Energy::Presentation::EnergyOfferPopUp>();
    presenter.inventory = energy.inventory;
    presenter.flyingIconsController = settings.assets->flyingIcons;
    presenter.sceneLoader = energy.offerLoader;
    // Find returns null when no shop page is registered. The presenter's shop loader then keeps
    // its default, and the pop-up is still built.
    const auto shop = settings.assets->pageLoaders.Find(std::string(SceneIds::Pages::Shop));
    if (shop != nullptr) presenter.shopPopUpLoader = *shop;
    presenter.rewardedAd = energy.refillAd;
    presenter.energyAmountTextView = WeakRef<Qor::UI::TextView>(amount);
    presenter.refillTimeSpanView = WeakRef<Qor::UI::TimeSpanView>(refill);
    presenter.maxLivesView = WeakRef<Node>(maxed);
    presenter.buyRefillHardCurrencyCostText = WeakRef<Qor::UI::TextView>(cost);
    presenter.buyRefillButton = WeakRef<Platform::UI::Button>(*buyButton.button);
    presenter.adRefillButton = WeakRef<Platform::UI::Button>(*adButton.button);
    presenter.refillHardCurrencyCost = RefillCost;
    // Assigned after every other field, so whatever reacts to the model finds its views, buttons
    // and cost in place.
    presenter.Model().AssignAsset(energy.energy);
}

}  // namespace Qor::Falvenor::Presentation
