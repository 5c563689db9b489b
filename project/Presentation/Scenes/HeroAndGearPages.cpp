/*
 * Builds the node trees of the hero page, the gear page and the gear chest pop-up, and connects
 * them to the presenters that fill them in. Each builder first rejects missing assets, then lays
 * out fixed-size panels, then adds presenters and hands them the texts, sliders, images and
 * buttons just created. Live data enters through the shared holders in the settings' assets, so
 * the builders put in only placeholder values themselves. The model of each screen's main
 * presenter is assigned last, once its targets are in place. The small helpers at the top give the
 * screens a common card, bar and gear panel.
 */
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "common/ColorPalettes/ShadedColor.h"
#include "common/SceneManagement/SceneRoot.h"
#include "platform/core/Color.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIGradient.h"
#include "project/Domain/Constants/ItemIds.h"
#include "project/Presentation/ColorPalettes/GameColorPalettes.h"
#include "project/Presentation/Game/GameUnitActionPresenter.h"
#include "project/Presentation/Gear/GearChestOpenButton.h"
#include "project/Presentation/Gear/GearChestPopUpPresenter.h"
#include "project/Presentation/Gear/GearConfigPresenter.h"
#include "project/Presentation/Gear/GearControllerPresenter.h"
#include "project/Presentation/Heroes/HeroLevelPresenter.h"
#include "project/Presentation/Heroes/HeroPresenter.h"
#include "project/Presentation/Heroes/HeroSupportSkillPresenter.h"
#include "project/Presentation/Inventory/InventoryAmountPresenter.h"
#include "project/Presentation/Scenes/ActionBar.h"
#include "project/Presentation/Scenes/GameScenes.h"
#include "project/Presentation/Scenes/PageNavigation.h"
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
using UiBuild::AddTextView;
using UiBuild::PlaceTopLeft;
using UiBuild::Stretch;

// The layout space all the fixed numbers below are written for; the pop-up's canvas scaler takes
// it as its reference resolution, so changing it means checking those numbers again.
constexpr Vector2 Reference{540.0f, 960.0f};
// Both pages start their card at TopBarHeight + 96 = 180 units down, which leaves room for the top
// bar and the page header above it.
constexpr float TopBarHeight = 84.0f;
constexpr float Margin = 20.0f;
// 540 - 2 * 20 = 500. Rows inside a card start at x = 24 and are CardWidth - 48 = 452 wide.
constexpr float CardWidth = Reference.x - 2.0f * Margin;
// Between GameScenes::PageCanvasOrder (0) and TopBarCanvasOrder (20): the pop-up covers the pages,
// while the top bar's counters stay above its dimming.
constexpr int PopUpCanvasOrder = 10;

namespace Look {
constexpr Color Card = Color::FromBytes(40, 54, 94);
// Partly transparent (120 of 255), so the rim takes on some of what lies behind the card; the face
// over it is opaque.
constexpr Color CardEdge = Color::FromBytes(255, 211, 106, 120);
constexpr Color Title = Color::FromBytes(255, 211, 106);
constexpr Color Text = Color::FromBytes(236, 240, 250);
constexpr Color Muted = Color::FromBytes(164, 176, 204);
constexpr Color Well = Color::FromBytes(16, 22, 40);
constexpr Color Experience = Color::FromBytes(255, 196, 64);
constexpr Color Charge = Color::FromBytes(92, 200, 255);
constexpr Color Dim = Color{0.0f, 0.0f, 0.0f, 0.62f};
constexpr Color Chest = Color::FromBytes(150, 92, 44);
constexpr Color ChestDark = Color::FromBytes(98, 56, 26);
constexpr Color Brass = Color::FromBytes(238, 190, 60);
constexpr Color Tile = Color::FromBytes(58, 76, 128);
constexpr Color NewTile = Color::FromBytes(70, 112, 70);
}  // namespace Look

// Draws the border as two stacked images: the edge fills the whole rect and the face, 2 units
// smaller on each side, covers all but the rim. The face's radius is 20 - 2 = 18, which keeps the
// rim even round the corners. The outer rect is returned: presenters go on its node, while content
// goes under the child named "Face", which the page builders look up by that name.
RectTransform& Card(Node& parent, std::string name, Vector2 topLeft, Vector2 size) {
    RectTransform& card = PlaceTopLeft(parent, std::move(name), topLeft, size);
    AddImage(card, Look::CardEdge, 20.0f);
    AddImage(Stretch(card.GetNode(), "Face", 2.0f, 2.0f, 2.0f, 2.0f), Look::Card, 18.0f);
    return card;
}

// A rounded bar whose fill a slider (0 to 1, not interactable) sets, with a caption over it.
Platform::UI::Slider& Bar(Node& parent, std::string name, std::string caption, float top,
                          const Color& fillColor) {
    // The caption's node name is built from `name` before `name` is moved into the bar below;
    // swapping the two statements would leave the caption with a moved-from string.
    AddLabel(PlaceTopLeft(parent, name + " Caption", {24.0f, top}, {CardWidth - 48.0f, 28.0f}),
             std::move(caption), 19.0f, HorizontalAlignment::Left, Look::Muted, FontWeight::Bold);
    // The bar starts 32 units under the caption's top, 4 below its 28-unit row, so caption and bar
    // take 60 units together: a `top` of 150 ends at 210.
    RectTransform& bar =
        PlaceTopLeft(parent, std::move(name), {24.0f, top + 32.0f}, {CardWidth - 48.0f, 28.0f});
    AddImage(bar, Look::Well, 14.0f);
    auto& slider = bar.GetNode().AddComponent<Platform::UI::Slider>();
    slider.SetInteractable(false);
    slider.SetMinValue(0.0f);
    slider.SetMaxValue(1.0f);
    // The fill gets a parent area 3 units inside the well, so even a full bar keeps a dark rim.
    // Its radius of 11 is the well's 14 less those 3 units.
    RectTransform& fillArea = Stretch(bar.GetNode(), "Fill Area", 3.0f, 3.0f, 3.0f, 3.0f);
    RectTransform& fill = Stretch(fillArea.GetNode(), "Fill");
    AddImage(fill, fillColor, 11.0f);
    slider.SetFillRect(&fill);
    // The bar starts empty and stays so until a presenter writes a value.
    slider.SetValue(0.0f);
    return slider;
}

// A drawn chest: body, lid, bands and lock.
void ChestPicture(RectTransform& rect) {
    // The parts are stacked in creation order, so the lock must follow the body, lid and bands,
    // and the keyhole must follow the lock. Heights are fixed while widths stretch with the rect,
    // so the picture fits a rect about 150 high: the body reaches 92 up from the bottom and the
    // lid comes down to 150 - 64 = 86, an overlap of 6 that leaves no gap.
    Node& node = rect.GetNode();
    AddImage(UiBuild::Place(node, "Body", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f},
                            {0.0f, 92.0f}),
             Look::Chest, 10.0f);
    AddImage(UiBuild::Place(node, "Lid", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f},
                            {0.0f, 64.0f}),
             Look::ChestDark, 26.0f);
    // The anchors are fractions of the width: in a 200-wide picture the two bands are centred at x
    // = 44 and x = 156. They stretch over the full height, crossing both body and lid.
    for (const float x : {0.22f, 0.78f})
        AddImage(UiBuild::Place(node, "Band", {x, 0.0f}, {x, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                                {14.0f, 0.0f}),
                 Look::Brass, 3.0f);
    // Centred 92 units up, on the body's top edge, the lock spans 72 to 112 and hides the seam
    // between body and lid.
    AddImage(UiBuild::Place(node, "Lock", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 92.0f},
                            {34.0f, 40.0f}),
             Look::Brass, 6.0f);
    AddImage(UiBuild::Place(node, "Keyhole", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f},
                            {0.0f, 88.0f}, {8.0f, 14.0f}),
             Look::Well, 3.0f);
}

// One piece of gear as a tile with its name: a GearControllerPresenter handing its type to a
// GearConfigPresenter.
Gear::Presentation::GearControllerPresenter& GearPanel(Node& parent, std::string name,
                                                       std::string heading, Vector2 topLeft,
                                                       const Color& tile) {
    // The background is opaque, which the pop-up relies on: the worn panel hides the empty-slot
    // note behind it for as long as it is shown.
    RectTransform& panel = PlaceTopLeft(parent, std::move(name), topLeft, {200.0f, 190.0f});
    AddImage(panel, Look::Well, 16.0f);
    AddLabel(PlaceTopLeft(panel.GetNode(), "Heading", {0.0f, 8.0f}, {200.0f, 26.0f}),
             std::move(heading), 17.0f, HorizontalAlignment::Center, Look::Muted, FontWeight::Bold);
    // Centred by hand in the 200-wide panel: 60 + 80 + 60. The name below likewise leaves 8 units
    // on each side.
    RectTransform& icon = PlaceTopLeft(panel.GetNode(), "Icon", {60.0f, 40.0f}, {80.0f, 80.0f});
    auto& image = AddImage(icon, tile, 14.0f);
    AddLabel(Stretch(icon.GetNode(), "Glyph"), "\xe2\x9a\x94", 40.0f, HorizontalAlignment::Center,
             Look::Text, FontWeight::Bold);  // crossed swords
    auto& nameText =
        AddTextView(PlaceTopLeft(panel.GetNode(), "Name", {8.0f, 132.0f}, {184.0f, 48.0f}), "{0}",
                    20.0f, HorizontalAlignment::Center, Look::Text, FontWeight::Bold);
    // Both components sit on the panel's own node and are chained: the caller gives a piece of
    // gear to the returned presenter, which passes it to the config presenter, which holds the
    // name text and the icon image. The caller therefore needs only this one reference per panel.
    auto& gear = panel.GetNode().AddComponent<Gear::Presentation::GearControllerPresenter>();
    auto& config = panel.GetNode().AddComponent<Gear::Presentation::GearConfigPresenter>();
    config.NameTexts().emplace_back(nameText);
    config.Icons().emplace_back(image);
    gear.GearConfigPresenters().emplace_back(config);
    return gear;
}

}  // namespace

// Builds one card with the hero's level, experience and support skill. The assets are checked
// before any node is made, so a failed call leaves the scene as it was.
void GameScenes::BuildHeroPage(Platform::Engine::Scene scene, const GameSceneSettings& settings) {
    if (!settings.assets) throw Platform::ArgumentNullException("assets");
    const auto palettes = ColorPalettes::GameColorPalettes::Create();
    Node& column = BuildPageColumn(scene, "Hero Page");
    BuildPageHeader(column, "Hero", palettes.secondary, *settings.assets);

    RectTransform& card = Card(column, "Hero", {Margin, TopBarHeight + 96.0f}, {CardWidth, 420.0f});
    // Dereferenced without a test because Card has just created this child; renaming it there
    // breaks this line.
    Node& face = *card.GetNode().FindChild("Face");
    // A radius of half the size makes a circle: 96 with 48 here, and 86 with 43 for the inner
    // disc, which leaves a gold ring 5 units wide.
    RectTransform& badge = PlaceTopLeft(face, "Badge", {24.0f, 24.0f}, {96.0f, 96.0f});
    AddImage(badge, Look::Title, 48.0f);
    RectTransform& inner = Stretch(badge.GetNode(), "Inner", 5.0f, 5.0f, 5.0f, 5.0f);
    AddImage(inner, Color::FromBytes(58, 104, 214), 43.0f);
    AddLabel(Stretch(inner.GetNode(), "Glyph"), "\xe2\x9a\x94", 48.0f, HorizontalAlignment::Center,
             Color::White, FontWeight::Bold);
    AddLabel(PlaceTopLeft(face, "Name", {140.0f, 30.0f}, {320.0f, 40.0f}), "Knight", 30.0f,
             HorizontalAlignment::Left, Look::Text, FontWeight::Bold);
    auto& level =
        AddTextView(PlaceTopLeft(face, "Level", {140.0f, 74.0f}, {320.0f, 34.0f}), "Level {0}",
                    24.0f, HorizontalAlignment::Left, Look::Title, FontWeight::Bold);

    // The two bar blocks take 150 to 210 and 250 to 310, and the hint starts at 330; a taller bar
    // or another row means moving what follows.
    auto& experience =
        Bar(face, "Experience", "Experience to the next level", 150.0f, Look::Experience);
    auto& charge = Bar(face, "Support Skill", "Support skill", 250.0f, Look::Charge);
    // The support skill's name, right of its caption.
    Node& supportTile =
        PlaceTopLeft(face, "Support Action", {CardWidth - 24.0f - 140.0f, 247.0f}, {140.0f, 30.0f})
            .GetNode();
    // The tile spans x = 336 to 476, over the right end of the caption's own 452-wide rect. They
    // share the row only because the caption is short and left-aligned; a longer caption would run
    // under the tile.
    auto& supportAction = BuildActionTile(supportTile);
    AddLabel(PlaceTopLeft(face, "Hint", {24.0f, 330.0f}, {CardWidth - 48.0f, 56.0f}),
             "Each tap that hits an enemy charges the support skill; when the bar is full it "
             "strikes.",
             17.0f, HorizontalAlignment::Left, Look::Muted)
        .SetWrap(true);

    // The hero presenter is the entry point for the model. The level and support skill presenters
    // both go into its LevelPresenters list, so they get their level from it and need no hero
    // holder of their own.
    auto& hero = card.GetNode().AddComponent<Heroes::Presentation::HeroPresenter>();
    auto& levelPresenter = card.GetNode().AddComponent<Heroes::Presentation::HeroLevelPresenter>();
    levelPresenter.LevelTexts().emplace_back(level);
    levelPresenter.ExperienceSliders().emplace_back(experience);
    auto& skill = card.GetNode().AddComponent<Heroes::Presentation::HeroSupportSkillPresenter>();
    // Besides the hero's level, the skill presenter needs the tap damage holder, since it is taps
    // that fill the charge bar.
    skill.SetTapDamageController(settings.assets->tapDamage);
    skill.SetCooldownSlider(Platform::Engine::WeakRef<Platform::UI::Slider>(charge));
    skill.SetActionPresenter(
        Heroes::Presentation::HeroSupportSkillPresenter::ActionPresenter(supportAction));
    hero.LevelPresenters().emplace_back(levelPresenter);
    hero.LevelPresenters().emplace_back(skill);
    // Without a selected hero holder the page is still built, but the hero presenter gets no
    // model.
    if (settings.assets->selectedHero) hero.Model().AssignAsset(settings.assets->selectedHero);
}

// Builds one card with the drawn chest, the key count and the open button, served by two
// presenters that do not refer to each other: one reads the inventory, the other works with the
// gear chest holder.
void GameScenes::BuildGearPage(Platform::Engine::Scene scene, const GameSceneSettings& settings) {
    if (!settings.assets) throw Platform::ArgumentNullException("assets");
    const auto palettes = ColorPalettes::GameColorPalettes::Create();
    Node& column = BuildPageColumn(scene, "Gear Page");
    BuildPageHeader(column, "Gear", palettes.secondary, *settings.assets);

    RectTransform& card =
        Card(column, "Chest", {Margin, TopBarHeight + 96.0f}, {CardWidth, 440.0f});
    Node& face = *card.GetNode().FindChild("Face");
    AddLabel(PlaceTopLeft(face, "Title", {24.0f, 20.0f}, {CardWidth - 48.0f, 36.0f}), "Gear chest",
             28.0f, HorizontalAlignment::Center, Look::Text, FontWeight::Bold);
    // Centred in the card's width: (500 - 200) / 2 = 150. The 200 x 150 size is the one
    // ChestPicture's fixed heights are meant for.
    RectTransform& picture =
        PlaceTopLeft(face, "Picture", {(CardWidth - 200.0f) * 0.5f, 72.0f}, {200.0f, 150.0f});
    // A fully transparent image that draws nothing itself. It gives the open button's presenter
    // one image to hold for the chest, whose visible parts are separate child images.
    auto& chestImage = AddImage(picture, Color{1.0f, 1.0f, 1.0f, 0.0f});
    ChestPicture(picture);
    auto& keys =
        AddTextView(PlaceTopLeft(face, "Keys", {24.0f, 238.0f}, {CardWidth - 48.0f, 30.0f}),
                    "Keys: {0}", 22.0f, HorizontalAlignment::Center, Look::Title, FontWeight::Bold);
    // Shows a count of 0 until the inventory presenter writes the real amount.
    keys.Set("0", 0);
    AddLabel(PlaceTopLeft(face, "Hint", {24.0f, 272.0f}, {CardWidth - 48.0f, 56.0f}),
             "Each key opens one chest with a piece of gear for your hero.", 17.0f,
             HorizontalAlignment::Center, Look::Muted)
        .SetWrap(true);
    Node& open = PlaceTopLeft(face, "Open", {(CardWidth - 220.0f) * 0.5f, 346.0f}, {220.0f, 62.0f})
                     .GetNode();
    GameButtonParts button = BuildGameButton(open, "Open chest", palettes.premium, 26.0f);

    auto& amount = card.GetNode().AddComponent<Inventory::Presentation::InventoryAmountPresenter>();
    // The item is chosen before the inventory is assigned, so the presenter already knows which
    // amount to show when its model arrives.
    amount.itemId = std::string(ItemIds::GearChestKeys);
    amount.AmountTexts().emplace_back(keys);
    amount.Model().AssignAsset(settings.assets->inventory);
    auto& chest = card.GetNode().AddComponent<Gear::Presentation::GearChestOpenButton>();
    chest.OpenButtons().emplace_back(*button.button);
    chest.ChestImages().emplace_back(chestImage);
    chest.Model().AssignAsset(settings.assets->gearChest);
}

// Builds a canvas of its own instead of a page column: a dimmed backdrop with a centred panel that
// compares the worn piece with the new one. One presenter on the canvas root drives both gear
// panels, the stat lines and the two buttons.
void GameScenes::BuildGearChestPopUp(Platform::Engine::Scene scene,
                                     const GameSceneSettings& settings) {
    if (!settings.assets) throw Platform::ArgumentNullException("assets");
    const auto palettes = ColorPalettes::GameColorPalettes::Create();
    Node& canvas = scene.CreateRoot("Gear Chest Pop-Up");
    canvas.AddComponent<SceneManagement::SceneRoot>();
    canvas.AddComponent<Platform::UI::Canvas>().SetSortingOrder(PopUpCanvasOrder);
    auto& scaler = canvas.AddComponent<Platform::UI::CanvasScaler>();
    scaler.SetScaleMode(Platform::UI::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(Reference);
    FitCanvasToScreen(scaler);
    // Made before the panel so that it lies behind it, and stretched without rounding to cover the
    // whole canvas.
    AddImage(Stretch(canvas, "Dim"), Look::Dim, 0.0f, true);

    // The 3-unit rim leaves a face 474 wide, which the columns fill exactly: 27 + 200 + 20 + 200 +
    // 27. The stat lines use the same side margins: 27 + 420 + 27.
    constexpr Vector2 Size{480.0f, 600.0f};
    RectTransform& panel = UiBuild::Place(canvas, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                          {0.0f, 0.0f}, Size);
    AddImage(panel, Look::CardEdge, 24.0f, true);
    Node& face = Stretch(panel.GetNode(), "Face", 3.0f, 3.0f, 3.0f, 3.0f).GetNode();
    AddImage(RectTransform::Of(face), Look::Card, 22.0f);
    AddLabel(PlaceTopLeft(face, "Title", {0.0f, 18.0f}, {Size.x - 6.0f, 40.0f}), "New gear!", 32.0f,
             HorizontalAlignment::Center, Look::Title, FontWeight::Bold);

    // The worn piece on the left (a note shows through where the slot is empty), the new one on
    // the right.
    AddLabel(PlaceTopLeft(face, "Empty Slot", {27.0f, 120.0f}, {200.0f, 60.0f}),
             "Nothing worn\nin this slot", 18.0f, HorizontalAlignment::Center, Look::Muted)
        .SetWrap(true);
    // Must come after the empty-slot note, which lies at y = 120 to 180 inside this panel's 72 to
    // 262: created later, the panel covers the note, and the note appears only when the panel is
    // hidden.
    auto& worn = GearPanel(face, "Worn", "Worn now", {27.0f, 72.0f}, Look::Tile);
    auto& rolled = GearPanel(face, "New", "New", {247.0f, 72.0f}, Look::NewTile);

    Node& lines = PlaceTopLeft(face, "Stat Changes", {27.0f, 282.0f}, {420.0f, 180.0f}).GetNode();
    // Added before the loop so that each line can be registered as it is made.
    auto& presenter = canvas.AddComponent<Gear::Presentation::GearChestPopUpPresenter>();
    // Four lines are the most the pop-up can show. They start at y = 8, 48, 88 and 128, and the
    // last ends at 162, inside the 180-unit area; a fifth would end at 202, outside it.
    for (int i = 0; i < 4; ++i) {
        auto& line =
            AddTextView(PlaceTopLeft(lines, "Line " + std::to_string(i + 1),
                                     {0.0f, 8.0f + 40.0f * static_cast<float>(i)}, {420.0f, 34.0f}),
                        "{0}   {1} \xe2\x86\x92 {2}", 21.0f, HorizontalAlignment::Center,
                        Look::Text, FontWeight::Bold);
        // Lines start hidden, so one that gets no stat change does not show its bare format text.
        line.GetNode().SetActive(false);
        presenter.StatChangeTexts().emplace_back(line);
    }

    // Each button stands in the column of the piece it keeps: Equip under the new piece, Discard
    // under the worn one.
    Node& equip = PlaceTopLeft(face, "Equip", {247.0f, 500.0f}, {200.0f, 62.0f}).GetNode();
    GameButtonParts equipButton = BuildGameButton(equip, "Equip", palettes.primary, 26.0f);
    Node& discard = PlaceTopLeft(face, "Discard", {27.0f, 500.0f}, {200.0f, 62.0f}).GetNode();
    GameButtonParts discardButton = BuildGameButton(discard, "Discard", palettes.danger, 26.0f);

    presenter.SetGameController(settings.assets->gameController);
    presenter.SetHeroController(settings.assets->selectedHero);
    // The gear panels belong to their nodes; the presenter holds only weak references to them and
    // does not keep them alive.
    presenter.SetCurrentItemPresenter(
        Platform::Engine::WeakRef<Gear::Presentation::GearControllerPresenter>(worn));
    presenter.SetNewItemPresenter(
        Platform::Engine::WeakRef<Gear::Presentation::GearControllerPresenter>(rolled));
    presenter.EquipButtons().emplace_back(*equipButton.button);
    // Discard is wired as the dismiss button: the presenter has no separate list for it here.
    presenter.DismissButtons().emplace_back(*discardButton.button);
    presenter.SetPositiveStatChangeColor(
        Qor::ColorPalettes::ShadedColor(palettes.green, Qor::ColorPalettes::ShadeType::Shade300));
    presenter.SetNegativeStatChangeColor(
        Qor::ColorPalettes::ShadedColor(palettes.red, Qor::ColorPalettes::ShadeType::Shade300));
    // Assigned after the panels, lines, buttons and colours, so the presenter has everything to
    // draw with as soon as it receives a rolled piece. An earlier assignment could let it refresh
    // with targets still unset.
    presenter.Model().AssignAsset(settings.assets->gearChestPopUp);
}

}  // namespace Qor::Falvenor::Presentation
