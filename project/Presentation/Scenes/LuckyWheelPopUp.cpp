/*
 * Builds the lucky wheel pop-up: a countdown, a wheel with eight reward slots round a hub, and
 * buttons to spin, to spin for an ad and to close. The shared pop-up frame supplies the root and
 * the face; the presenter is added to the root first and its fields are filled as the views come
 * into being. Helpers supply the item looks, the slots and the pairs of button texts. The wheel's
 * model is assigned at the very end, when the presenter has its views.
 */
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "common/Inventory/Presentation/InventoryItemPresentationConfig.h"
#include "common/Inventory/Presentation/InventoryItemPresentationProvider.h"
#include "common/SceneManagement/SceneRoot.h"
#include "common/UI/TimeSpanView.h"
#include "platform/core/Color.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "project/Domain/Constants/ItemIds.h"
#include "project/Presentation/ColorPalettes/GameColorPalettes.h"
#include "project/Presentation/LuckyWheel/LuckyWheelPresenters.h"
#include "project/Presentation/Scenes/GameScenes.h"
#include "project/Presentation/Scenes/PageNavigation.h"
#include "project/Presentation/UI/GameButton.h"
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
namespace LW = LuckyWheel::Presentation;

constexpr Vector2 PanelSize{480.0f, 760.0f};
// The layout takes the face to be 6 units narrower than the panel, 474, and centres the wheel and
// the buttons on that width.
constexpr float FaceWidth = PanelSize.x - 6.0f;
// Sets both the number of slots built and the angle between them, 360 / 8 = 45 degrees. More slots
// need a check of the spacing: at this radius neighbouring centres are about 107 units apart.
constexpr int SlotCount = 8;
constexpr float WheelSize = 380.0f;
constexpr float WheelTop = 128.0f;
// Distance from the wheel's centre to a slot's centre. A slot reaches out to 140 + 40 = 180, just
// inside the dark face's radius of 182, and in to 100, clear of the hub's 54.
constexpr float RimRadius = 140.0f;
constexpr float SlotSize = 80.0f;

namespace Look {
constexpr Color Title = Color::FromBytes(255, 211, 106);
constexpr Color Text = Color::FromBytes(236, 240, 250);
constexpr Color Muted = Color::FromBytes(164, 176, 204);
constexpr Color Well = Color::FromBytes(16, 22, 40);
constexpr Color Rim = Color::FromBytes(255, 196, 64);
constexpr Color WheelFace = Color::FromBytes(28, 38, 70);
constexpr Color SlotA = Color::FromBytes(58, 76, 128);
constexpr Color SlotB = Color::FromBytes(74, 58, 120);
constexpr Color Marker = Color::FromBytes(255, 236, 140);
constexpr Color Star = Color::FromBytes(255, 120, 72);
constexpr Color Coin = Color::FromBytes(255, 206, 64);
constexpr Color Gem = Color::FromBytes(72, 200, 255);
constexpr Color Key = Color::FromBytes(214, 146, 80);
}  // namespace Look

// Names and colours for the items the wheel can present: two currencies and the chest keys.
// Another kind of reward has no entry until a line is added to the list.
std::shared_ptr<Items::InventoryItemPresentationProvider> WheelItemLooks() {
    using Builder = Items::InventoryItemPresentationConfig::Builder;
    const auto look = [](std::string_view id, std::string singular, std::string plural,
                         Color color) {
        return Builder()
            .SetTypeId(std::string(id))
            .SetSingular(std::move(singular))
            .SetPlural(std::move(plural))
            .SetPrimaryPresentationColor(color)
            .SetSecondaryPresentationColor(Look::SlotA)
            .Build();
    };
    return std::make_shared<Items::InventoryItemPresentationProvider>(
        std::vector<std::shared_ptr<Items::InventoryItemPresentationConfig>>{
            look(ItemIds::Currencies::SoftCurrency, "Coin", "Coins", Look::Coin),
            look(ItemIds::Currencies::HardCurrency, "Gem", "Gems", Look::Gem),
            look(ItemIds::GearChestKeys, "Chest Key", "Chest Keys", Look::Key)});
}

// A game button's label and the shadow under it, which show the same text.
std::vector<LW::LabelRef> ButtonTexts(const GameButtonParts& parts) {
    // The label comes first and the shadow, if found, second. The presenter gets both because a
    // new text written to the label alone would leave the old one showing in the shadow.
    std::vector<LW::LabelRef> texts{LW::LabelRef(*parts.label)};
    // The shadow is looked up by its node name, so this string has to match the one the button
    // builder uses. When nothing is found, the list simply holds the label.
    if (Node* shadow = parts.face->GetNode().FindChild("Label Shadow"))
        if (auto* label = shadow->GetComponent<Platform::UI::Label>()) texts.emplace_back(*label);
    return texts;
}

// One slot on the wheel's rim, clockwise from the top: a disc with the reward's icon and amount,
// the ring that marks it and the star of a highlighted slot.
LW::LuckyWheelSlotView Slot(Node& wheel, int index) {
    // Index 0 gives angle 0 at the top, and index 2 gives a quarter turn to the right.
    const float angle = 2.0f * 3.14159265f * static_cast<float>(index) / SlotCount;
    // Sine drives x and cosine is subtracted from y, because y grows downwards here. Slot 0 is
    // centred at (190, 50) and slot 2 at (330, 190); half the slot size is then taken off to get
    // the top left corner, (150, 10) for slot 0.
    const Vector2 centre{WheelSize / 2.0f + RimRadius * std::sin(angle),
                         WheelSize / 2.0f - RimRadius * std::cos(angle)};
    RectTransform& slot = PlaceTopLeft(wheel, "Slot " + std::to_string(index),
                                       {centre.x - SlotSize / 2.0f, centre.y - SlotSize / 2.0f},
                                       {SlotSize, SlotSize});
    LW::LuckyWheelSlotView view;
    view.root = slot.GetNode();
    // Negative insets make the marker larger than its slot, 80 + 14 = 94. The base is created
    // after it and covers the middle, so what remains visible is a ring 7 units wide.
    RectTransform& marker = Stretch(slot.GetNode(), "Marker", -7.0f, -7.0f, -7.0f, -7.0f);
    AddImage(marker, Look::Marker, SlotSize / 2.0f + 7.0f);
    view.marker = marker.GetNode();
    // Colours alternate by index. With an even slot count this also holds where the circle closes,
    // between slots 7 and 0.
    AddImage(Stretch(slot.GetNode(), "Base"), index % 2 == 0 ? Look::SlotA : Look::SlotB,
             SlotSize / 2.0f);
    view.icon = AddImage(PlaceTopLeft(slot.GetNode(), "Icon", {24.0f, 10.0f}, {32.0f, 32.0f}),
                         Look::Coin, 16.0f);
    // Left empty, as the presenter writes the amount through the view.
    view.amount = AddLabel(PlaceTopLeft(slot.GetNode(), "Amount", {0.0f, 44.0f}, {SlotSize, 24.0f}),
                           "", 17.0f, HorizontalAlignment::Center, Look::Text, FontWeight::Bold);
    // Starts at 58 and is 24 wide, so the badge juts 2 units past the slot's right side and 2
    // above its top.
    RectTransform& star =
        PlaceTopLeft(slot.GetNode(), "Star", {SlotSize - 22.0f, -2.0f}, {24.0f, 24.0f});
    AddImage(star, Look::Star, 12.0f);
    AddLabel(Stretch(star.GetNode(), "Mark"), "\xe2\x98\x85", 15.0f, HorizontalAlignment::Center,
             Color::White, FontWeight::Bold);
    view.star = star.GetNode();
    return view;
}

}  // namespace

void GameScenes::BuildLuckyWheelPopUp(Platform::Engine::Scene scene,
                                      const GameSceneSettings& settings) {
    // Stops before the frame is built, since the asset fields are read without further checks
    // below.
    if (!settings.assets) throw Platform::ArgumentNullException("assets");
    const auto& assets = *settings.assets;
    const auto palettes = ColorPalettes::GameColorPalettes::Create();
    const PopUpFrame frame = BuildPopUpFrame(scene, "Lucky Wheel Pop-Up", PanelSize);
    Node& canvas = frame.root;
    Node& face = frame.face;

    auto& presenter = canvas.AddComponent<LW::LuckyWheelPopUpPresenter>();
    presenter.sceneLoader = assets.luckyWheelPopUp;
    presenter.liveOpsEventCollectionController = assets.liveOpsEvents;
    presenter.rewardsPopUp = assets.rewardsPopUp;
    presenter.presentationProvider = WheelItemLooks();
    presenter.title =
        AddLabel(PlaceTopLeft(face, "Title", {60.0f, 22.0f}, {FaceWidth - 120.0f, 44.0f}),
                 "Lucky Wheel", 32.0f, HorizontalAlignment::Center, Look::Title, FontWeight::Bold);

    auto& ends = PlaceTopLeft(face, "Ends", {20.0f, 72.0f}, {FaceWidth - 40.0f, 28.0f})
                     .GetNode()
                     .AddComponent<Qor::UI::TimeSpanView>();
    // The label shares the node with the time view and stays empty here; the view supplies the
    // text.
    AddLabel(RectTransform::Of(ends.GetNode()), "", 18.0f, HorizontalAlignment::Center,
             Look::Muted);
    ends.SetFormatString("Ends in {0}", 1);
    ends.SetAutoTickDown(true);
    // A clock is passed on when the settings carry one; otherwise the view keeps the time source
    // it came with.
    if (settings.deviceClock) ends.SetDeviceClock(settings.deviceClock);
    presenter.timeRemainingView = ends;

    // The wheel: a gold rim round a dark face, the slots on it and the hub.
    RectTransform& wheel = PlaceTopLeft(face, "Wheel", {(FaceWidth - WheelSize) / 2.0f, WheelTop},
                                        {WheelSize, WheelSize});
    AddImage(wheel, Look::Rim, WheelSize / 2.0f);
    AddImage(Stretch(wheel.GetNode(), "Wheel Face", 8.0f, 8.0f, 8.0f, 8.0f), Look::WheelFace,
             WheelSize / 2.0f - 8.0f);
    // Slots are added in index order, so a slot's position in the list is also its place on the
    // rim, clockwise from the top. Code that picks a slot by index relies on this.
    for (int i = 0; i < SlotCount; ++i) presenter.slots.push_back(Slot(wheel.GetNode(), i));
    // Centred on the wheel: 190 - 54 = 136 for the corner of a 108-unit disc.
    RectTransform& hub =
        PlaceTopLeft(wheel.GetNode(), "Hub", {WheelSize / 2.0f - 54.0f, WheelSize / 2.0f - 54.0f},
                     {108.0f, 108.0f});
    AddImage(hub, Look::Rim, 54.0f);
    AddImage(Stretch(hub.GetNode(), "Hub Face", 5.0f, 5.0f, 5.0f, 5.0f), Look::Well, 49.0f);
    AddLabel(Stretch(hub.GetNode(), "Hub Label"), "Lucky", 22.0f, HorizontalAlignment::Center,
             Look::Title, FontWeight::Bold);

    // Derived from the wheel, 128 + 380 + 30 = 538, so the two large buttons move along if the
    // wheel is resized. The ad button follows 88 units lower, at 626.
    const float buttonsTop = WheelTop + WheelSize + 30.0f;
    Node& spin =
        PlaceTopLeft(face, "Spin", {(FaceWidth - 300.0f) / 2.0f, buttonsTop}, {300.0f, 68.0f})
            .GetNode();
    GameButtonParts spinButton = BuildGameButton(spin, "Spin", palettes.primary, 26.0f);
    presenter.spinButton = *spinButton.button;
    presenter.spinLabels = ButtonTexts(spinButton);
    Node& ad = PlaceTopLeft(face, "Spin With Ad", {(FaceWidth - 300.0f) / 2.0f, buttonsTop + 88.0f},
                            {300.0f, 58.0f})
                   .GetNode();
    GameButtonParts adButton = BuildGameButton(ad, "Watch ad", palettes.premium, 22.0f);
    presenter.adSpinButton = *adButton.button;
    presenter.adSpinLabels = ButtonTexts(adButton);
    // Starts at 474 - 58 = 416 and ends at 460, which leaves 14 units to the right, the same as
    // above it.
    Node& close = PlaceTopLeft(face, "Close", {FaceWidth - 58.0f, 14.0f}, {44.0f, 44.0f}).GetNode();
    GameButtonParts closeButton = BuildGameButton(close, "\xc3\x97", palettes.danger, 28.0f);
    presenter.closeButton = *closeButton.button;

    presenter.Model().AssignAsset(assets.luckyWheel);
}

}  // namespace Qor::Falvenor::Presentation
