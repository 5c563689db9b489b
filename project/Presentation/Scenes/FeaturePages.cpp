/*
 * Builds the battle pass page, the lucky draw page and the column of buttons that leads to the
 * feature pages. Each builder creates nodes, adds presenter components and points them at the
 * widgets and services they drive; both page presenters get their model as the last step. Level,
 * quest and odds rows come from templates handed to a component pool, while the nine board slots
 * are built directly. Widgets for different states often share one rectangle, and the presenters
 * are given the nodes to switch between them. The helpers in the unnamed namespace return the part
 * their caller has to wire up.
 */
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "common/Inventory/Presentation/InventoryItemPresentationConfig.h"
#include "common/Inventory/Presentation/InventoryItemPresentationProvider.h"
#include "common/UI/TimeSpanView.h"
#include "platform/core/Color.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Template.h"
#include "platform/services/SeededRandom.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "project/Domain/Constants/ItemIds.h"
#include "project/Domain/Constants/SceneIds.h"
#include "project/Presentation/BattlePass/BattlePassPresenters.h"
#include "project/Presentation/ColorPalettes/GameColorPalettes.h"
#include "project/Presentation/LuckyDraw/LuckyDrawPresenters.h"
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
using UiBuild::AddTextView;
using UiBuild::PlaceTopLeft;
using UiBuild::Stretch;
namespace BP = BattlePass::Presentation;
namespace LD = LuckyDraw::Presentation;

// Space kept free at the top of the page; CloseHeader starts 12 below it, at 96.
constexpr float TopBarHeight = 84.0f;
constexpr float Margin = 20.0f;
// The content width between the side margins, 540 - 40 = 500. The lists, panels and entries take
// their widths from it.
constexpr float Width = 540.0f - 2.0f * Margin;

namespace Look {
constexpr Color Card = Color::FromBytes(40, 54, 94);
constexpr Color CardEdge = Color::FromBytes(255, 211, 106, 120);
constexpr Color Title = Color::FromBytes(255, 211, 106);
constexpr Color Text = Color::FromBytes(236, 240, 250);
constexpr Color Muted = Color::FromBytes(164, 176, 204);
constexpr Color Well = Color::FromBytes(16, 22, 40);
constexpr Color Tile = Color::FromBytes(58, 76, 128);
constexpr Color Gold = Color::FromBytes(255, 196, 64);
constexpr Color Premium = Color::FromBytes(190, 120, 255);
constexpr Color Won = Color{0.05f, 0.08f, 0.16f, 0.78f};
constexpr Color Highlight = Color::FromBytes(255, 236, 140);
constexpr Color Badge = Color::FromBytes(230, 56, 60);
constexpr Color Coin = Color::FromBytes(255, 206, 64);
constexpr Color Gem = Color::FromBytes(72, 200, 255);
constexpr Color Key = Color::FromBytes(214, 146, 80);
constexpr Color Dim = Color{0.0f, 0.0f, 0.0f, 0.62f};
constexpr Color Green = Color::FromBytes(96, 200, 110);
constexpr Color GreenBevel = Color::FromBytes(40, 120, 52);
}  // namespace Look

// The names and colours the feature pages give the game's items.
std::shared_ptr<Items::InventoryItemPresentationProvider> ItemLooks() {
    using Builder = Items::InventoryItemPresentationConfig::Builder;
    // Gives each item its own main colour but one shared secondary colour, the tile's.
    const auto look = [](std::string_view id, std::string singular, std::string plural,
                         Color color) {
        return Builder()
            .SetTypeId(std::string(id))
            .SetSingular(std::move(singular))
            .SetPlural(std::move(plural))
            .SetPrimaryPresentationColor(color)
            .SetSecondaryPresentationColor(Look::Tile)
            .Build();
    };
    // Just these three item types have a look on the feature pages. An item added to the rewards
    // needs an entry here as well, or its presenters find no name or colour for it.
    return std::make_shared<Items::InventoryItemPresentationProvider>(
        std::vector<std::shared_ptr<Items::InventoryItemPresentationConfig>>{
            look(ItemIds::Currencies::SoftCurrency, "Coin", "Coins", Look::Coin),
            look(ItemIds::Currencies::HardCurrency, "Gem", "Gems", Look::Gem),
            look(ItemIds::GearChestKeys, "Chest Key", "Chest Keys", Look::Key)});
}

// Returns the outer, edge-coloured node. Content belongs on its child "Face", which both page
// builders look up by that name and dereference at once, so renaming it here breaks them. The face
// is 4 smaller in each direction, for example 496 wide in a card of 500.
RectTransform& Card(Node& parent, std::string name, Vector2 topLeft, Vector2 size) {
    RectTransform& card = PlaceTopLeft(parent, std::move(name), topLeft, size);
    AddImage(card, Look::CardEdge, 20.0f);
    AddImage(Stretch(card.GetNode(), "Face", 2.0f, 2.0f, 2.0f, 2.0f), Look::Card, 18.0f);
    return card;
}

// A display-only slider from 0 to 1, so presenters hand it a fraction and not a raw count. It
// starts empty.
Platform::UI::Slider& Bar(Node& parent, std::string name, Vector2 topLeft, Vector2 size,
                          const Color& fillColor) {
    RectTransform& bar = PlaceTopLeft(parent, std::move(name), topLeft, size);
    AddImage(bar, Look::Well, size.y / 2.0f);
    auto& slider = bar.GetNode().AddComponent<Platform::UI::Slider>();
    slider.SetInteractable(false);
    slider.SetMinValue(0.0f);
    slider.SetMaxValue(1.0f);
    RectTransform& area = Stretch(bar.GetNode(), "Fill Area", 2.0f, 2.0f, 2.0f, 2.0f);
    RectTransform& fill = Stretch(area.GetNode(), "Fill");
    // The radius follows the height less the 2 unit inset: a bar 22 high has a radius of 11 and a
    // fill of 9, one 10 high has 5 and 3.
    AddImage(fill, fillColor, size.y / 2.0f - 2.0f);
    slider.SetFillRect(&fill);
    slider.SetValue(0.0f);
    return slider;
}

// A small red disc in a button's top-right corner, hidden until its presenter shows it.
Node& Marker(Node& button) {
    // The disc's centre lies 6 left of the button's corner and 4 below it. With a radius of 11 it
    // sticks out 5 to the right and 7 above, so it overlaps the edge like a badge.
    RectTransform& marker = UiBuild::Place(button, "Marker", {1.0f, 1.0f}, {1.0f, 1.0f},
                                           {0.5f, 0.5f}, {-6.0f, -4.0f}, {22.0f, 22.0f});
    AddImage(marker, Look::Badge, 11.0f);
    AddLabel(Stretch(marker.GetNode(), "Mark"), "!", 15.0f, HorizontalAlignment::Center,
             Color::White, FontWeight::Bold);
    marker.GetNode().SetActive(false);
    return marker.GetNode();
}

// A page's header whose back button is the given close control (not the page stack's back).
Platform::UI::Button& CloseHeader(Node& column, const std::string& title,
                                  std::shared_ptr<ColorPalettes::ButtonColorPalette> palette) {
    RectTransform& header =
        PlaceTopLeft(column, "Header", {Margin, TopBarHeight + 12.0f}, {Width, 64.0f});
    GameButtonParts back = BuildGameButton(
        PlaceTopLeft(header.GetNode(), "Back", {0.0f, 3.0f}, {112.0f, 52.0f}).GetNode(), "Back",
        std::move(palette), 22.0f);
    // The same inset of 120 on both sides keeps the title centred on the whole header, although
    // the back button (112 wide) takes room on the left alone.
    AddLabel(Stretch(header.GetNode(), "Title", 120.0f, 0.0f, 120.0f, 0.0f), title, 36.0f,
             HorizontalAlignment::Center, Look::Title, FontWeight::Bold);
    return *back.button;
}

// An item's icon (a disc in its colour), amount and name, shown by an item presenter.
Items::InventoryItemPresenter& ItemTile(
    Node& node, Vector2 size, std::shared_ptr<Items::InventoryItemPresentationProvider> looks) {
    // The smaller side sets the icon's size, and the two text lines hang below it. For a tile of
    // 96 by 92 the icon is 38.64, the amount starts at 46.64 and the name ends at 90.64, just
    // inside the tile. A noticeably lower tile would push the name out.
    const float iconSize = std::min(size.x, size.y) * 0.42f;
    auto& icon = AddImage(
        PlaceTopLeft(node, "Icon", {(size.x - iconSize) / 2.0f, 6.0f}, {iconSize, iconSize}),
        Look::Coin, iconSize / 2.0f);
    auto& amount =
        AddTextView(PlaceTopLeft(node, "Amount", {2.0f, iconSize + 8.0f}, {size.x - 4.0f, 24.0f}),
                    "{0}", 19.0f, HorizontalAlignment::Center, Look::Text, FontWeight::Bold);
    auto& name =
        AddTextView(PlaceTopLeft(node, "Name", {2.0f, iconSize + 32.0f}, {size.x - 4.0f, 20.0f}),
                    "{0}", 14.0f, HorizontalAlignment::Center, Look::Muted);
    auto& presenter = node.AddComponent<Items::InventoryItemPresenter>();
    auto& items = presenter.Presenter();
    items.presentationProvider = std::move(looks);
    // The presenter replaces the names in braces with the item's values. Both entries keep plain
    // pointers to views on this node, so the views must live as long as the presenter uses them.
    items.texts.push_back({"{amount}", &amount, {}});
    items.texts.push_back({"{name}", &name, {}});
    // The provider's primary colour goes to this image; the coin colour given above is its
    // starting value.
    items.primaryColorImages.push_back(&icon);
    return presenter;
}

// --- the battle pass page ----------------------------------------------------------------------

constexpr Vector2 LevelEntrySize{Width, 112.0f};
// Used by ScrollList, so it spaces the quest list as well as the levels.
constexpr float LevelSpacing = 10.0f;

// A light claim button, a green pill on a darker bevel with its label: the level list holds two
// per level, so it goes without the game button's gradient, shine and animations.
Platform::UI::Button& ClaimButton(Node& node) {
    // The bevel is painted on the node itself and the face is inset by 5 on one edge, where the
    // darker colour shows through.
    AddImage(RectTransform::Of(node), Look::GreenBevel, 14.0f, true);
    RectTransform& face = Stretch(node, "Face", 0.0f, 5.0f, 0.0f, 0.0f);
    AddImage(face, Look::Green, 14.0f);
    AddLabel(Stretch(face.GetNode(), "Label"), "Claim", 18.0f, HorizontalAlignment::Center,
             Color::White, FontWeight::Bold);
    return node.AddComponent<Platform::UI::Button>();
}

// One level of the pass: the level disc with its bar, and per track the reward, a claim button
// and the claimed/locked marks.
Platform::Engine::Template LevelEntry(
    const GameSceneSettings& settings,
    std::shared_ptr<Items::InventoryItemPresentationProvider> looks) {
    const auto palettes = ColorPalettes::GameColorPalettes::Create();
    const auto assets = settings.assets;
    // The lambda holds its own copies of the shared pointers because the pool can run it after
    // this function has returned. It must not refer to settings, whose lifetime belongs to the
    // caller.
    return Platform::Engine::Template("Level", [looks, palettes, assets](Node& root) {
        auto& rect = RectTransform::Of(root);
        // The entry sets its own size, because the list's layout group is told not to control its
        // children's sizes.
        rect.SetSizeDelta(LevelEntrySize);
        AddImage(rect, Look::Card, 16.0f);
        auto& entry = root.AddComponent<BP::BattlePassLevelEntryPresenter>();
        entry.battlePassController = assets->battlePass;
        entry.flyingIconsController = assets->flyingIcons;
        RectTransform& disc = PlaceTopLeft(root, "Level Disc", {14.0f, 18.0f}, {64.0f, 64.0f});
        // Both discs fill the same place under the level number. They go into opposite indicator
        // lists, so the presenter can swap gold for dark.
        Node& reached = AddImage(Stretch(disc.GetNode(), "Reached"), Look::Gold, 32.0f).GetNode();
        Node& notReached =
            AddImage(Stretch(disc.GetNode(), "Not Reached"), Look::Well, 32.0f).GetNode();
        entry.levelReachedIndicators.emplace_back(reached);
        entry.levelNotReachedIndicators.emplace_back(notReached);
        entry.levelTexts.emplace_back(AddTextView(Stretch(disc.GetNode(), "Number"), "{0}", 28.0f,
                                                  HorizontalAlignment::Center, Look::Text,
                                                  FontWeight::Bold));
        entry.progressToLevelSlider =
            Bar(root, "Progress", {14.0f, 88.0f}, {64.0f, 10.0f}, Look::Gold);
        constexpr float TrackWidth = 196.0f;
        for (int track = 0; track < 2; ++track) {
            // The columns start at 92 and 298, and the second ends at 494 of 500. The "Free" and
            // "Premium" headings in BuildBattlePassPage repeat these positions and the width of
            // 196, so a change here needs the same change there.
            const float left = 92.0f + static_cast<float>(track) * (TrackWidth + 10.0f);
            RectTransform& column = PlaceTopLeft(root, track == 0 ? "Free" : "Premium",
                                                 {left, 8.0f}, {TrackWidth, 96.0f});
            AddImage(column, track == 0 ? Look::Tile : Color::FromBytes(74, 58, 120), 12.0f);
            // Filled as a local value and moved into the entry at the end of the loop. Index 0 of
            // the tracks is therefore the free one and index 1 the premium one.
            BP::BattlePassTrackPresenter presenter;
            RectTransform& tile =
                PlaceTopLeft(column.GetNode(), "Reward", {4.0f, 2.0f}, {96.0f, 92.0f});
            presenter.RewardPresenters.emplace_back(
                ItemTile(tile.GetNode(), {96.0f, 92.0f}, looks));
            // The claim button, the check mark and "Locked" share one rectangle beside the reward.
            // Each goes into the list for its own state, and showing two at once would overprint
            // them.
            Node& claim =
                PlaceTopLeft(column.GetNode(), "Claim", {104.0f, 26.0f}, {86.0f, 44.0f}).GetNode();
            presenter.ClaimButton = ClaimButton(claim);
            // The button's own node is the claimable indicator, so hiding the indicator also takes
            // away the tap target.
            presenter.claimableIndicators.emplace_back(claim);
            Node& claimed =
                AddLabel(PlaceTopLeft(column.GetNode(), "Claimed", {104.0f, 26.0f}, {86.0f, 44.0f}),
                         "\xe2\x9c\x94", 30.0f, HorizontalAlignment::Center, Look::Green,
                         FontWeight::Bold)
                    .GetNode();  // a check mark
            presenter.claimedIndicators.emplace_back(claimed);
            Node& locked =
                AddLabel(PlaceTopLeft(column.GetNode(), "Locked", {104.0f, 26.0f}, {86.0f, 44.0f}),
                         "Locked", 17.0f, HorizontalAlignment::Center, Look::Muted,
                         FontWeight::Bold)
                    .GetNode();
            presenter.lockedIndicators.emplace_back(locked);
            entry.tracks.push_back(std::move(presenter));
        }
    });
}

// One quest: its description, its bar and count, its points and its collect button.
Platform::Engine::Template QuestEntry() {
    const auto palettes = ColorPalettes::GameColorPalettes::Create();
    // The palettes are captured by value, since the builder can still run after QuestEntry has
    // returned.
    return Platform::Engine::Template("Quest", [palettes](Node& root) {
        auto& rect = RectTransform::Of(root);
        rect.SetSizeDelta({Width, 96.0f});
        AddImage(rect, Look::Card, 16.0f);
        auto& quest = root.AddComponent<BP::BattlePassQuestPresenter>();
        quest.fulfillableConditionDescriptionText =
            AddTextView(PlaceTopLeft(root, "Description", {18.0f, 10.0f}, {300.0f, 30.0f}), "{0}",
                        20.0f, HorizontalAlignment::Left, Look::Text, FontWeight::Bold);
        quest.progressSlider = Bar(root, "Progress", {18.0f, 48.0f}, {230.0f, 16.0f}, Look::Gold);
        // Takes two values: 3 of 10 reads "3/10".
        quest.progressText =
            AddTextView(PlaceTopLeft(root, "Count", {256.0f, 42.0f}, {70.0f, 28.0f}), "{0}/{1}",
                        17.0f, HorizontalAlignment::Left, Look::Muted);
        quest.rewardedPointTexts.emplace_back(
            AddTextView(PlaceTopLeft(root, "Points", {18.0f, 68.0f}, {200.0f, 24.0f}),
                        "+{0} points", 16.0f, HorizontalAlignment::Left, Look::Gold));
        // "Collect", "In progress" and "Done" occupy the same spot. They are sorted into the lists
        // for the collectible, fulfillable and collected states, one node each.
        Node& collect = PlaceTopLeft(root, "Collect", {340.0f, 24.0f}, {140.0f, 48.0f}).GetNode();
        quest.collectButton = *BuildGameButton(collect, "Collect", palettes.primary, 20.0f).button;
        quest.collectibleStateObjects.emplace_back(collect);
        quest.fulfillableStateObjects.emplace_back(
            AddLabel(PlaceTopLeft(root, "In Progress", {340.0f, 24.0f}, {140.0f, 48.0f}),
                     "In progress", 17.0f, HorizontalAlignment::Center, Look::Muted)
                .GetNode());
        quest.collectedStateObjects.emplace_back(
            AddLabel(PlaceTopLeft(root, "Done", {340.0f, 24.0f}, {140.0f, 48.0f}), "Done", 20.0f,
                     HorizontalAlignment::Center, Look::Green, FontWeight::Bold)
                .GetNode());
    });
}

// A list that scrolls vertically under a mask; returns its content (a vertical layout whose
// height follows its entries).
Platform::UI::ScrollRect& ScrollList(Node& parent, std::string name, Vector2 topLeft, Vector2 size,
                                     Platform::UI::VerticalLayoutGroup*& group) {
    RectTransform& scroll = PlaceTopLeft(parent, std::move(name), topLeft, size);
    scroll.GetNode().AddComponent<Platform::UI::RectMask>();
    auto& scrolling = scroll.GetNode().AddComponent<Platform::UI::ScrollRect>();
    // Anchored across the viewport's top edge with a top pivot and no height of its own. The size
    // fitter below gives it the height of its entries, so the list grows downward and its first
    // entry starts at the top.
    RectTransform& content = UiBuild::Place(scroll.GetNode(), "Content", {0.0f, 1.0f}, {1.0f, 1.0f},
                                            {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // The out parameter is set here, before the function returns. BuildBattlePassPage passes in a
    // null pointer and dereferences it afterwards.
    group = &content.GetNode().AddComponent<Platform::UI::VerticalLayoutGroup>();
    group->SetSpacing(LevelSpacing);
    // Entries keep the size their templates set. If the layout controlled the sizes, the fixed
    // positions inside an entry would no longer fit it.
    group->SetChildControlSize(false, false);
    group->SetChildForceExpand(false, false);
    group->SetChildAlignment(Platform::UI::ChildAlignment::UpperCenter);
    content.GetNode().AddComponent<Platform::UI::ContentSizeFitter>().SetVerticalFit(
        Platform::UI::FitMode::PreferredSize);
    scrolling.SetContent(&content);
    scrolling.SetHorizontal(false);
    return scrolling;
}

GameButtonParts Tab(Node& row, std::string name, float left,
                    std::shared_ptr<ColorPalettes::ButtonColorPalette> palette) {
    // The name is used twice, as node name and as caption. Tabs are 156 wide and the page places
    // them 162 apart, which leaves gaps of 6; the third ends at 480 of 500.
    Node& node = PlaceTopLeft(row, name, {left, 0.0f}, {156.0f, 52.0f}).GetNode();
    return BuildGameButton(node, name, std::move(palette), 21.0f);
}

}  // namespace

void GameScenes::BuildBattlePassPage(Platform::Engine::Scene scene,
                                     const GameSceneSettings& settings) {
    // The settings must carry assets; the check comes before the page column is created, so a
    // failing call adds nothing to the scene.
    if (!settings.assets) throw Platform::ArgumentNullException("assets");
    const auto& assets = *settings.assets;
    const auto palettes = ColorPalettes::GameColorPalettes::Create();
    const auto looks = ItemLooks();
    Node& column = BuildPageColumn(scene, "Battle Pass Page");
    BuildPageHeader(column, "Battle Pass", palettes.secondary, assets);
    // The column must have a parent, since the pointer is dereferenced. The page presenter goes
    // there, above both tab contents, and so isn't affected when one of them is switched off.
    Node& canvas = *column.Parent();
    auto& page = canvas.AddComponent<BP::BattlePassPagePresenter>();
    page.liveOpsEventActiveControllerCollection = assets.liveOpsEvents;
    page.battlePassQuestResetHandler = assets.battlePassQuestResetHandler;

    // The season's time left and the reached level.
    auto& ends = PlaceTopLeft(column, "Ends", {Margin, 168.0f}, {Width / 2.0f, 28.0f})
                     .GetNode()
                     .AddComponent<Qor::UI::TimeSpanView>();
    AddLabel(RectTransform::Of(ends.GetNode()), "", 18.0f, HorizontalAlignment::Left, Look::Muted);
    ends.SetFormatString("Ends in {0}", 1);
    ends.SetAutoTickDown(true);
    // Both countdown kinds on this page take the device clock when there is one; without it the
    // view stays on its default.
    if (settings.deviceClock) ends.SetDeviceClock(settings.deviceClock);
    page.timeUntilInactiveView = ends;
    page.levelText = AddTextView(
        PlaceTopLeft(column, "Level", {Margin + Width / 2.0f, 168.0f}, {Width / 2.0f, 28.0f}),
        "Level {0}", 20.0f, HorizontalAlignment::Right, Look::Title, FontWeight::Bold);

    // The progress panel.
    RectTransform& panel = Card(column, "Progress Panel", {Margin, 204.0f}, {Width, 84.0f});
    // Relies on Card naming its inner node "Face"; the panel's texts and bar are placed relative
    // to that inner node.
    Node& face = *panel.GetNode().FindChild("Face");
    auto& progress = face.AddComponent<BP::BattlePassPageProgressPresenter>();
    progress.Model().AssignAsset(assets.battlePass);
    progress.nextLevelText = AddTextView(
        PlaceTopLeft(face, "Next Level", {18.0f, 10.0f}, {220.0f, 28.0f}), "Next: level {0}", 20.0f,
        HorizontalAlignment::Left, Look::Text, FontWeight::Bold);
    // Starts at the same point as the "Next: level" text, so the two can be read only when one of
    // them is hidden.
    progress.nextLevelBonusRewardIcon =
        AddLabel(PlaceTopLeft(face, "Bonus", {18.0f, 10.0f}, {260.0f, 28.0f}),
                 "Bonus reward \xe2\x98\x85", 20.0f, HorizontalAlignment::Left, Look::Premium,
                 FontWeight::Bold)
            .GetNode();  // a star
    progress.nextLevelProgressText =
        AddTextView(PlaceTopLeft(face, "Count", {Width - 160.0f, 10.0f}, {140.0f, 28.0f}),
                    "{0} / {1}", 19.0f, HorizontalAlignment::Right, Look::Muted);
    // Runs from 18 to 478 on a face 496 wide, which leaves 18 free on either side.
    progress.nextLevelProgressSlider =
        Bar(face, "Bar", {18.0f, 46.0f}, {Width - 40.0f, 22.0f}, Look::Gold);

    // The tabs.
    Node& tabs = PlaceTopLeft(column, "Tabs", {Margin, 302.0f}, {Width, 58.0f}).GetNode();
    // The palettes match the state the page is built in: "Rewards" has the active palette because
    // its content is visible, and the other two have the inactive one. A different starting tab
    // would need these changed together with the SetActive call on the quest content.
    GameButtonParts main = Tab(tabs, "Rewards", 0.0f, palettes.premium);
    GameButtonParts daily = Tab(tabs, "Daily", 162.0f, palettes.secondary);
    GameButtonParts weekly = Tab(tabs, "Weekly", 324.0f, palettes.secondary);
    page.mainContentButton = *main.button;
    page.dailyQuestsButton = *daily.button;
    page.weeklyQuestsButton = *weekly.button;
    // The presenter recolours a tab through these handles, using the active and inactive palettes
    // set right below.
    page.mainContentButtonColorPalette = *main.palette;
    page.dailyQuestsButtonColorPalette = *daily.palette;
    page.weeklyQuestsButtonColorPalette = *weekly.palette;
    page.activeColorPalette = palettes.premium;
    page.inactiveColorPalette = palettes.secondary;
    page.isAnyRewardClaimableIndicator = Marker(main.button->GetNode());
    page.isAnyDailyQuestClaimableIndicator = Marker(daily.button->GetNode());
    page.isAnyWeeklyQuestClaimableIndicator = Marker(weekly.button->GetNode());

    // The main tab: the track headings, the level list and the claim and premium buttons.
    Node& mainContent = PlaceTopLeft(column, "Main", {Margin, 372.0f}, {Width, 570.0f}).GetNode();
    page.mainContent = mainContent;
    AddLabel(PlaceTopLeft(mainContent, "Free Heading", {92.0f, 0.0f}, {196.0f, 26.0f}), "Free",
             18.0f, HorizontalAlignment::Center, Look::Muted, FontWeight::Bold);
    AddLabel(PlaceTopLeft(mainContent, "Premium Heading", {298.0f, 0.0f}, {196.0f, 26.0f}),
             "Premium", 18.0f, HorizontalAlignment::Center, Look::Premium, FontWeight::Bold);
    // Filled in by ScrollList in the next statement; the page presenter needs the group as well as
    // the scroll view.
    Platform::UI::VerticalLayoutGroup* levelGroup = nullptr;
    auto& levels = ScrollList(mainContent, "Levels", {0.0f, 30.0f}, {Width, 454.0f}, levelGroup);
    page.scrollView = levels;
    page.scrollContentGroup = *levelGroup;
    {
        // The template is switched off before the pool takes it, so copies don't appear before
        // they are put to use. It is then moved into the pool and must not be touched again here.
        // New entries become children of the scroll content, where the layout group stacks them.
        BP::BattlePassPagePresenter::LevelEntries::Template made(LevelEntry(settings, looks));
        made.SetActive(false);
        page.levelEntryPresenters = BP::BattlePassPagePresenter::LevelEntries(
            assets.pooledComponents, std::move(made), levels.Content()->GetNode());
    }
    Node& claimAll =
        PlaceTopLeft(mainContent, "Claim All", {0.0f, 496.0f}, {220.0f, 58.0f}).GetNode();
    GameButtonParts claimAllButton =
        BuildGameButton(claimAll, "Claim all", palettes.primary, 22.0f);
    auto& claimer = claimAll.AddComponent<BP::BattlePassPageClaimAllButton>();
    claimer.Model().AssignAsset(assets.battlePass);
    claimer.rewardsPopUpController = assets.rewardsPopUp;
    claimer.claimAllButton = *claimAllButton.button;
    // The switcher recolours the button between these two palettes, primary when it is active and
    // the inactive look otherwise.
    claimer.claimAllButtonColorPaletteSwitcher.applyButtonColorPalette = *claimAllButton.palette;
    claimer.claimAllButtonColorPaletteSwitcher.active = palettes.primary;
    claimer.claimAllButtonColorPaletteSwitcher.inactive = palettes.inactive;
    Node& unlock =
        PlaceTopLeft(mainContent, "Unlock Premium", {Width - 260.0f, 496.0f}, {260.0f, 58.0f})
            .GetNode();
    // The caption is left empty because the text with the price slot is a separate view stretched
    // over the button's face.
    GameButtonParts unlockButton = BuildGameButton(unlock, "", palettes.premium, 21.0f);
    auto& unlockText =
        AddTextView(Stretch(unlockButton.face->GetNode(), "Price"), "Unlock premium {0}", 20.0f,
                    HorizontalAlignment::Center, Color::White, FontWeight::Bold);
    auto& unlocker = unlock.AddComponent<BP::BattlePassUnlockTrackButton>();
    unlocker.Model().AssignAsset(assets.battlePass);
    unlocker.button = *unlockButton.button;
    unlocker.textView = unlockText;
    // The unlock button and the "Premium active" label take the same rectangle. One is listed as
    // content for the locked pass and the other for the unlocked pass, so each takes the other's
    // place.
    page.premiumPassLockedContent.emplace_back(unlock);
    page.premiumPassUnlockedContent.emplace_back(
        AddLabel(
            PlaceTopLeft(mainContent, "Premium Active", {Width - 260.0f, 496.0f}, {260.0f, 58.0f}),
            "Premium active \xe2\x98\x85", 21.0f, HorizontalAlignment::Center, Look::Premium,
            FontWeight::Bold)
            .GetNode());

    // The quest tabs: the countdowns to the next resets and the quest list.
    Node& questContent =
        PlaceTopLeft(column, "Quests", {Margin, 372.0f}, {Width, 570.0f}).GetNode();
    // Has the same position and size as the main content. The tabs work by showing one of the two,
    // and daily and weekly quests share this one.
    page.questContent = questContent;
    // Capturing by reference is fine here because the lambda is called just twice, both times
    // before this function returns.
    const auto countdown = [&](std::string name, std::string format, float left) {
        auto& view =
            PlaceTopLeft(questContent, std::move(name), {left, 0.0f}, {Width / 2.0f, 26.0f})
                .GetNode()
                .AddComponent<Qor::UI::TimeSpanView>();
        // The left countdown is aligned left and the other right, so they sit at the outer edges.
        // Comparing floats for equality works because the first call passes a literal 0.
        AddLabel(RectTransform::Of(view.GetNode()), "", 17.0f,
                 left == 0.0f ? HorizontalAlignment::Left : HorizontalAlignment::Right,
                 Look::Muted);
        view.SetFormatString(std::move(format), 1);
        view.SetAutoTickDown(true);
        if (settings.deviceClock) view.SetDeviceClock(settings.deviceClock);
        return Platform::Engine::WeakRef<Qor::UI::TimeSpanView>(view);
    };
    page.dailyQuestsTimeLeft = countdown("Daily Reset", "Daily quests renew in {0}", 0.0f);
    page.weeklyQuestsTimeLeft = countdown("Weekly Reset", "Weekly in {0}", Width / 2.0f);
    Platform::UI::VerticalLayoutGroup* questGroup = nullptr;
    // One list serves both quest tabs. It starts at 34, below the countdown line, and ends at 564
    // of the content's 570.
    auto& quests = ScrollList(questContent, "List", {0.0f, 34.0f}, {Width, 530.0f}, questGroup);
    {
        // Same steps as for the levels: switch the template off, move it into the pool and let the
        // list's content be the parent.
        BP::BattlePassPagePresenter::QuestEntries::Template made(QuestEntry());
        made.SetActive(false);
        page.questsPresenters = BP::BattlePassPagePresenter::QuestEntries(
            assets.pooledComponents, std::move(made), quests.Content()->GetNode());
    }
    // Built in full and then hidden, which matches the "Rewards" tab being the active one at the
    // start.
    questContent.SetActive(false);
    // Comes last, so that a presenter reacting to its model finds the buttons, lists and views
    // already wired.
    page.Model().AssignAsset(assets.battlePass);
}

void GameScenes::BuildLuckyDrawPage(Platform::Engine::Scene scene,
                                    const GameSceneSettings& settings) {
    if (!settings.assets) throw Platform::ArgumentNullException("assets");
    const auto& assets = *settings.assets;
    const auto palettes = ColorPalettes::GameColorPalettes::Create();
    const auto looks = ItemLooks();
    Node& column = BuildPageColumn(scene, "Lucky Draw Page");
    Node& canvas = *column.Parent();
    auto& page = canvas.AddComponent<LD::LuckyDrawUIPresenter>();
    // The header's button is handed to the page presenter, which also gets the page's loader.
    // Closing therefore runs through the presenter and not through the shared page header.
    page.closeButtons.emplace_back(CloseHeader(column, "Lucky Draw", palettes.secondary));
    // A loader has to be registered under this id; there is no fallback for a missing one.
    page.sceneLoader = assets.pageLoaders.At(std::string(SceneIds::Pages::LuckyDrawPage));
    page.liveOpsEventCollectionController = assets.liveOpsEvents;
    page.presentationProvider = looks;
    page.flyingIconsConsumer = assets.flyingIcons;
    // A seeded generator, so the same settings.seed gives the same sequence. The added offset
    // starts it from another seed than a generator built on settings.seed itself.
    page.random = std::make_shared<Platform::Services::SeededRandom>(settings.seed + 33);

    auto& ends = PlaceTopLeft(column, "Ends", {Margin, 166.0f}, {Width, 28.0f})
                     .GetNode()
                     .AddComponent<Qor::UI::TimeSpanView>();
    AddLabel(RectTransform::Of(ends.GetNode()), "", 18.0f, HorizontalAlignment::Center,
             Look::Muted);
    ends.SetFormatString("Ends in {0}", 1);
    ends.SetAutoTickDown(true);
    if (settings.deviceClock) ends.SetDeviceClock(settings.deviceClock);
    page.timeRemainingView = ends;

    // The main prize.
    RectTransform& prize = Card(column, "Main Prize", {Margin, 202.0f}, {Width, 132.0f});
    Node& prizeFace = *prize.GetNode().FindChild("Face");
    page.mainRewardIcon = AddImage(PlaceTopLeft(prizeFace, "Icon", {28.0f, 18.0f}, {92.0f, 92.0f}),
                                   Look::Gold, 46.0f);
    AddLabel(PlaceTopLeft(prizeFace, "Heading", {140.0f, 26.0f}, {320.0f, 34.0f}), "Main prize",
             28.0f, HorizontalAlignment::Left, Look::Title, FontWeight::Bold);
    AddLabel(PlaceTopLeft(prizeFace, "Hint", {140.0f, 66.0f}, {340.0f, 40.0f}),
             "Each spin wins one of the prizes.", 16.0f, HorizontalAlignment::Left, Look::Muted);

    // The board: three rows of three slots.
    constexpr int Columns = 3;
    constexpr Vector2 SlotSize{132.0f, 124.0f};
    constexpr float Gap = 14.0f;
    // 3 * 132 + 2 * 14 = 424, which puts the board's left edge at (540 - 424) / 2 = 58. Its height
    // is 3 * 124 + 28 = 400, so it ends at 752, above the controls at 784.
    constexpr float BoardWidth = Columns * SlotSize.x + (Columns - 1) * Gap;
    Node& board = PlaceTopLeft(column, "Board", {(540.0f - BoardWidth) / 2.0f, 352.0f},
                               {BoardWidth, 3.0f * SlotSize.y + 2.0f * Gap})
                      .GetNode();
    for (int slot = 0; slot < 9; ++slot) {
        // The remainder gives the column and the integer division the row. Slot 5 is column 2 in
        // row 1, at x = 2 * 146 = 292 and y = 138. Its node is called "Slot 6", since the names
        // count from 1 and slotIndex from 0.
        const float x = static_cast<float>(slot % Columns) * (SlotSize.x + Gap);
        const float y = static_cast<float>(slot / Columns) * (SlotSize.y + Gap);
        RectTransform& rect =
            PlaceTopLeft(board, "Slot " + std::to_string(slot + 1), {x, y}, SlotSize);
        Node& node = rect.GetNode();
        auto& entry = node.AddComponent<LD::LuckyDrawItemEntryPresenter>();
        entry.slotIndex = slot;
        entry.presentationProvider = looks;
        // Reaches 5 beyond the slot on each side and is added first, so the outline and base cover
        // its middle and a glowing rim remains. Two lit neighbours still keep 14 - 10 = 4 between
        // them.
        entry.highlightImage.emplace_back(AddImage(
            Stretch(node, "Highlight", -5.0f, -5.0f, -5.0f, -5.0f), Look::Highlight, 20.0f));
        entry.outlineImage = AddImage(Stretch(node, "Outline"), Look::CardEdge, 16.0f);
        entry.baseImage =
            AddImage(Stretch(node, "Base", 3.0f, 3.0f, 3.0f, 3.0f), Look::Tile, 14.0f);
        // Icon and amount share one parent, so a claimed slot can drop both with a single switch.
        // The "Won" overlay is a sibling and is not hidden along with them.
        Node& content = Stretch(node, "Content").GetNode();
        entry.icon = AddImage(PlaceTopLeft(content, "Icon", {36.0f, 14.0f}, {60.0f, 60.0f}),
                              Look::Coin, 30.0f);
        entry.label =
            AddTextView(PlaceTopLeft(content, "Amount", {4.0f, 80.0f}, {124.0f, 32.0f}), "{0}",
                        24.0f, HorizontalAlignment::Center, Look::Text, FontWeight::Bold);
        entry.disableOnClaimed.emplace_back(content);
        RectTransform& won = Stretch(node, "Won", 3.0f, 3.0f, 3.0f, 3.0f);
        AddImage(won, Look::Won, 14.0f);
        AddLabel(Stretch(won.GetNode(), "Mark"), "Won", 26.0f, HorizontalAlignment::Center,
                 Look::Green, FontWeight::Bold);
        won.GetNode().SetActive(false);
        entry.claimedOverlay = won.GetNode();
        entry.Model().AssignAsset(assets.luckyDraw);
        // Entries are added in slot order, so an entry's position in this list equals its
        // slotIndex.
        page.itemEntries.emplace_back(entry);
    }

    // The spin, its cost and the odds.
    Node& controls = PlaceTopLeft(column, "Controls", {Margin, 784.0f}, {Width, 150.0f}).GetNode();
    Node& spin = PlaceTopLeft(controls, "Spin", {0.0f, 0.0f}, {250.0f, 66.0f}).GetNode();
    page.spinButton = *BuildGameButton(spin, "Spin", palettes.primary, 30.0f).button;
    Node& cost = PlaceTopLeft(controls, "Cost", {0.0f, 76.0f}, {250.0f, 40.0f}).GetNode();
    AddImage(RectTransform::Of(cost), Look::Well, 20.0f);
    auto& costAmount =
        AddTextView(Stretch(cost, "Amount", 12.0f, 0.0f, 12.0f, 0.0f), "Cost: {0}", 20.0f,
                    HorizontalAlignment::Center, Look::Text, FontWeight::Bold);
    auto& costPresenter = cost.AddComponent<Items::InventoryItemPresenter>();
    costPresenter.Presenter().presentationProvider = looks;
    // The presenter fills the inner pattern and the view's own format wraps the result, so a price
    // of 5 gems reads "Cost: 5 Gems".
    costPresenter.Presenter().texts.push_back({"{amount} {name}", &costAmount, {}});
    page.costView = costPresenter;
    Node& odds = PlaceTopLeft(controls, "Odds", {Width - 180.0f, 6.0f}, {180.0f, 56.0f}).GetNode();
    page.probabilityButton = *BuildGameButton(odds, "Odds", palettes.secondary, 24.0f).button;
    // Spans the full width over the row of the spin and odds buttons, so those have to be hidden
    // when it is shown. It starts off.
    Node& allWon = AddLabel(PlaceTopLeft(controls, "All Won", {0.0f, 10.0f}, {Width, 50.0f}),
                            "Every prize is won!", 28.0f, HorizontalAlignment::Center, Look::Title,
                            FontWeight::Bold)
                       .GetNode();
    allWon.SetActive(false);
    page.claimedAllRewardsView = allWon;

    // The odds pop-up over the page, opened by the odds button.
    RectTransform& popUp = Stretch(canvas, "Odds Pop-Up");
    // The pop-up is a child of the canvas and is added after the column, so the dimming layer lies
    // over the whole page, header included.
    AddImage(popUp, Look::Dim, 0.0f, true);
    RectTransform& oddsPanel = UiBuild::Place(popUp.GetNode(), "Panel", {0.5f, 0.5f}, {0.5f, 0.5f},
                                              {0.5f, 0.5f}, {0.0f, 0.0f}, {440.0f, 620.0f});
    AddImage(oddsPanel, Look::CardEdge, 24.0f, true);
    Node& oddsFace = Stretch(oddsPanel.GetNode(), "Face", 3.0f, 3.0f, 3.0f, 3.0f).GetNode();
    AddImage(RectTransform::Of(oddsFace), Look::Card, 22.0f);
    AddLabel(PlaceTopLeft(oddsFace, "Title", {0.0f, 18.0f}, {434.0f, 40.0f}), "Odds", 30.0f,
             HorizontalAlignment::Center, Look::Title, FontWeight::Bold);
    // There is no scrolling here. Nine rows, one per board slot, need 9 * 45 + 8 * 6 = 453 of the
    // 460 available; a tenth would run into the close button's space.
    Node& rows = PlaceTopLeft(oddsFace, "Rows", {22.0f, 70.0f}, {390.0f, 460.0f}).GetNode();
    auto& rowLayout = rows.AddComponent<Platform::UI::VerticalLayoutGroup>();
    rowLayout.SetSpacing(6.0f);
    rowLayout.SetChildControlSize(false, false);
    rowLayout.SetChildForceExpand(false, false);
    auto& probabilities = oddsFace.AddComponent<LD::LuckyDrawProbabilitiesPopUpPresenter>();
    {
        // The provider is captured by value so that rows created later by the pool can still use
        // it.
        Platform::Engine::Template row("Odds Row", [looks](Node& root) {
            auto& rect = RectTransform::Of(root);
            rect.SetSizeDelta({390.0f, 45.0f});
            auto& line = root.AddComponent<LD::LuckyDrawItemProbabilityPresenter>();
            line.inventoryItemPresentationProvider = looks;
            AddImage(rect, Look::Tile, 12.0f);
            line.outlineImage =
                AddImage(PlaceTopLeft(root, "Edge", {0.0f, 6.0f}, {5.0f, 33.0f}), Look::Gold, 2.5f);
            line.icon = AddImage(PlaceTopLeft(root, "Icon", {10.0f, 8.0f}, {29.0f, 29.0f}),
                                 Look::Coin, 14.5f);
            line.amountLabel =
                AddTextView(PlaceTopLeft(root, "Amount", {48.0f, 8.0f}, {90.0f, 29.0f}), "{0}",
                            19.0f, HorizontalAlignment::Left, Look::Text, FontWeight::Bold);
            line.nameLabel =
                AddTextView(PlaceTopLeft(root, "Name", {140.0f, 8.0f}, {140.0f, 29.0f}), "{0}",
                            17.0f, HorizontalAlignment::Left, Look::Muted);
            line.probabilityLabel =
                AddTextView(PlaceTopLeft(root, "Chance", {280.0f, 8.0f}, {96.0f, 29.0f}), "{0}",
                            19.0f, HorizontalAlignment::Right, Look::Gold, FontWeight::Bold);
            // Lies exactly over the chance text, right-aligned like it, so the two can't be shown
            // together in a readable way.
            line.claimedOverlay =
                AddLabel(PlaceTopLeft(root, "Won", {280.0f, 8.0f}, {96.0f, 29.0f}), "Won", 18.0f,
                         HorizontalAlignment::Right, Look::Green, FontWeight::Bold)
                    .GetNode();
        });
        LD::LuckyDrawProbabilitiesPopUpPresenter::Items::Template made(std::move(row));
        made.SetActive(false);
        // The rows node is the parent of each pooled line, and its layout group stacks them in
        // child order.
        probabilities.itemPresenters = LD::LuckyDrawProbabilitiesPopUpPresenter::Items(
            assets.pooledComponents, std::move(made), rows);
    }
    probabilities.Model().AssignAsset(assets.luckyDraw);
    Node& closeOdds =
        PlaceTopLeft(oddsFace, "Close", {(434.0f - 200.0f) / 2.0f, 540.0f}, {200.0f, 58.0f})
            .GetNode();
    Platform::UI::Button& closeOddsButton =
        *BuildGameButton(closeOdds, "Close", palettes.primary, 24.0f).button;
    // Hidden after its contents are built. The page presenter receives the node and the close
    // button, so opening and closing are its task, while the presenter on the face fills in the
    // rows.
    popUp.GetNode().SetActive(false);
    page.probabilitiesPopUp = popUp.GetNode();
    page.probabilitiesCloseButton = closeOddsButton;
    page.Model().AssignAsset(assets.luckyDraw);
}

void BuildFeatureNavigation(Node& column, const GamePresentationAssets& assets) {
    const auto palettes = ColorPalettes::GameColorPalettes::Create();
    constexpr Vector2 Size{150.0f, 54.0f};
    // The buttons start at 0, 70 and 140 (54 high plus a gap of 16), so the last ends at 194,
    // inside the height of 3 * 54 + 40 = 202.
    Node& features =
        PlaceTopLeft(column, "Features", {Margin, 190.0f}, {Size.x, 3.0f * Size.y + 40.0f})
            .GetNode();

    Node& pass = PlaceTopLeft(features, "Battle Pass", {0.0f, 0.0f}, Size).GetNode();
    GameButtonParts passButton = BuildGameButton(pass, "Battle Pass", palettes.premium, 21.0f);
    auto& opener = pass.AddComponent<BP::OpenBattlePassButtonPresenter>();
    // The battle pass button has its own opener component with a loader, and that loader must be
    // registered under this id.
    opener.sceneLoader = assets.pageLoaders.At(std::string(SceneIds::Pages::BattlePassPage));
    opener.button = *passButton.button;
    opener.notificationIndicator = Marker(pass);
    opener.Model().AssignAsset(assets.battlePass);
    pass.SetActive(false);
    // The handler sits on the parent, which stays active. On the button's node it would be
    // switched off together with the button and could not bring it back.
    auto& passHandler = features.AddComponent<BP::OpenBattlePassButtonActiveHandler>();
    passHandler.liveOpsEventCollectionController = assets.liveOpsEvents;
    passHandler.battlePassController = assets.battlePass;
    passHandler.battlePassButtonPresenter = pass;

    Node& draw = PlaceTopLeft(features, "Lucky Draw", {0.0f, Size.y + 16.0f}, Size).GetNode();
    GameButtonParts drawButton = BuildGameButton(draw, "Lucky Draw", palettes.premium, 21.0f);
    draw.SetActive(false);
    auto& drawHandler = features.AddComponent<LD::OpenLuckyDrawButtonActiveHandler>();
    drawHandler.luckyDrawController = assets.luckyDraw;
    drawHandler.liveOpsEventCollectionController = assets.liveOpsEvents;
    drawHandler.buttonObject = draw;
    // Unlike the battle pass, the lucky draw has no opener component on its button. The handler
    // gets the button itself as well as the node to show or hide.
    drawHandler.button = *drawButton.button;

    Node& wheel =
        PlaceTopLeft(features, "Lucky Wheel", {0.0f, 2.0f * (Size.y + 16.0f)}, Size).GetNode();
    GameButtonParts wheelButton = BuildGameButton(wheel, "Lucky Wheel", palettes.premium, 21.0f);
    // Starts hidden like the other two. A hidden button leaves its place empty, since the
    // positions are fixed and no layout group closes the gap.
    wheel.SetActive(false);
    auto& wheelHandler =
        features.AddComponent<LuckyWheel::Presentation::OpenLuckyWheelButtonActiveHandler>();
    wheelHandler.luckyWheelController = assets.luckyWheel;
    wheelHandler.liveOpsEventCollectionController = assets.liveOpsEvents;
    wheelHandler.buttonObject = wheel;
    wheelHandler.button = *wheelButton.button;
}

}  // namespace Qor::Falvenor::Presentation
