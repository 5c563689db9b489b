/*
 * Builds the rewards pop-up scene: a dimmed backdrop, a centred card with a title, two alternative
 * areas for the reward tiles and a Collect button. No tile is created directly; each area gets an
 * item list holding a tile template and the parent for its tiles. The template's builder lays out
 * a tile and binds its icon and texts to an item presenter, which takes names and colours from one
 * provider shared by both lists. The rewards presenter on the root receives all these parts, and
 * the rewards holder last.
 */
#include <memory>
#include <string>
#include <utility>

#include "common/Inventory/Presentation/InventoryItemPresentationConfig.h"
#include "common/Inventory/Presentation/InventoryItemPresentationProvider.h"
#include "common/SceneManagement/SceneRoot.h"
#include "platform/core/Color.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "project/Domain/Constants/ItemIds.h"
#include "project/Presentation/ColorPalettes/GameColorPalettes.h"
#include "project/Presentation/Inventory/RewardsPopUpPresenter.h"
#include "project/Presentation/Scenes/GameScenes.h"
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
using ItemPresenter = Items::InventoryItemPresenter;
using ItemList = Inventory::Presentation::RewardsPopUpPresenter::ItemList;

constexpr Vector2 Reference{540.0f, 960.0f};
constexpr int PopUpCanvasOrder = 10;
constexpr Vector2 PanelSize{480.0f, 500.0f};
constexpr Vector2 TileSize{100.0f, 128.0f};
constexpr Vector2 TileSpacing{12.0f, 14.0f};
constexpr int Columns = 4;
// Four tiles and three gaps: 4 * 100 + 3 * 12 = 436.
constexpr float ItemsWidth = Columns * TileSize.x + (Columns - 1) * TileSpacing.x;
// Two rows and one gap, 2 * 128 + 14 = 270, with 8 units to spare. Both item areas use this size,
// so changing a tile or gap resizes them together.
constexpr float ItemsHeight = 2.0f * TileSize.y + TileSpacing.y + 8.0f;

namespace Look {
constexpr Color Card = Color::FromBytes(40, 54, 94);
constexpr Color CardEdge = Color::FromBytes(255, 211, 106, 120);
constexpr Color Title = Color::FromBytes(255, 211, 106);
constexpr Color Text = Color::FromBytes(236, 240, 250);
constexpr Color Muted = Color::FromBytes(164, 176, 204);
constexpr Color Tile = Color::FromBytes(58, 76, 128);
constexpr Color Coin = Color::FromBytes(255, 206, 64);
constexpr Color Gem = Color::FromBytes(72, 200, 255);
constexpr Color Key = Color::FromBytes(214, 146, 80);
constexpr Color Dim = Color{0.0f, 0.0f, 0.0f, 0.62f};
}  // namespace Look

// The names and colours the pop-up gives the game's items (as the shop page does).
std::shared_ptr<Items::InventoryItemPresentationProvider> ItemLooks() {
    using Builder = Items::InventoryItemPresentationConfig::Builder;
    const auto look = [](std::string_view id, std::string singular, std::string plural,
                         Color color) {
        return Builder()
            .SetTypeId(std::string(id))
            .SetSingular(std::move(singular))
            .SetPlural(std::move(plural))
            .SetPrimaryPresentationColor(color)
            .Build();
    };
    // The provider knows these three item types only. A reward of another type needs an entry here
    // to get its name and colour from it.
    return std::make_shared<Items::InventoryItemPresentationProvider>(
        std::vector<std::shared_ptr<Items::InventoryItemPresentationConfig>>{
            look(ItemIds::Currencies::SoftCurrency, "Coin", "Coins", Look::Coin),
            look(ItemIds::Currencies::HardCurrency, "Gem", "Gems", Look::Gem),
            look(ItemIds::GearChestKeys, "Chest Key", "Chest Keys", Look::Key)});
}

// One reward's tile: its icon in the item's colour, its amount and name, shown by an item
// presenter on the tile's root.
Platform::Engine::Template RewardTile(
    std::string name, std::shared_ptr<Items::InventoryItemPresentationProvider> looks) {
    // The builder captures the provider by value, so the template shares ownership and the
    // provider outlives the function that created it.
    return Platform::Engine::Template(std::move(name), [looks](Node& root) {
        auto& rect = RectTransform::Of(root);
        // The same size as the grid's cells, on which the fixed positions below rely: from the top
        // the icon takes 10 to 58, the amount 62 to 92 and the name 94 to 120 of the 128 units.
        rect.SetSizeDelta(TileSize);
        AddImage(rect, Look::Tile, 14.0f);
        // A 48 unit square with a corner radius of 24 is a disc, centred by 26 units on either
        // side. The coin colour is only a start value, since the icon is listed below among the
        // images that take the item's primary colour.
        auto& icon =
            AddImage(PlaceTopLeft(root, "Icon", {26.0f, 10.0f}, {48.0f, 48.0f}), Look::Coin, 24.0f);
        auto& amount =
            AddTextView(PlaceTopLeft(root, "Amount", {4.0f, 62.0f}, {92.0f, 30.0f}), "{0}", 22.0f,
                        HorizontalAlignment::Center, Look::Text, FontWeight::Bold);
        auto& label = AddTextView(PlaceTopLeft(root, "Name", {4.0f, 94.0f}, {92.0f, 26.0f}), "{0}",
                                  15.0f, HorizontalAlignment::Center, Look::Muted);
        auto& presenter = root.AddComponent<ItemPresenter>();
        auto& items = presenter.Presenter();
        items.presentationProvider = looks;
        // Each entry pairs a pattern with the text view that shows it. The pointers lead to
        // children of this same tile, so they stay good as long as the tile is kept whole.
        items.texts.push_back({"{amount}", &amount, {}});
        items.texts.push_back({"{name}", &label, {}});
        items.primaryColorImages.push_back(&icon);
    });
}

ItemList RewardList(const GameSceneSettings& settings,
                    std::shared_ptr<Items::InventoryItemPresentationProvider> looks,
                    std::string name, Node& parent) {
    ItemList::Template made(RewardTile(std::move(name), std::move(looks)));
    // Must come before the next line, which moves the template into the list.
    made.SetActive(false);
    // Both lists draw on the same pooled components from the assets but place their tiles under
    // their own parent.
    return ItemList(settings.assets->pooledComponents, std::move(made), parent);
}

Platform::UI::GridLayoutGroup& AddGrid(Node& node) {
    auto& grid = node.AddComponent<Platform::UI::GridLayoutGroup>();
    // Both areas are set up here, so tiles keep their size and place whichever area shows them.
    // Four fixed columns fill the areas' 436 units exactly.
    grid.SetCellSize(TileSize);
    grid.SetSpacing(TileSpacing);
    grid.SetConstraint(Platform::UI::GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(Columns);
    grid.SetChildAlignment(Platform::UI::ChildAlignment::UpperCenter);
    return grid;
}

}  // namespace

void GameScenes::BuildRewardsPopUp(Platform::Engine::Scene scene,
                                   const GameSceneSettings& settings) {
    // Checked before any node is created, because the assets are read only near the end and the
    // scene would otherwise be left half built.
    if (!settings.assets) throw Platform::ArgumentNullException("assets");
    const auto palettes = ColorPalettes::GameColorPalettes::Create();
    Node& canvas = scene.CreateRoot("Rewards Pop-Up");
    canvas.AddComponent<SceneManagement::SceneRoot>();
    canvas.AddComponent<Platform::UI::Canvas>().SetSortingOrder(PopUpCanvasOrder);
    auto& scaler = canvas.AddComponent<Platform::UI::CanvasScaler>();
    scaler.SetScaleMode(Platform::UI::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(Reference);
    FitCanvasToScreen(scaler);
    // Covers the whole canvas and takes taps, so the page behind cannot be used while the pop-up
    // is open.
    AddImage(Stretch(canvas, "Dim"), Look::Dim, 0.0f, true);

    RectTransform& panel = UiBuild::Place(canvas, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                          {0.0f, 0.0f}, PanelSize);
    AddImage(panel, Look::CardEdge, 24.0f, true);
    Node& face = Stretch(panel.GetNode(), "Face", 3.0f, 3.0f, 3.0f, 3.0f).GetNode();
    AddImage(RectTransform::Of(face), Look::Card, 22.0f);
    auto& title =
        AddTextView(PlaceTopLeft(face, "Title", {0.0f, 22.0f}, {PanelSize.x - 6.0f, 44.0f}), "{0}",
                    32.0f, HorizontalAlignment::Center, Look::Title, FontWeight::Bold);
    // Fills the title's "{0}", so it has a text before the presenter sets anything.
    title.Set(std::string("Rewards"), 0);

    // The card's face is 480 - 6 = 474 wide, the 6 being its rim on both sides, so the areas start
    // at (474 - 436) / 2 = 19. They end at 96 + 278 = 374, which leaves 32 units above the Collect
    // button.
    const Vector2 itemsAt{(PanelSize.x - 6.0f - ItemsWidth) / 2.0f, 96.0f};
    // Up to eight rewards: two rows of four.
    Node& grid = PlaceTopLeft(face, "Rewards", itemsAt, {ItemsWidth, ItemsHeight}).GetNode();
    AddGrid(grid);
    // Both areas cover the same rectangle and start hidden; the presenter is given both, and
    // showing them together would lay tiles over tiles.
    grid.SetActive(false);
    // More: the same tiles in a list that scrolls under a mask, two rows high.
    RectTransform& scroll =
        PlaceTopLeft(face, "Scrollable Rewards", itemsAt, {ItemsWidth, ItemsHeight});
    scroll.GetNode().AddComponent<Platform::UI::RectMask>();
    auto& scrolling = scroll.GetNode().AddComponent<Platform::UI::ScrollRect>();
    // The content hangs from the top edge at full width with no height of its own. The grid and
    // the fitter below give it the height of its rows: nine tiles make three rows, 3 * 128 + 2 *
    // 14 = 412 units, of which the mask shows 278.
    RectTransform& content = UiBuild::Place(scroll.GetNode(), "Content", {0.0f, 1.0f}, {1.0f, 1.0f},
                                            {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    AddGrid(content.GetNode());
    content.GetNode().AddComponent<Platform::UI::ContentSizeFitter>().SetVerticalFit(
        Platform::UI::FitMode::PreferredSize);
    scrolling.SetContent(&content);
    // The content is exactly as wide as its area, so only vertical scrolling is of use.
    scrolling.SetHorizontal(false);
    scroll.GetNode().SetActive(false);

    // Centred on the face: (474 - 240) / 2 = 117. The button ends at 470 of the face's 494 units.
    Node& collect = PlaceTopLeft(face, "Collect", {(PanelSize.x - 6.0f - 240.0f) / 2.0f, 406.0f},
                                 {240.0f, 64.0f})
                        .GetNode();
    GameButtonParts collectButton = BuildGameButton(collect, "Collect", palettes.primary, 28.0f);

    auto& presenter = canvas.AddComponent<Inventory::Presentation::RewardsPopUpPresenter>();
    presenter.SetTitleView(title);
    presenter.SetDefaultItemView(grid);
    presenter.SetScrollableDefaultItemView(scroll.GetNode());
    // Collect is wired as a close button and has no other action attached here.
    presenter.CloseButtons().emplace_back(*collectButton.button);
    const auto looks = ItemLooks();
    // Two lists are needed because each is bound to one parent: the plain grid, or the content
    // that scrolls. The tiles are otherwise the same, and both lists share one provider.
    presenter.DefaultItemPresenters() = RewardList(settings, looks, "Reward", grid);
    presenter.ScrollableDefaultItemPresenters() =
        RewardList(settings, looks, "Scrollable Reward", content.GetNode());
    // Assigned last, so that rewards already in the holder meet a presenter with its views, button
    // and lists in place.
    presenter.Model().AssignAsset(settings.assets->rewardsPopUp);
}

}  // namespace Qor::Falvenor::Presentation
