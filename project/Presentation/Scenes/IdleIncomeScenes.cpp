/*
 * Builds two views of idle earnings out of plain nodes: a small upgrade panel put into a column
 * the caller supplies, and a modal pop-up that fills a scene of its own. Both builders run in the
 * same order: create the nodes, add a presenter, hand it the texts and buttons it will write to,
 * and assign the model asset last. From then on the presenters drive the views, and nothing here
 * is called again except the callback that turns the reward coin's place on screen into a world
 * point. The panel also gets a visibility component, which watches the same asset as its
 * presenter.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/Inventory/Presentation/InventoryItemPresentationConfig.h"
#include "common/Inventory/Presentation/InventoryItemPresentationProvider.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/SceneManagement/SceneRoot.h"
#include "platform/core/Color.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/engine/WeakRef.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Slider.h"
#include "platform/world/WorldCamera.h"
#include "project/Domain/Constants/ItemIds.h"
#include "project/Presentation/ColorPalettes/GameColorPalettes.h"
#include "project/Presentation/IdleIncome/IdlePopUpPresenter.h"
#include "project/Presentation/IncomeGenerators/IncomeGeneratorUpgradePresenter.h"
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
using UiBuild::Place;
using UiBuild::PlaceTopLeft;
using UiBuild::Stretch;

constexpr Vector2 Reference{540.0f, 960.0f};
constexpr int PopUpCanvasOrder = 10;
constexpr Vector2 PopUpSize{460.0f, 520.0f};
// The panel's rows keep a 12-unit margin: the level text, for example, starts at 196 and is 56
// wide, so it ends at 252 of 264.
constexpr Vector2 PanelSize{264.0f, 132.0f};

namespace Look {
constexpr Color Card = Color::FromBytes(40, 54, 94);
constexpr Color CardEdge = Color::FromBytes(255, 211, 106, 120);
constexpr Color Title = Color::FromBytes(255, 211, 106);
constexpr Color Text = Color::FromBytes(236, 240, 250);
constexpr Color Muted = Color::FromBytes(164, 176, 204);
constexpr Color Well = Color::FromBytes(22, 30, 56);
constexpr Color Coin = Color::FromBytes(255, 206, 64);
constexpr Color CoinDark = Color::FromBytes(214, 150, 30);
constexpr Color TimeFill = Color::FromBytes(110, 200, 255);
constexpr Color Dim = Color{0.0f, 0.0f, 0.0f, 0.62f};
constexpr Color Panel = Color{0.05f, 0.07f, 0.12f, 0.78f};
constexpr Color PanelEdge = Color::FromBytes(255, 206, 64, 150);
constexpr Color Lemon = Color::FromBytes(250, 226, 80);
}  // namespace Look

// A coin: a gold disc with a darker ring and a "$".
void Coin(RectTransform& rect, float fontSize) {
    // Half the width as corner radius makes a square a disc, so the rect must come with a fixed,
    // square size. A 60-unit coin gets radius 30, and its face, inset by 3 on each side, is 54
    // wide with radius 27.
    AddImage(rect, Look::CoinDark, rect.SizeDelta().x / 2.0f);
    RectTransform& face = Stretch(rect.GetNode(), "Face", 3.0f, 3.0f, 3.0f, 3.0f);
    AddImage(face, Look::Coin, rect.SizeDelta().x / 2.0f - 3.0f);
    AddLabel(Stretch(face.GetNode(), "Glyph"), "$", fontSize, HorizontalAlignment::Center,
             Look::CoinDark, FontWeight::Bold);
}

// Builds a read-only progress bar whose value runs from 0 to 1, so callers pass a fraction and not
// a time. The returned slider belongs to the new node under the parent.
Platform::UI::Slider& Bar(Node& parent, std::string name, Vector2 at, Vector2 size) {
    RectTransform& bar = PlaceTopLeft(parent, std::move(name), at, size);
    AddImage(bar, Look::Well, size.y / 2.0f);
    auto& slider = bar.GetNode().AddComponent<Platform::UI::Slider>();
    slider.SetInteractable(false);
    slider.SetMinValue(0.0f);
    slider.SetMaxValue(1.0f);
    // The inset sits on this area and not on the fill, which leaves the slider free to size the
    // fill within its parent. At a height of 20 the area is 14 high, so the fill's radius is 10 -
    // 3 = 7.
    RectTransform& fillArea = Stretch(bar.GetNode(), "Fill Area", 3.0f, 3.0f, 3.0f, 3.0f);
    RectTransform& fill = Stretch(fillArea.GetNode(), "Fill");
    AddImage(fill, Look::TimeFill, size.y / 2.0f - 3.0f);
    slider.SetFillRect(&fill);
    slider.SetValue(0.0f);
    return slider;
}

// Shows `content` exactly while the upgrade panel's holder holds a generator.
class IncomePanelVisibility final : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                        std::shared_ptr<IncomeGenerators::IIncomeGenerator>> {
public:
    // Takes the node to show and hide. It has to be a different node from the one that carries
    // this component, or hiding it would switch off the component's own node too.
    void SetContent(Node& node) { content = Platform::Engine::WeakRef<Node>(node); }

protected:
    // Asks for the null callback as well; without it an emptied holder would leave the panel on
    // screen with the last generator's figures.
    bool InvokeOnModelChangedWhenModelIsNull() const override { return true; }
    void OnModelChanged(const std::shared_ptr<IncomeGenerators::IIncomeGenerator>& model) override {
        // The pointer is tested here too, so a holder that carries an empty shared pointer hides
        // the content just like an empty holder.
        if (Node* node = content.Get()) node->SetActive(model != nullptr);
    }
    void OnModelChangedToNull() override {
        if (Node* node = content.Get()) node->SetActive(false);
    }

private:
    // Held weakly because the content may be destroyed before this component; both callbacks then
    // find null and do nothing.
    Platform::Engine::WeakRef<Node> content;
};

}  // namespace

// Adds the panel to the given column and wires it to the generator in the assets. Two nodes share
// the work: the holder carries the presenter and the visibility component, while the child panel
// carries everything that is drawn.
void BuildIncomeGeneratorPanel(Node& column, const GamePresentationAssets& assets) {
    const auto palettes = ColorPalettes::GameColorPalettes::Create();
    // Over the income boost on the left: the holder stays active while the panel hides.
    RectTransform& holder = Place(column, "Income Generator", {0.0f, 0.0f}, {0.0f, 0.0f},
                                  {0.0f, 0.0f}, {24.0f, 304.0f}, PanelSize);
    RectTransform& panel = Stretch(holder.GetNode(), "Panel");
    AddImage(panel, Look::Panel, 16.0f);
    // A hairline under the header row. It is anchored to both top corners, so its width is
    // relative to the panel: 264 - 28 = 236, which leaves 14 units on either side, 40 units below
    // the top.
    RectTransform& edge = Place(panel.GetNode(), "Edge", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f},
                                {0.0f, -40.0f}, {-28.0f, 2.0f});
    AddImage(edge, Look::PanelEdge, 1.0f);
    Node& face = panel.GetNode();

    RectTransform& lemon = PlaceTopLeft(face, "Icon", {12.0f, 8.0f}, {26.0f, 26.0f});
    AddImage(lemon, Look::Lemon, 13.0f);
    AddLabel(PlaceTopLeft(face, "Name", {44.0f, 6.0f}, {150.0f, 30.0f}), "Lemonade Stand", 17.0f,
             HorizontalAlignment::Left, Look::Title, FontWeight::Bold);
    // This text and the two below carry their wording in the format string, so the presenter
    // supplies just the value for {0}: 3 reads as "Lv 3".
    auto& level = AddTextView(PlaceTopLeft(face, "Level", {196.0f, 6.0f}, {56.0f, 30.0f}), "Lv {0}",
                              16.0f, HorizontalAlignment::Right, Look::Text, FontWeight::Bold);
    auto& income =
        AddTextView(PlaceTopLeft(face, "Income", {12.0f, 46.0f}, {110.0f, 24.0f}), "+{0} coins",
                    16.0f, HorizontalAlignment::Left, Look::Coin, FontWeight::Bold);
    auto& frequency = AddTextView(PlaceTopLeft(face, "Frequency", {134.0f, 46.0f}, {118.0f, 24.0f}),
                                  "every {0}s", 15.0f, HorizontalAlignment::Right, Look::Muted);

    // The width leaves the 12-unit margin on both sides, 264 - 24 = 240. The bevel is added to the
    // height so that the button's face keeps its 40 units.
    RectTransform& upgrade = PlaceTopLeft(face, "Upgrade", {12.0f, 78.0f},
                                          {PanelSize.x - 24.0f, 40.0f + GameButtonBevel});
    GameButtonParts button = BuildGameButton(upgrade.GetNode(), "", palettes.secondary, 18.0f);
    // The button is built with an empty label, and a text view on that label's node lets the
    // presenter write the price into it through the format below.
    auto& cost = button.label->GetNode().AddComponent<Qor::UI::TextView>();
    cost.SetFormatFromSceneData("Upgrade   $ {0}");

    auto& presenter =
        holder.GetNode()
            .AddComponent<IncomeGenerators::Presentation::IncomeGeneratorUpgradePresenter>();
    presenter.SetIncomeText(Platform::Engine::WeakRef<Qor::UI::TextView>(income));
    presenter.SetIncomeFrequencyText(Platform::Engine::WeakRef<Qor::UI::TextView>(frequency));
    presenter.SetUpgradeCostText(Platform::Engine::WeakRef<Qor::UI::TextView>(cost));
    presenter.SetLevelText(Platform::Engine::WeakRef<Qor::UI::TextView>(level));
    presenter.SetUpgradeButton(Platform::Engine::WeakRef<Platform::UI::Button>(*button.button));
    // Assigned after the views, so a generator that is already in the holder finds its texts and
    // button in place.
    presenter.Model().AssignAsset(assets.incomeGenerator);

    auto& visibility = holder.GetNode().AddComponent<IncomePanelVisibility>();
    visibility.SetContent(panel.GetNode());
    // Hidden before the asset is assigned. The other way round, this call would undo a panel that
    // the assignment had just shown.
    panel.GetNode().SetActive(false);
    visibility.Model().AssignAsset(assets.incomeGenerator);
}

// Fills the scene with the pop-up shown after an absence: the reward, the time away and the two
// buttons. The nodes hang under one root canvas, which also carries the presenter.
void GameScenes::BuildIdlePopUp(Platform::Engine::Scene scene, const GameSceneSettings& settings) {
    // Checked before any node is created, so a failed call leaves the scene as it was.
    if (!settings.assets) throw Platform::ArgumentNullException("assets");
    const auto palettes = ColorPalettes::GameColorPalettes::Create();
    Node& canvas = scene.CreateRoot("Idle Pop-Up");
    canvas.AddComponent<SceneManagement::SceneRoot>();
    canvas.AddComponent<Platform::UI::Canvas>().SetSortingOrder(PopUpCanvasOrder);
    auto& scaler = canvas.AddComponent<Platform::UI::CanvasScaler>();
    scaler.SetScaleMode(Platform::UI::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(Reference);
    FitCanvasToScreen(scaler);
    // Created before the panel, so it lies beneath it and darkens what is behind the pop-up.
    AddImage(Stretch(canvas, "Dim"), Look::Dim, 0.0f, true);

    RectTransform& panel =
        Place(canvas, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, PopUpSize);
    // The panel's own image serves as the border: the face laid over it is inset by 3, and the
    // strip left uncovered is the edge.
    AddImage(panel, Look::CardEdge, 24.0f, true);
    Node& face = Stretch(panel.GetNode(), "Face", 3.0f, 3.0f, 3.0f, 3.0f).GetNode();
    AddImage(RectTransform::Of(face), Look::Card, 22.0f);
    // The width of the face inside the two 3-unit borders, 460 - 6 = 454. Centred children below
    // are placed from it: a 300-unit button starts at (454 - 300) / 2 = 77.
    const float width = PopUpSize.x - 6.0f;
    AddLabel(PlaceTopLeft(face, "Title", {0.0f, 24.0f}, {width, 44.0f}), "Welcome back!", 32.0f,
             HorizontalAlignment::Center, Look::Title, FontWeight::Bold);
    AddLabel(PlaceTopLeft(face, "Subtitle", {0.0f, 74.0f}, {width, 28.0f}),
             "Your lemonade stand kept selling while you were away", 16.0f,
             HorizontalAlignment::Center, Look::Muted);

    // The reward: a coin and the amount, on a well.
    RectTransform& well = PlaceTopLeft(face, "Reward", {40.0f, 118.0f}, {width - 80.0f, 104.0f});
    AddImage(well, Look::Well, 18.0f);
    RectTransform& coin = PlaceTopLeft(well.GetNode(), "Coin", {28.0f, 22.0f}, {60.0f, 60.0f});
    Coin(coin, 30.0f);
    // The well is 454 - 80 = 374 wide and the text 258, so it runs from 100, right of the coin, to
    // 358 and leaves 16 units at the end.
    auto& amount = AddTextView(
        PlaceTopLeft(well.GetNode(), "Amount", {100.0f, 14.0f}, {width - 80.0f - 116.0f, 48.0f}),
        "{0}", 42.0f, HorizontalAlignment::Left, Look::Text, FontWeight::Bold);
    auto& name = AddTextView(
        PlaceTopLeft(well.GetNode(), "Name", {102.0f, 62.0f}, {width - 80.0f - 116.0f, 26.0f}),
        "{0}", 18.0f, HorizontalAlignment::Left, Look::Coin);

    // How long the player was away, against the longest absence that is paid.
    auto& timer =
        AddTextView(PlaceTopLeft(face, "Away Time", {40.0f, 240.0f}, {width - 80.0f, 26.0f}),
                    "Away {0}  <color=#A4B0CC>of {1} max</color>", 18.0f,
                    HorizontalAlignment::Center, Look::Text);
    // Same left edge and width as the time text above it, so the two read as one block.
    Platform::UI::Slider& bar = Bar(face, "Away Bar", {40.0f, 274.0f}, {width - 80.0f, 20.0f});

    Node& twice = PlaceTopLeft(face, "Double", {(width - 300.0f) / 2.0f, 322.0f},
                               {300.0f, 64.0f + GameButtonBevel})
                      .GetNode();
    // The escapes are the UTF-8 bytes of a right-pointing triangle. The space after them is
    // needed: a hex escape takes in as many hex digits as follow, and the "A" of "Ad" would count
    // as one.
    GameButtonParts doubleButton =
        BuildGameButton(twice, "Double it  \xe2\x96\xb6 Ad", palettes.premium, 26.0f);
    Node& collect = PlaceTopLeft(face, "Collect", {(width - 240.0f) / 2.0f, 410.0f},
                                 {240.0f, 56.0f + GameButtonBevel})
                        .GetNode();
    GameButtonParts collectButton = BuildGameButton(collect, "Collect", palettes.primary, 24.0f);

    auto& presenter = canvas.AddComponent<IdleIncome::Presentation::IdlePopUpPresenter>();
    auto& reward = presenter.RewardPresenter();
    using Builder = Items::InventoryItemPresentationConfig::Builder;
    // Describes the soft currency alone. A reward of another item type has no entry in this
    // provider, so a new kind of idle reward needs its own config here.
    reward.presentationProvider = std::make_shared<Items::InventoryItemPresentationProvider>(
        std::vector<std::shared_ptr<Items::InventoryItemPresentationConfig>>{
            Builder()
                .SetTypeId(std::string(ItemIds::Currencies::SoftCurrency))
                .SetSingular("Coin")
                .SetPlural("Coins")
                .SetPrimaryPresentationColor(Look::Coin)
                .SetDisplayAmount(true)
                .Build()});
    // The reward presenter fills these templates, and the text view's plain "{0}" then passes the
    // result through. An amount of 250 becomes "+250"; a sign in the view's format as well would
    // show it twice.
    reward.texts.push_back({"+{amount}", &amount, {}});
    reward.texts.push_back({"{name}", &name, {}});
    presenter.SetTimerText(Platform::Engine::WeakRef<Qor::UI::TextView>(timer));
    presenter.SetIdleTimeSlider(Platform::Engine::WeakRef<Platform::UI::Slider>(bar));
    // Collect goes in as a close button, while the ad button has a setter of its own and is not in
    // this list.
    presenter.CloseButtons().emplace_back(*collectButton.button);
    presenter.SetWatchAdButton(
        Platform::Engine::WeakRef<Platform::UI::Button>(*doubleButton.button));
    presenter.SetFlyingIconsSource(Platform::Engine::WeakRef<Node>(coin.GetNode()));
    presenter.SetFlyingIconsController(settings.assets->flyingIcons);
    // The top bar's counters take the icons' source as a point of the battle's world: the coin's
    // place on the screen, through the battle camera.
    const auto camera = settings.assets->battleCamera;
    // The camera holder is captured by value, so the callback does not depend on the settings
    // after this method returns. It is read on each call, which lets a camera that appears or
    // changes later be picked up.
    presenter.SetSourceToWorld([camera](Node& source) {
        const Platform::Render::Rect rect = RectTransform::Of(source).ScreenRect();
        // The middle of the coin and not its corner: a rect at x = 100 with width 60 gives 130.
        const Vector2 screen{rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
        // Three cases end in null: no holder, a holder without a value, and a reference whose
        // camera is gone.
        auto* worldCamera = camera && camera->HasValue() ? camera->Value().Get() : nullptr;
        // With no camera the screen point is passed on unchanged, so the caller still gets a
        // position, though in screen units.
        if (!worldCamera) return Platform::Vector3{screen.x, screen.y, 0.0f};
        const Vector2 world = worldCamera->Orthographic().ScreenToWorld(screen);
        return Platform::Vector3{world.x, world.y, 0.0f};
    });
    // Comes after the views, the reward texts and the position callback, since the presenter may
    // need any of them once it has a model.
    presenter.Model().AssignAsset(settings.assets->idleIncome);
}

}  // namespace Qor::Falvenor::Presentation
