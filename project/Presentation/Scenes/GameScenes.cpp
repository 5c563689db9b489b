/*
 * Builds the game's scenes from code: the battle world, the page over it, the top bar, the effects
 * and tooltip overlays and the loading screen. Register keeps one shared copy of the settings and
 * gives the engine a build function per scene name; that function creates the nodes, adds
 * components and wires them together. The scenes meet through the handles in settings.assets: the
 * battle publishes its camera there, and the top bar's counters read it to find where flying icons
 * start. Units, projectiles and hit effects are templates whose builders run later, for each copy,
 * so they capture by value. Ground and scenery draw from one seeded sequence, which makes the
 * order of their draws part of the result.
 */
#include "project/Presentation/Scenes/GameScenes.h"

#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "common/Animations/ActiveHandler.h"
#include "common/Animations/LegacyAnimation.h"
#include "common/Animations/TweenAnimations.h"
#include "common/Cameras/SetReactiveAssetCamera.h"
#include "common/FlyingIcons/Presentation/FlyingIconParticles.h"
#include "common/FlyingIcons/Presentation/FlyingIconsPresenter.h"
#include "common/FlyingIcons/Presentation/FlyingIconsPresenterImpactBounce.h"
#include "common/SceneManagement/SceneRoot.h"
#include "common/ScreenEffects/Presentation/ScreenEffectPlayers.h"
#include "common/Tooltips/Presentation/TooltipPresenters.h"
#include "common/UI/Bootstrapping/BootstrapPresenter.h"
#include "common/UI/FillBar.h"
#include "common/UI/TextTrailingDotsAnimator.h"
#include "common/UI/TextView.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Vector3.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/services/SeededRandom.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/world/SkeletonAnimation.h"
#include "platform/world/SkeletonData.h"
#include "platform/world/SpriteShape.h"
#include "platform/world/WorldCamera.h"
#include "project/Domain/Constants/ItemIds.h"
#include "project/Domain/Constants/SceneIds.h"
#include "project/Domain/Game/GameUnitSpawner.h"
#include "project/Presentation/Effects/GameEffectsPresenter.h"
#include "project/Presentation/Energy/EnergyPresentationAssets.h"
#include "project/Presentation/FloatingNumbers/FloatingTextsPresenter.h"
#include "project/Presentation/Game/AssignGameUnitWorldPresenters.h"
#include "project/Presentation/Game/AssignPlayerGameUnitPresenter.h"
#include "project/Presentation/Game/BattlePixelSnap.h"
#include "project/Presentation/Game/GameLevelTextPresenter.h"
#include "project/Presentation/Game/GameProjectilePresenters.h"
#include "project/Presentation/Game/GameUnitActionHitEffectPresenter.h"
#include "project/Presentation/Game/GameUnitColorEffects.h"
#include "project/Presentation/Game/GameUnitHealthPresenter.h"
#include "project/Presentation/Game/GameUnitHitEffectPresenter.h"
#include "project/Presentation/Game/GameUnitLootPresenter.h"
#include "project/Presentation/Game/GameUnitPresenter.h"
#include "project/Presentation/Game/GameUnitProjectileSpawner.h"
#include "project/Presentation/Game/GameUnitStatusEffectPresenter.h"
#include "project/Presentation/Game/GameUnitWorldPresenter.h"
#include "project/Presentation/Game/GameUnitsDamageNumberPresenter.h"
#include "project/Presentation/Game/PooledTimedObjectSpawner.h"
#include "project/Presentation/Inventory/InventoryAmountPresenter.h"
#include "project/Presentation/Scenes/ActionBar.h"
#include "project/Presentation/Scenes/OfferBubbles.h"
#include "project/Presentation/Scenes/PageNavigation.h"
#include "project/Presentation/Scenes/SettingsPopUp.h"
#include "project/Presentation/Store/StorePurchaseDialog.h"
#include "project/Presentation/UI/ScreenFitCanvasScaling.h"
#include "project/Presentation/UI/UiBuild.h"

namespace Qor::Falvenor::Presentation {

namespace {

using Game::Presentation::AssignGameUnitWorldPresenters;
using Game::Presentation::GameUnitLook;
using Game::Presentation::GameUnitLooks;
using Platform::Color;
using Platform::Format;
using Platform::Vector2;
using Platform::Vector3;
using Platform::Engine::Node;
using Platform::Render::FontWeight;
using Platform::Render::HorizontalAlignment;
using Platform::Render::VerticalAlignment;
using Platform::UI::Image;
using Platform::UI::Label;
using Platform::UI::RectTransform;
using Platform::World::ShapeKind;
using Platform::World::SpriteShape;

// The size that the canvases here are laid out for. Positions and sizes in the UI code are in
// these units, and Column takes its width from x, so the offsets in the pages assume a strip 540
// wide.
constexpr Vector2 Reference{540.0f, 960.0f};
constexpr int GroundLayer = GameScenes::GroundLayer;
constexpr int ShadowLayer = GameScenes::ShadowLayer;
constexpr int UnitLayer = GameScenes::UnitLayer;
// Shared by two scenes: BuildTopBar makes its band this high, and BuildLevelBanner on the game
// page starts 10 units below it, at 84 + 10 = 94 from the top. Changing it moves both together.
constexpr float TopBarHeight = 84.0f;

namespace Palette {
constexpr Color Outside = Color::FromBytes(34, 58, 40);
// Also the battle camera's background in BuildGame. The ground leaves holes in its checker for
// this colour to show through, so it counts as one of the two meadow tiles.
constexpr Color MeadowLight = Color::FromBytes(92, 148, 78);
constexpr Color MeadowDark = Color::FromBytes(84, 138, 72);
constexpr Color Path = Color::FromBytes(164, 140, 96);
constexpr Color Shadow = Color{0.0f, 0.0f, 0.0f, 0.26f};
constexpr Color Panel = Color{0.05f, 0.07f, 0.12f, 0.78f};
constexpr Color PanelEdge = Color::FromBytes(255, 206, 64, 150);
constexpr Color Text = Color::FromBytes(240, 242, 248);
constexpr Color Muted = Color::FromBytes(176, 186, 206);
// The level banner's markup repeats this colour by hand as #FFCE40 (255, 206, 64), so a change
// here needs the same change there.
constexpr Color Gold = Color::FromBytes(255, 206, 64);
constexpr Color Gem = Color::FromBytes(92, 220, 255);
constexpr Color BarBack = Color::FromBytes(40, 18, 22);
constexpr Color BarEmpty = Color::FromBytes(90, 30, 34);
constexpr Color Night = Color::FromBytes(12, 18, 34);
constexpr Color Dusk = Color::FromBytes(46, 62, 104);
constexpr Color FarHills = Color::FromBytes(26, 44, 50);
constexpr Color NearHills = Color::FromBytes(16, 30, 32);
constexpr Color LoadingFill = Color::FromBytes(255, 190, 60);
constexpr Color ErrorText = Color::FromBytes(255, 190, 120);
}  // namespace Palette

// --- UI helpers ---

using UiBuild::AddImage;
using UiBuild::Place;
using UiBuild::Stretch;

// Labels and text views in the pages' text colour unless told otherwise.
Label& AddLabel(RectTransform& rect, std::string text, float fontSize,
                HorizontalAlignment horizontal = HorizontalAlignment::Center,
                const Color& color = Palette::Text, FontWeight weight = FontWeight::Regular) {
    return UiBuild::AddLabel(rect, std::move(text), fontSize, horizontal, color, weight);
}

Qor::UI::TextView& AddTextView(RectTransform& rect, std::string format, float fontSize,
                               HorizontalAlignment horizontal = HorizontalAlignment::Center,
                               const Color& color = Palette::Text,
                               FontWeight weight = FontWeight::Regular) {
    return UiBuild::AddTextView(rect, std::move(format), fontSize, horizontal, color, weight);
}

// Makes a new root node in the scene and turns it into a scaled canvas. The sorting order decides
// which of the scenes' canvases lies on top, so callers pass the named orders from GameScenes. The
// scene owns the node; the reference is for adding children.
Node& AddCanvas(Platform::Engine::Scene& scene, std::string name, int sortingOrder) {
    Node& node = scene.CreateRoot(std::move(name));
    node.AddComponent<SceneManagement::SceneRoot>();
    node.AddComponent<Platform::UI::Canvas>().SetSortingOrder(sortingOrder);
    auto& scaler = node.AddComponent<Platform::UI::CanvasScaler>();
    scaler.SetScaleMode(Platform::UI::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(Reference);
    FitCanvasToScreen(scaler);
    return node;
}

// The reference's width in the middle of the canvas, its whole height.
Node& Column(Node& canvas) {
    // Both x anchors are 0.5, so the width comes from the size alone: 540. The y anchors are 0 and
    // 1 with a size of 0, so the height follows the canvas. On a wider screen the column stays
    // centred, and children anchored to its left edge keep their distances from one another.
    return Place(canvas, "Column", {0.5f, 0.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                 {Reference.x, 0.0f})
        .GetNode();
}

// --- World helpers ---

SpriteShape& AddShape(Node& node, ShapeKind kind, Vector2 size, const Color& color, int layer,
                      Vector2 offset = {}) {
    // One node may carry several shapes: trees, rocks and flowers are stacks of them, each moved
    // by its own offset from the node's position. The reference is returned so that callers can go
    // on to set corners, points or sorting order.
    auto& shape = node.AddComponent<SpriteShape>(kind, size, color);
    shape.SetSortingLayer(layer);
    shape.SetOffset(offset);
    return shape;
}

// Scales red, green and blue and keeps alpha. Nothing is clamped, so a factor above 1 could push a
// channel past 1; the factors used here are 0.92 and 0.78.
Color Shade(const Color& color, float factor) {
    return {color.r * factor, color.g * factor, color.b * factor, color.a};
}

// The random source is handed on to BuildScenery afterwards, so one draw more or less in here
// shifts every tree and rock that follows for the same seed.
void BuildGround(Node& world, Platform::Services::IRandom& random) {
    const Vector2 area = Game::GameUnitSpawner::SpawnAreaSize;
    Node& ground = world.CreateChild("Ground");
    // The meadow is the camera's background; a checker of darker patches on it, and darker land
    // in a band around the battle area. Tiles stay small: large shapes cost the software renderer
    // a mask of their whole size.
    constexpr float Patch = 2.5f;
    // Counted in tiles: 4 tiles of 2.5 make a border 10 units wide on each side of the battle
    // area.
    constexpr int Band = 4;
    // The casts cut off fractions, so the checker fits the area exactly only when its sides are
    // multiples of 2.5. An area 24 wide would give 9 columns, 22.5 units, and the outer band would
    // begin there instead of at 24.
    const int columns = static_cast<int>(area.x / Patch);
    const int rows = static_cast<int>(area.y / Patch);
    for (int x = -Band; x < columns + Band; ++x)
        for (int y = -Band; y < rows + Band; ++y) {
            const bool inside = x >= 0 && y >= 0 && x < columns && y < rows;
            // Odd tiles inside the area make no node at all and let the camera's background
            // through. Testing for not 0, rather than for 1, also suits negative sums, where the
            // remainder of an odd number is -1.
            if (inside && (x + y) % 2 != 0) continue;
            Node& patch = ground.CreateChild(Format("Patch {0},{1}", x, y));
            // The half step places the node at the tile's centre: tile 0 spans 0 to 2.5 and sits
            // at 1.25.
            patch.SetLocalPosition({(static_cast<float>(x) + 0.5f) * Patch,
                                    (static_cast<float>(y) + 0.5f) * Patch, 0.0f});
            // Inside, the tiles that get this far are the even ones, so one colour is enough.
            // Outside, no tile is skipped, and the two shades keep the checker going: x = -4, y =
            // 1 sums to -3, is odd, and gets the shade 8% darker.
            const Color color = inside             ? Palette::MeadowDark
                                : (x + y) % 2 == 0 ? Palette::Outside
                                                   : Shade(Palette::Outside, 0.92f);
            // Square corners: the software renderer fills them without a mask.
            AddShape(patch, ShapeKind::RoundedBox, {Patch, Patch}, color, GroundLayer);
        }
    // A worn path across the middle of the meadow.
    for (int i = 0; i < 26; ++i) {
        Node& stone = ground.CreateChild(Format("Path {0}", i + 1));
        // The path's length is fixed by the count and the spacing: y runs from 2 to 2 + 25 * 1.85
        // = 48.25 whatever the area's height is. Only x follows the area, swinging up to 3 units
        // either side of its middle, with a full wave about every 14 stones (2 pi / 0.45).
        const float y = 2.0f + static_cast<float>(i) * 1.85f;
        const float x = area.x * 0.5f + 3.0f * std::sin(static_cast<float>(i) * 0.45f);
        stone.SetLocalPosition({x, y, 0.0f});
        // Both draws sit in one braced list, which C++ evaluates from left to right, so the width
        // is drawn before the height with any compiler. As two plain arguments they could swap and
        // change the ground for the same seed.
        AddShape(stone, ShapeKind::Ellipse, {random.Range(1.1f, 1.6f), random.Range(0.55f, 0.8f)},
                 Palette::Path.WithAlpha(0.55f), GroundLayer);
    }
    // Grass tufts and flowers, never in the path's middle.
    constexpr std::array<Color, 4> Flowers = {
        Color::FromBytes(250, 236, 120), Color::FromBytes(246, 130, 160),
        Color::FromBytes(240, 240, 250), Color::FromBytes(170, 150, 250)};
    // Every fourth of the 160 is a flower and the others are grass, which gives 40 flowers and 120
    // tufts. The choice comes from the index and not from the random source, so it costs no draw.
    for (int i = 0; i < 160; ++i) {
        Node& tuft = ground.CreateChild(Format("Tuft {0}", i + 1));
        // The margin of 0.6 keeps a tuft's whole drawing inside the area, since its shapes reach
        // less than 0.3 from the node.
        const Vector2 at{random.Range(0.6f, area.x - 0.6f), random.Range(0.6f, area.y - 0.6f)};
        tuft.SetLocalPosition({at.x, at.y, 0.0f});
        if (i % 4 == 0) {
            // Dividing by 4 numbers the flowers 0, 1, 2 and so on, and the remainder walks through
            // the colours: i = 0, 4, 8, 12 take the four in turn and i = 16 starts again, ten
            // flowers of each.
            const Color petal = Flowers[static_cast<std::size_t>(i / 4) % Flowers.size()];
            AddShape(tuft, ShapeKind::Circle, {0.16f, 0.16f}, petal, GroundLayer + 1);
            // The second petal is moved by (0.14, 0.06), and the gold centre by half of that,
            // (0.07, 0.03), so the centre lies midway between the two petals.
            AddShape(tuft, ShapeKind::Circle, {0.16f, 0.16f}, petal, GroundLayer + 1,
                     {0.14f, 0.06f});
            AddShape(tuft, ShapeKind::Circle, {0.08f, 0.08f}, Palette::Gold, GroundLayer + 1,
                     {0.07f, 0.03f});
        } else {
            auto& blades = AddShape(tuft, ShapeKind::Polygon, {1.0f, 1.0f},
                                    Shade(Palette::MeadowLight, 0.78f), GroundLayer + 1);
            // Three blades drawn as one outline with its base at y = 0, so the node's position is
            // where the grass meets the ground.
            blades.SetPoints({{-0.16f, 0.0f},
                              {-0.1f, 0.22f},
                              {-0.04f, 0.04f},
                              {0.0f, 0.28f},
                              {0.05f, 0.04f},
                              {0.12f, 0.2f},
                              {0.16f, 0.0f}});
        }
    }
}

// The node stands at the foot of the trunk and the other parts are offset upwards from there, all
// in proportion to the size. For size 1 the trunk is 0.8 high with its middle at 0.4, so it runs
// from 0 to 0.8; the large crown has its centre at 1.25 and a radius of 0.675, so it runs from
// 0.575 to 1.925 and hides the trunk's top. Only shapes are added, no collider.
void AddTree(Node& parent, std::string name, Vector2 at, float size) {
    Node& tree = parent.CreateChild(std::move(name));
    tree.SetLocalPosition({at.x, at.y, 0.0f});
    AddShape(tree, ShapeKind::Ellipse, {1.3f * size, 0.4f * size}, Palette::Shadow, ShadowLayer);
    AddShape(tree, ShapeKind::RoundedBox, {0.26f * size, 0.8f * size},
             Color::FromBytes(110, 76, 50), UnitLayer, {0.0f, 0.4f * size})
        .SetCornerRadius(0.06f);
    AddShape(tree, ShapeKind::Circle, {1.35f * size, 1.35f * size}, Color::FromBytes(40, 92, 56),
             UnitLayer, {0.0f, 1.25f * size});
    // The two smaller circles sit up and to the left of the crown's centre, each lighter than the
    // one before, which gives the tree light from the upper left. AddRock puts its highlight on
    // the same side.
    AddShape(tree, ShapeKind::Circle, {0.9f * size, 0.9f * size}, Color::FromBytes(56, 118, 66),
             UnitLayer, {-0.2f * size, 1.45f * size});
    AddShape(tree, ShapeKind::Circle, {0.42f * size, 0.42f * size}, Color::FromBytes(76, 140, 80),
             UnitLayer, {-0.32f * size, 1.62f * size});
}

// The stone's middle is at 0.16 and its half height is 0.25, both times the size, so it reaches
// 0.09 below the node and sits in its shadow instead of floating over it.
void AddRock(Node& parent, std::string name, Vector2 at, float size) {
    Node& rock = parent.CreateChild(std::move(name));
    rock.SetLocalPosition({at.x, at.y, 0.0f});
    AddShape(rock, ShapeKind::Ellipse, {0.9f * size, 0.3f * size}, Palette::Shadow, ShadowLayer);
    AddShape(rock, ShapeKind::Ellipse, {0.8f * size, 0.5f * size}, Color::FromBytes(130, 134, 142),
             UnitLayer, {0.0f, 0.16f * size});
    AddShape(rock, ShapeKind::Ellipse, {0.36f * size, 0.16f * size},
             Color::FromBytes(168, 172, 180), UnitLayer, {-0.1f * size, 0.28f * size});
}

void BuildScenery(Node& world, Platform::Services::IRandom& random) {
    const Vector2 area = Game::GameUnitSpawner::SpawnAreaSize;
    Node& scenery = world.CreateChild("Scenery");
    // No call takes two draws as separate arguments: their order would be the compiler's choice,
    // and the same seed must give the same scenery whatever built it (a braced list is in order).
    int count = 0;
    // The position is worked out at the call, before this body runs, so a tree's place is drawn
    // first and its size second. The counter is shared by all the loops below, which keeps the
    // trees' numbers unique.
    const auto tree = [&](Vector2 at, float smallest, float largest) {
        const float size = random.Range(smallest, largest);
        AddTree(scenery, Format("Tree {0}", ++count), at, size);
    };
    // A wood around the meadow, and a few trees and rocks inside it.
    for (float y = -2.0f; y <= area.y + 2.5f; y += 2.2f) {
        // The left tree of each pair is made before the right one, and both stand 1.2 to 2.6 units
        // outside the area, well within the 10 units of darker ground. The number of rows follows
        // the height: an area 50 high would get 25, the last at y = 50.8.
        tree({random.Range(-2.6f, -1.2f), y}, 0.9f, 1.3f);
        tree({area.x + random.Range(1.2f, 2.6f), y}, 0.9f, 1.3f);
    }
    // The rows below and above the area use the same sizes as the sides. Their x is evenly spaced
    // and only the y is drawn, so the wood has no gap wider than the 2.4 step along these edges.
    for (float x = 0.0f; x <= area.x; x += 2.4f) {
        tree({x, random.Range(-2.4f, -1.2f)}, 0.9f, 1.3f);
        tree({x, area.y + random.Range(1.0f, 2.0f)}, 0.9f, 1.3f);
    }
    // Trees inside the area are a little smaller than those around it and keep 1.5 units from the
    // edge. Nothing checks their distance from one another or from the rocks, so they may overlap.
    for (int i = 0; i < 14; ++i)
        tree({random.Range(1.5f, area.x - 1.5f), random.Range(1.5f, area.y - 1.5f)}, 0.8f, 1.1f);
    for (int i = 0; i < 22; ++i) {
        const Vector2 at{random.Range(1.0f, area.x - 1.0f), random.Range(1.0f, area.y - 1.0f)};
        const float size = random.Range(0.6f, 1.2f);
        AddRock(scenery, Format("Rock {0}", i + 1), at, size);
    }
}

// --- The scenes' parts ---

void BuildLevelBanner(Node& column, const GameSceneSettings& settings) {
    RectTransform& banner = Place(column, "Level Banner", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f},
                                  {0.0f, -(TopBarHeight + 10.0f)}, {380.0f, 74.0f});
    AddImage(banner, Palette::Panel, 18.0f);
    RectTransform& edge = Place(banner.GetNode(), "Edge", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f},
                                {0.0f, 6.0f}, {-40.0f, 2.0f});
    AddImage(edge, Palette::PanelEdge, 1.0f);
    auto& presenter = banner.GetNode().AddComponent<Game::Presentation::GameLevelTextPresenter>();
    presenter.Model().AssignAsset(settings.assets->levelSelection);
    presenter.SetGameController(settings.assets->gameController);

    // The format has two slots, the level's name and the stage, so whatever sets this view has to
    // give two values. The objective's format below takes one.
    auto& name = AddTextView(Place(banner.GetNode(), "Level", {0.0f, 1.0f}, {1.0f, 1.0f},
                                   {0.5f, 1.0f}, {0.0f, -6.0f}, {-24.0f, 34.0f}),
                             "{0}  <color=#FFCE40>Stage {1}</color>", 24.0f,
                             HorizontalAlignment::Center, Palette::Text, FontWeight::Bold);
    // The presenter keeps weak references: the node tree owns the texts, and a text destroyed with
    // its node is simply no longer found.
    presenter.LevelNameTexts().push_back(Platform::Engine::WeakRef<Qor::UI::TextView>(name));
    auto& objective = AddTextView(Place(banner.GetNode(), "Objective", {0.0f, 0.0f}, {1.0f, 0.0f},
                                        {0.5f, 0.0f}, {0.0f, 10.0f}, {-24.0f, 26.0f}),
                                  "<color=#FF8A7A>{0}</color> enemies left", 18.0f,
                                  HorizontalAlignment::Center, Palette::Muted);
    presenter.ObjectiveTexts().push_back(Platform::Engine::WeakRef<Qor::UI::TextView>(objective));
}

void BuildHeroPanel(Node& column, const GameSceneSettings& settings) {
    RectTransform& panel = Place(column, "Hero Panel", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f},
                                 {0.0f, 18.0f}, {500.0f, 96.0f});
    AddImage(panel, Palette::Panel, 20.0f);

    // Discs are squares whose corner radius is half their side: the badge is 68 wide with radius
    // 34, and inside it an inset of 4 leaves 60 with radius 30. A change of size needs the radius
    // changed too.
    RectTransform& badge = Place(panel.GetNode(), "Badge", {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f},
                                 {14.0f, 0.0f}, {68.0f, 68.0f});
    AddImage(badge, Palette::Gold, 34.0f);
    RectTransform& badgeInner = Stretch(badge.GetNode(), "Inner", 4.0f, 4.0f, 4.0f, 4.0f);
    AddImage(badgeInner, Color::FromBytes(58, 104, 214), 30.0f);
    AddLabel(Stretch(badgeInner.GetNode(), "Glyph"), "\xe2\x9a\x94", 34.0f,
             HorizontalAlignment::Center, Color::White, FontWeight::Bold);  // crossed swords

    // The text column starts at 96, which is the badge's right edge (14 + 68 = 82) and a gap of
    // 14. The health bar starts at the same x.
    AddLabel(Place(panel.GetNode(), "Name", {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f},
                   {96.0f, -8.0f}, {130.0f, 28.0f}),
             "Knight", 22.0f, HorizontalAlignment::Left, Palette::Text, FontWeight::Bold);
    AddLabel(Place(panel.GetNode(), "Hint", {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f},
                   {96.0f, -34.0f}, {150.0f, 16.0f}),
             "Tap enemies to strike!", 13.0f, HorizontalAlignment::Left, Palette::Gold);

    // The hero's health: a bar that the player's unit fills.
    RectTransform& bar = Place(panel.GetNode(), "Health", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f},
                               {96.0f, 18.0f}, {-112.0f, 26.0f});
    // The bar's size of -112 against the panel's 500 leaves it 388 wide, from 96 to 484, so it
    // ends 16 short of the panel's right edge.
    AddImage(bar, Palette::BarBack, 13.0f);
    auto& slider = bar.GetNode().AddComponent<Platform::UI::Slider>();
    // The slider only displays a value, so it must not react to dragging. Its range of 0 to 1
    // makes its value a share of full health.
    slider.SetInteractable(false);
    slider.SetMinValue(0.0f);
    slider.SetMaxValue(1.0f);
    RectTransform& fillArea = Stretch(bar.GetNode(), "Fill Area", 3.0f, 3.0f, 3.0f, 3.0f);
    RectTransform& fill = Stretch(fillArea.GetNode(), "Fill");
    AddImage(fill, Color::FromBytes(92, 214, 96), 10.0f);
    // The fill is the part that the slider resizes. It stretches inside a separate area with an
    // inset of 3, so the dark back stays visible as a rim even when the bar is full.
    slider.SetFillRect(&fill);
    slider.SetValue(1.0f);
    AddLabel(Stretch(bar.GetNode(), "Label"), "HP", 15.0f, HorizontalAlignment::Center,
             Color::White, FontWeight::Bold);

    auto& unitPresenter = panel.GetNode().AddComponent<Game::Presentation::GameUnitPresenter>();
    // The hero's actions, right of its name, each filling up as it gets ready again.
    Node& actions = Place(panel.GetNode(), "Actions", {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f},
                          {-14.0f, -6.0f}, {250.0f, ActionTileSize.y})
                        .GetNode();
    // Needs the unit presenter to exist already, which is why that is created above the row. The
    // row is 250 wide and ends 14 from the right, so it starts at 500 - 264 = 236, clear of the
    // name, which ends at 226.
    BuildActionBar(actions, unitPresenter, *settings.assets);
    auto& health = panel.GetNode().AddComponent<Game::Presentation::GameUnitHealthPresenter>();
    health.HealthSliders().push_back(Platform::Engine::WeakRef<Platform::UI::Slider>(slider));
    unitPresenter.HealthPresenters().push_back(
        Game::Presentation::GameUnitPresenter::HealthPresenter(health));
    // Closes the chain from the game to the bar: this component is bound to the game controller
    // and hands the player's unit to the unit presenter, which passes it to the health presenter,
    // which moves the slider. All three sit on the panel's node, so the plain pointer lives as
    // long as its user.
    auto& assign =
        panel.GetNode().AddComponent<Game::Presentation::AssignPlayerGameUnitPresenter>();
    assign.Model().AssignAsset(settings.assets->gameController);
    assign.SetPlayerUnitPresenter(&unitPresenter);
}

// The icons that fly from a fallen enemy to the counter's icon: round tokens in the item's
// colour, their source mapped from the battle's world through the battle camera to the screen.
FlyingIcons::Presentation::FlyingIconsPresenter& BuildFlyingIcons(
    RectTransform& iconRect, std::string_view itemId, const GameSceneSettings& settings) {
    // Stretched over the icon, so the node's local coordinates are the icon's. The source points
    // computed below are in that same space, which makes the icon itself the place where the
    // flight ends.
    Node& node = Stretch(iconRect.GetNode(), "Flying Icons").GetNode();
    auto& particles = node.AddComponent<FlyingIcons::Presentation::FlyingIconParticles>();
    particles.SetDuration(0.5f);
    particles.SetStartSize(22.0f, 22.0f);
    // The colour is chosen by item id, and an id that is neither the hard currency nor the chest
    // keys gets the coin's gold. The keys' colour repeats the one in KeyIcon; change both
    // together.
    particles.SetColor(itemId == ItemIds::Currencies::HardCurrency ? Palette::Gem
                       : itemId == ItemIds::GearChestKeys          ? Color::FromBytes(238, 190, 60)
                                                                   : Palette::Gold);
    auto& presenter = node.AddComponent<FlyingIcons::Presentation::FlyingIconsPresenter>();
    // The counters of the top bar all bind to the same flyingIcons handle, so the key is what
    // tells one counter's flights from another's.
    presenter.SetKey(std::string(itemId));
    presenter.SetParticles(&particles);
    presenter.SetMaxParticleCountPerBurst(12);
    // The handle is captured instead of the camera, because the top bar is a scene of its own: the
    // battle's camera may be published after this runs, or be replaced later. Looking it up at
    // each call finds the current one.
    const auto camera = settings.assets->battleCamera;
    const Platform::Engine::WeakRef<Node> target(node);
    presenter.SetSourceToLocal([camera, target](const Platform::Vector3& world) {
        Vector2 local{};
        Node* at = target.Get();
        const auto* worldCamera = camera && camera->HasValue() ? camera->Value().Get() : nullptr;
        // Covers a missing handle, a handle with no camera in it, a camera that is gone and an
        // icon node that is gone. The result is then (0, 0), the icon node's own origin, so the
        // icon starts at its target.
        if (!at || !worldCamera) return local;
        const Vector2 screen = worldCamera->Orthographic().WorldToScreen({world.x, world.y});
        RectTransform::Of(*at).ScreenToLocal(screen, local);
        return local;
    });
    presenter.Model().AssignAsset(settings.assets->flyingIcons);
    return presenter;
}

// A pill of the top bar: an icon drawn by `icon` and the count of `itemId`, which counts up as
// the loot's icons land on it.
void BuildCounter(Node& bar, std::string name, float x, std::string_view itemId,
                  const GameSceneSettings& settings, void (*icon)(RectTransform&),
                  float width = 158.0f) {
    // The x is measured from the left end of the parent, and the pills do not push one another
    // along: the caller has to leave room for each width. The corner radius of 24 is half the
    // height of 48, which rounds the ends fully.
    RectTransform& pill = Place(bar, std::move(name), {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f},
                                {x, 0.0f}, {width, 48.0f});
    AddImage(pill, Palette::Panel, 24.0f);
    RectTransform& iconRect = Place(pill.GetNode(), "Icon", {0.0f, 0.5f}, {0.0f, 0.5f},
                                    {0.5f, 0.5f}, {26.0f, 0.0f}, {38.0f, 38.0f});
    icon(iconRect);
    // The text takes what is left between 52 on the icon's side and 16 on the right: 90 units in a
    // pill of 158, but only 54 in one of 122. Longer numbers have to fit the narrower case.
    auto& amount = AddTextView(Stretch(pill.GetNode(), "Amount", 52.0f, 0.0f, 16.0f, 0.0f), "",
                               24.0f, HorizontalAlignment::Right, Palette::Text, FontWeight::Bold);
    // Shown until the presenter writes the first amount from the inventory.
    amount.Set("0");
    // Created before the amount presenter and the bounce because both are given its address. It
    // hangs under the icon's rect, so it also moves with the icon when that bounces.
    auto& icons = BuildFlyingIcons(iconRect, itemId, settings);
    auto& presenter = pill.GetNode().AddComponent<CountingInventoryAmountPresenter>();
    presenter.itemId = std::string(itemId);
    presenter.AmountTexts().push_back(Platform::Engine::WeakRef<Qor::UI::TextView>(amount));
    presenter.SetFlyingIcons(&icons);
    auto& bounce =
        pill.GetNode().AddComponent<FlyingIcons::Presentation::FlyingIconsPresenterImpactBounce>();
    bounce.SetPresenters({&icons});
    bounce.SetBounceTarget(&iconRect.GetNode());
    // Only the y part of the first value is not zero, so the icon shakes up and down and not
    // sideways.
    bounce.SetShakeSettings({{0.0f, 5.0f, 0.0f}, 0.2f, 4, 0.6f});
    presenter.Model().AssignAsset(settings.assets->inventory);
}

// The radii are fixed for the 38 by 38 rect that BuildCounter passes in: 19 makes the rim a disc,
// and the inset of 4 leaves a face of 30 with radius 15. In a rect of another size the coin would
// not be round.
void CoinIcon(RectTransform& rect) {
    AddImage(rect, Color::FromBytes(196, 140, 30), 19.0f);
    AddImage(Stretch(rect.GetNode(), "Face", 4.0f, 4.0f, 4.0f, 4.0f), Palette::Gold, 15.0f);
    AddLabel(Stretch(rect.GetNode(), "Mark"), "$", 20.0f, HorizontalAlignment::Center,
             Color::FromBytes(150, 100, 20), FontWeight::Bold);
}

void GemIcon(RectTransform& rect) {
    // The opposite insets of -2 and 2 move the shadow by 2 units without changing its box. Its
    // larger font, 40 against 36, lets it show around the gem as a dark outline.
    AddLabel(Stretch(rect.GetNode(), "Shadow", 0.0f, -2.0f, 0.0f, 2.0f), "\xe2\x97\x86", 40.0f,
             HorizontalAlignment::Center, Color::FromBytes(20, 90, 130));
    AddLabel(Stretch(rect.GetNode(), "Gem"), "\xe2\x97\x86", 36.0f, HorizontalAlignment::Center,
             Palette::Gem);
}

void KeyIcon(RectTransform& rect) {
    const Color gold = Color::FromBytes(238, 190, 60);
    AddImage(Place(rect.GetNode(), "Bow", {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {2.0f, 0.0f},
                   {18.0f, 18.0f}),
             gold, 9.0f);
    // The hole is 8 wide from x = 7, so its middle is at 11, the same as the middle of the bow,
    // which is 18 wide from x = 2.
    AddImage(Place(rect.GetNode(), "Hole", {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {7.0f, 0.0f},
                   {8.0f, 8.0f}),
             Color::FromBytes(30, 34, 50), 4.0f);
    AddImage(Place(rect.GetNode(), "Shaft", {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {18.0f, 0.0f},
                   {20.0f, 6.0f}),
             gold, 2.0f);
    // The pivot's y of 1 hangs the bit from the key's centre line. The shaft reaches 3 below that
    // line and the bit 9, so 6 units stick out.
    AddImage(Place(rect.GetNode(), "Bit", {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 1.0f}, {30.0f, 0.0f},
                   {5.0f, 9.0f}),
             gold, 1.0f);
}

// --- The loading screen ---

// A full-screen canvas at `sortingOrder`, laid out for the reference size.
Node& AddOverlayCanvas(Node& node, int sortingOrder) {
    // Unlike AddCanvas this takes a node that already exists and gives it no SceneRoot, so it also
    // works for a child node, as BuildBootstrapBackdrop uses it.
    node.AddComponent<Platform::UI::Canvas>().SetSortingOrder(sortingOrder);
    auto& scaler = node.AddComponent<Platform::UI::CanvasScaler>();
    scaler.SetScaleMode(Platform::UI::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(Reference);
    FitCanvasToScreen(scaler);
    return node;
}

// The sky from night low down to dusk at the top, in bands too close in colour to be seen, with
// a few stars.
void BuildSky(Node& screen) {
    // A raycast target over the whole screen, so taps are caught here and do not reach what lies
    // under the loading screen.
    AddImage(Stretch(screen, "Night"), Palette::Night).SetRaycastTarget(true);
    constexpr int Bands = 24;
    // A share of the screen's height. Below it the plain night image stays visible, behind the
    // hills.
    constexpr float Horizon = 0.35f;
    for (int i = 0; i < Bands; ++i) {
        // Each band is (1 - 0.35) / 24, about 0.027 of the height. One band's upper end is
        // computed exactly as the next one's lower end, so no seam opens between them; the last
        // ends at 1 with the full dusk colour, as its blend is 24 / 24.
        const float from = Horizon + (1.0f - Horizon) * static_cast<float>(i) / Bands;
        const float to = Horizon + (1.0f - Horizon) * static_cast<float>(i + 1) / Bands;
        RectTransform& band = Place(screen, Format("Sky {0}", i + 1), {0.0f, from}, {1.0f, to},
                                    {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
        AddImage(band, Color::Lerp(Palette::Night, Palette::Dusk,
                                   static_cast<float>(i + 1) / static_cast<float>(Bands)));
    }
    // Positions are shares of the screen used as anchors, so the stars spread with the screen
    // while keeping their size in units. All of them lie above 0.6, in the part with the sky's
    // bands.
    constexpr std::array<Vector2, 12> Stars = {
        Vector2{0.08f, 0.93f}, Vector2{0.21f, 0.84f}, Vector2{0.33f, 0.95f}, Vector2{0.47f, 0.88f},
        Vector2{0.62f, 0.97f}, Vector2{0.74f, 0.86f}, Vector2{0.88f, 0.92f}, Vector2{0.93f, 0.78f},
        Vector2{0.12f, 0.72f}, Vector2{0.84f, 0.67f}, Vector2{0.27f, 0.63f}, Vector2{0.69f, 0.74f}};
    for (std::size_t i = 0; i < Stars.size(); ++i) {
        // Indexes 0, 3, 6 and 9 are the larger stars. Brightness switches on even and odd indexes
        // instead, so both large and small stars come bright and faint.
        const float size = i % 3 == 0 ? 5.0f : 3.0f;
        RectTransform& star = Place(screen, Format("Star {0}", i + 1), Stars[i], Stars[i],
                                    {0.5f, 0.5f}, {0.0f, 0.0f}, {size, size});
        AddImage(star, Color::FromBytes(236, 240, 255, i % 2 == 0 ? 200 : 120), size * 0.5f);
    }
}

// Two rows of round hills along the bottom: each the cap of a circle {centre x, how far it rises
// above the bottom edge, diameter}.
void BuildHills(Node& screen) {
    // The x values count from the screen's left edge, not from the centred column, and may lie
    // outside the screen so that a hill is cut by its side.
    constexpr std::array<Vector3, 4> Far = {
        Vector3{-40.0f, 330.0f, 560.0f}, Vector3{280.0f, 360.0f, 720.0f},
        Vector3{600.0f, 320.0f, 560.0f}, Vector3{120.0f, 260.0f, 900.0f}};
    constexpr std::array<Vector3, 3> Near = {Vector3{40.0f, 220.0f, 760.0f},
                                             Vector3{470.0f, 250.0f, 800.0f},
                                             Vector3{260.0f, 150.0f, 1100.0f}};
    // The pivot is the top of the circle, so h.y is directly the height of the hill. For {40, 220,
    // 760} the centre lies at 220 - 380 = -160, below the screen, and only the upper 220 units
    // show.
    const auto hill = [&screen](std::string name, const Vector3& h, const Color& color) {
        RectTransform& rect = Place(screen, std::move(name), {0.0f, 0.0f}, {0.0f, 0.0f},
                                    {0.5f, 1.0f}, {h.x, h.y}, {h.z, h.z});
        AddImage(rect, color, h.z * 0.5f);
    };
    for (std::size_t i = 0; i < Far.size(); ++i)
        hill(Format("Far Hill {0}", i + 1), Far[i], Palette::FarHills);
    // Added after the far row, so that the nearer, darker hills stand in front of it.
    for (std::size_t i = 0; i < Near.size(); ++i)
        hill(Format("Near Hill {0}", i + 1), Near[i], Palette::NearHills);
}

// The crest (a gold ring with crossed swords) and the game's name.
void BuildTitle(Node& column) {
    // Three discs, one on the other, make the ring: 176 wide for the faint glow, 156 for the gold
    // and 140 for the dark face. That leaves a gold ring 8 wide and a glow of 10 around it. Each
    // radius is half its disc's width and must follow any change of size.
    RectTransform& crest = Place(column, "Crest", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                 {0.0f, 170.0f}, {176.0f, 176.0f});
    AddImage(crest, Palette::Gold.WithAlpha(0.18f), 88.0f);
    AddImage(Stretch(crest.GetNode(), "Ring", 10.0f, 10.0f, 10.0f, 10.0f), Palette::Gold, 78.0f);
    AddImage(Stretch(crest.GetNode(), "Face", 18.0f, 18.0f, 18.0f, 18.0f), Palette::Night, 70.0f);
    AddLabel(Stretch(crest.GetNode(), "Swords", 0.0f, 6.0f, 0.0f, 0.0f), "\xe2\x9a\x94", 84.0f,
             HorizontalAlignment::Center, Palette::Gold);

    RectTransform& title = Place(column, "Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                 {0.0f, 20.0f}, {500.0f, 90.0f});
    // The same word twice, the dark copy first and moved by 5 units with opposite insets. The text
    // and font size of both have to stay the same, or the shadow no longer matches the letters.
    AddLabel(Stretch(title.GetNode(), "Shadow", 0.0f, -5.0f, 0.0f, 5.0f), "FALVENOR", 70.0f,
             HorizontalAlignment::Center, Color::FromBytes(60, 36, 6), FontWeight::Bold);
    AddLabel(Stretch(title.GetNode(), "Text"), "FALVENOR", 70.0f, HorizontalAlignment::Center,
             Palette::Gold, FontWeight::Bold);
    AddLabel(Place(column, "Subtitle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -42.0f},
                   {500.0f, 34.0f}),
             "IDLE  BATTLES", 22.0f, HorizontalAlignment::Center, Palette::Muted, FontWeight::Bold);
}

// A rounded panel with a line of text in it, for the loading screen's status area.
RectTransform& StatusPanel(Node& status, std::string name, std::string text, const Color& tint,
                           const Color& color) {
    // Fills the whole status area, so panels made here lie on top of one another and on the
    // loading text. They are meant to take turns, and the caller sets which are active at the
    // start.
    RectTransform& panel = Stretch(status, std::move(name));
    AddImage(panel, tint, 14.0f);
    auto& label = AddLabel(Stretch(panel.GetNode(), "Text", 12.0f, 2.0f, 12.0f, 2.0f),
                           std::move(text), 19.0f, HorizontalAlignment::Center, color);
    // The longer message can break into a second line: the text box is 460 - 24 = 436 wide and 56
    // - 4 = 52 high at font size 19.
    label.SetWrap(true);
    return panel;
}

// The loading bar, the status area under it and the tip at the bottom, driven by the
// BootstrapPresenter: the bar's fill slides in under a rounded mask (a FillBar), the initial
// "Loading" line cycles its dots, and the two error panels show on retries.
void BuildLoadingBar(Node& column, const GameSceneSettings& settings) {
    RectTransform& frame = Place(column, "Loading Bar", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f},
                                 {0.0f, 250.0f}, {408.0f, 38.0f});
    AddImage(frame, Palette::Gold.WithAlpha(0.7f), 19.0f);
    // An inset of 3 leaves 402 by 32 inside the frame, and the mask added here cuts its children
    // to that rounded shape. The fill's width of 394 is these 402 less 4 on either side, so the
    // two sizes belong together.
    RectTransform& back = Stretch(frame.GetNode(), "Back", 3.0f, 3.0f, 3.0f, 3.0f);
    AddImage(back, Color::FromBytes(8, 12, 24), 16.0f);
    back.GetNode().AddComponent<Platform::UI::Mask>();
    // The fill is as wide as the inside of the bar and slides in from the left by its pivot:
    // pivot x 1 puts it wholly left of the bar (out of the mask), 0 fills the bar.
    RectTransform& fill = Place(back.GetNode(), "Fill", {0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.5f},
                                {4.0f, 0.0f}, {394.0f, -8.0f});
    AddImage(fill, Palette::LoadingFill, 12.0f);
    AddImage(Stretch(fill.GetNode(), "Shine", 6.0f, 13.0f, 6.0f, 3.0f),
             Color{1.0f, 1.0f, 1.0f, 0.28f}, 6.0f);
    // Progress moves the fill's pivot from 1 to 0 while its position stays at x = 4, so its right
    // end is at 4 + 394 * (1 - pivot). At pivot 0.5 that is 201, the middle of the 402. The fill
    // is created with pivot 1, so the bar starts empty.
    auto& bar = frame.GetNode().AddComponent<Qor::UI::FillBar>();
    bar.fillBarTransform = Platform::Engine::WeakRef<RectTransform>(fill);
    bar.emptyPivotX = 1.0f;
    bar.fullPivotX = 0.0f;
    bar.changeAnimationDuration = 0.15f;

    RectTransform& status = Place(column, "Status", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f},
                                  {0.0f, 196.0f}, {460.0f, 56.0f});
    RectTransform& loadingText = Stretch(status.GetNode(), "Loading Text");
    auto& loadingView = AddTextView(loadingText, "", 20.0f, HorizontalAlignment::Center,
                                    Palette::Text, FontWeight::Bold);
    loadingView.Set(std::string("Loading"));
    // The animator works on the same text view that was just given its word, and its interval sets
    // the pace of the dots, 0.4 seconds a step.
    auto& dots = loadingText.GetNode().AddComponent<Qor::UI::TextTrailingDotsAnimator>();
    dots.textView = Platform::Engine::WeakRef<Qor::UI::TextView>(loadingView);
    dots.intervalTimeSeconds = 0.4f;
    RectTransform& generic = StatusPanel(status.GetNode(), "Generic Error",
                                         "Something went wrong. Trying again\xE2\x80\xA6",
                                         Color::FromBytes(70, 40, 20, 210), Palette::ErrorText);
    RectTransform& network = StatusPanel(status.GetNode(), "Network Error",
                                         "Please check your connection. Trying again\xE2\x80\xA6",
                                         Color::FromBytes(80, 26, 30, 220), Palette::ErrorText);
    // Both error panels cover the same area as the loading text, so they start inactive and leave
    // that text showing.
    generic.GetNode().SetActive(false);
    network.GetNode().SetActive(false);

    // The presenter is given all the parts it switches between, as weak references since the nodes
    // own them, and the runner as the source of progress. BuildLoading has checked the runner for
    // null before it gets here.
    auto& presenter = column.AddComponent<Qor::UI::Bootstrapping::BootstrapPresenter>();
    presenter.fillBar = Platform::Engine::WeakRef<Qor::UI::FillBar>(bar);
    presenter.genericErrorContainer = Platform::Engine::WeakRef<Node>(generic.GetNode());
    presenter.networkErrorContainer = Platform::Engine::WeakRef<Node>(network.GetNode());
    presenter.initalLoadingTextContainer = Platform::Engine::WeakRef<Node>(loadingText.GetNode());
    presenter.bootstrapper = settings.runner;

    AddLabel(Place(column, "Tip", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 80.0f},
                   {500.0f, 30.0f}),
             "Tip: tap the enemies to strike them!", 17.0f, HorizontalAlignment::Center,
             Palette::Muted.WithAlpha(0.8f));
}

// --- The battle's projectiles, hit effects and floating texts ---

using TemplatePtr = std::shared_ptr<const Platform::Engine::Template>;
using SnapRef = Platform::Engine::WeakRef<Game::Presentation::BattlePixelSnap>;

// What a template draws hangs under a view that the battle's pixel snap (if any) keeps on whole
// pixels, so moving copies reuse the software renderer's coverage masks.
Node& SnappedView(Node& root, const SnapRef& snap) {
    // The snap is looked up when a copy is built, not when the template is made. The reference is
    // empty if UnitTemplate was called without a snap, and the view then gets a null pointer.
    // Projectiles and effects move by their root, and only this child is shifted to whole pixels.
    Node& view = root.CreateChild("View");
    view.AddComponent<Game::Presentation::PixelSnappedView>().SetSnap(snap.Get());
    return view;
}

// An arrow along +x (the flight turns the node's right axis towards the target).
TemplatePtr ArrowTemplate(const SnapRef& snap) {
    // The shaft is 0.62 long around the origin, so it ends at 0.31; the head starts at 0.28 and
    // overlaps it by 0.03, leaving no gap. The head and the feathers use sorting order 1 to stay
    // over the shaft, which shares their layer.
    return std::make_shared<const Platform::Engine::Template>("Arrow", [snap](Node& root) {
        Node& view = SnappedView(root, snap);
        AddShape(view, ShapeKind::RoundedBox, {0.62f, 0.06f}, Color::FromBytes(120, 84, 52),
                 GameScenes::EffectLayer)
            .SetCornerRadius(0.02f);
        auto& head = AddShape(view, ShapeKind::Polygon, {1.0f, 1.0f},
                              Color::FromBytes(220, 224, 232), GameScenes::EffectLayer);
        head.SetPoints({{0.28f, -0.08f}, {0.44f, 0.0f}, {0.28f, 0.08f}});
        head.SetSortingOrder(1);
        auto& feathers = AddShape(view, ShapeKind::Polygon, {1.0f, 1.0f},
                                  Color::FromBytes(236, 92, 72), GameScenes::EffectLayer);
        feathers.SetPoints({{-0.34f, -0.09f}, {-0.18f, 0.0f}, {-0.34f, 0.09f}, {-0.26f, 0.0f}});
        feathers.SetSortingOrder(1);
    });
}

// A glowing magic bolt.
TemplatePtr BoltTemplate(const SnapRef& snap) {
    // The flight points +x at the target, so the glow's offset of -0.08 makes it trail behind the
    // core: it reaches 0.39 back but only 0.23 forward. The sorting orders 1 and 2 stack the core
    // and its bright centre over the glow.
    return std::make_shared<const Platform::Engine::Template>("Bolt", [snap](Node& root) {
        Node& view = SnappedView(root, snap);
        AddShape(view, ShapeKind::Ellipse, {0.62f, 0.36f}, Color{0.62f, 0.44f, 1.0f, 0.35f},
                 GameScenes::EffectLayer, {-0.08f, 0.0f});
        AddShape(view, ShapeKind::Circle, {0.3f, 0.3f}, Color::FromBytes(178, 140, 255),
                 GameScenes::EffectLayer)
            .SetSortingOrder(1);
        AddShape(view, ShapeKind::Circle, {0.14f, 0.14f}, Color::FromBytes(246, 240, 255),
                 GameScenes::EffectLayer)
            .SetSortingOrder(2);
    });
}

// A hurled stone, for units without a bow or a staff.
TemplatePtr StoneTemplate(const SnapRef& snap) {
    // Two circles on one node; the small light one is moved up and to the left and needs the
    // higher sorting order to show on the larger.
    return std::make_shared<const Platform::Engine::Template>("Stone", [snap](Node& root) {
        Node& view = SnappedView(root, snap);
        AddShape(view, ShapeKind::Circle, {0.24f, 0.24f}, Color::FromBytes(150, 152, 160),
                 GameScenes::EffectLayer);
        AddShape(view, ShapeKind::Circle, {0.1f, 0.1f}, Color::FromBytes(196, 198, 206),
                 GameScenes::EffectLayer, {-0.04f, 0.04f})
            .SetSortingOrder(1);
    });
}

// A burst where a blow lands: a pale star over a warm glow.
TemplatePtr SparkTemplate(const SnapRef& snap) {
    // Drawn around a point 0.55 above the root, so the burst appears at body height when the root
    // is at a unit's feet. The star's four tips are 0.3 from that point, and the notches between
    // them lie at 0.07 on each axis, which makes the rays thin.
    return std::make_shared<const Platform::Engine::Template>("Spark", [snap](Node& root) {
        Node& view = SnappedView(root, snap);
        AddShape(view, ShapeKind::Circle, {0.7f, 0.7f}, Color{1.0f, 0.86f, 0.4f, 0.35f},
                 GameScenes::EffectLayer, {0.0f, 0.55f});
        auto& star = AddShape(view, ShapeKind::Polygon, {1.0f, 1.0f},
                              Color::FromBytes(255, 248, 220), GameScenes::EffectLayer);
        star.SetPoints({{0.0f, 0.85f},
                        {0.07f, 0.62f},
                        {0.3f, 0.55f},
                        {0.07f, 0.48f},
                        {0.0f, 0.25f},
                        {-0.07f, 0.48f},
                        {-0.3f, 0.55f},
                        {-0.07f, 0.62f}});
        star.SetSortingOrder(1);
    });
}

// A green splash of venom.
TemplatePtr VenomTemplate(const SnapRef& snap) {
    // The wide pool is centred low, 0.2 above the root, and the two drops at 0.5 and 0.62 over it,
    // so the splash seems to leap up from the ground. All of it is offset from the root, as in
    // SparkTemplate.
    return std::make_shared<const Platform::Engine::Template>("Venom", [snap](Node& root) {
        Node& view = SnappedView(root, snap);
        AddShape(view, ShapeKind::Ellipse, {1.0f, 0.5f}, Color{0.36f, 0.86f, 0.3f, 0.4f},
                 GameScenes::EffectLayer, {0.0f, 0.2f});
        AddShape(view, ShapeKind::Circle, {0.22f, 0.22f}, Color::FromBytes(150, 240, 110),
                 GameScenes::EffectLayer, {-0.2f, 0.5f})
            .SetSortingOrder(1);
        AddShape(view, ShapeKind::Circle, {0.16f, 0.16f}, Color::FromBytes(150, 240, 110),
                 GameScenes::EffectLayer, {0.22f, 0.62f})
            .SetSortingOrder(1);
    });
}

// Chooses by the weapon that the look draws, so a unit's shots match what it holds; a new weapon
// kind throws stones until it gets a case here. Each call makes a new template, so two unit types
// with bows have two arrow templates and do not share copies.
TemplatePtr ProjectileFor(const GameUnitLook& look, const SnapRef& snap) {
    switch (look.skeleton.weaponKind) {
        case Platform::World::SkeletonWeapon::Bow:
            return ArrowTemplate(snap);
        case Platform::World::SkeletonWeapon::Staff:
            return BoltTemplate(snap);
        default:
            return StoneTemplate(snap);
    }
}

// The battle's pooled projectiles, timed effects and rising damage numbers. The numbers are
// labels of a canvas placed over what the battle camera shows, so their places are world points.
void BuildBattleEffects(Platform::Engine::Scene& scene, Platform::World::WorldCamera& camera,
                        const GameSceneSettings& settings) {
    Node& effects = scene.CreateRoot("Battle Effects");
    auto& projectiles = effects.CreateChild("Projectiles")
                            .AddComponent<Game::Presentation::GameProjectilePresenters>();
    // Units never hold these nodes. UnitTemplate gives its components the same
    // projectilePresenters and timedObjects handles, so a shot or a hit reaches the spawner
    // through the handle.
    projectiles.SetAsset(settings.assets->projectilePresenters);
    auto& timed = effects.CreateChild("Hit Effects")
                      .AddComponent<Game::Presentation::PooledTimedObjectSpawner>();
    timed.SetAsset(settings.assets->timedObjects);

    Node& canvasNode = scene.CreateRoot("Floating Texts");
    auto& canvas = canvasNode.AddComponent<Platform::UI::Canvas>();
    // The canvas is drawn through the battle camera and shares its orthographic view, so the texts
    // move with the world when the camera follows the hero.
    canvas.SetRenderMode(Platform::UI::RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(camera.SharedOrthographic());
    canvas.SetSortingOrder(GameScenes::FloatingTextsCanvasOrder);
    auto& scaler = canvasNode.AddComponent<Platform::UI::CanvasScaler>();
    scaler.SetScaleMode(Platform::UI::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(Reference);
    FitCanvasToScreen(scaler);
    auto& texts = canvasNode.AddComponent<FloatingNumbers::Presentation::FloatingTextsPresenter>();
    texts.SetAsset(settings.assets->floatingTexts);
    texts.SetSurvivesSceneLoads(false);  // it draws through the battle's camera
    texts.SetTemplate(Platform::Engine::Template("Damage Number", [](Node& root) {
        RectTransform& rect = RectTransform::Of(root);
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetSizeDelta({160.0f, 40.0f});
        Label& label =
            AddLabel(rect, "", 30.0f, HorizontalAlignment::Center, Color::White, FontWeight::Bold);
        // A number stays on one line even when it is wider than the box of 160.
        label.SetWrap(false);
        root.AddComponent<Qor::UI::TextView>();
    }));

    auto& numbers = canvasNode.AddComponent<Game::Presentation::GameUnitsDamageNumberPresenter>();
    // The same handle that the texts presenter above was given: this component asks for numbers
    // through it, and that one draws them.
    numbers.SetFloatingTexts(settings.assets->floatingTexts);
    // Its own sequence, one seed further than the ground and scenery. Damage numbers draw during
    // play, and sharing a source would tie their spread to the draws of the build.
    numbers.SetRandom(std::make_shared<Platform::Services::SeededRandom>(settings.seed + 1));
    numbers.Model().AssignAsset(settings.assets->damageService);
}

}  // namespace

// An empty list means that no choice was made, and stands for all the known looks. The returned
// reference may point into these settings, so it must not be kept longer than they live.
const std::vector<std::pair<std::string, GameUnitLook>>& GameSceneSettings::ShownLooks() const {
    return unitLooks.empty() ? GameUnitLooks::Known() : unitLooks;
}

// Built once, on the first call, and shared by all callers after that. The order here is the order
// in which callers get the pages. Only the Gear entry gives a third value; the others leave it at
// its default.
const std::vector<GameScenes::NavigationPage>& GameScenes::NavigationPages() {
    static const std::vector<NavigationPage> pages{
        {SceneIds::Pages::Shop, "Shop"},
        {SceneIds::Pages::Gear, "Gear", "GearKeysAvailable"},
        {SceneIds::Pages::Hero, "Hero"}};
    return pages;
}

// Goes through the same ShownLooks list as BuildGame and takes the same fallback, so the types
// that have a config are exactly those that get presenters of their own in the battle.
Game::GameUnitWorldPresenterConfigs GameSceneSettings::WorldPresenterConfigs() const {
    Game::GameUnitWorldPresenterConfigs configs;
    for (const auto& [id, look] : ShownLooks()) configs.byTypeId.emplace_back(id, look.world);
    configs.fallback = GameUnitLooks::Fallback().world;
    return configs;
}

// Keeps the order of the ids, and a repeated id gives a repeated entry. An empty list gives an
// empty result, which as unitLooks does not mean no looks: ShownLooks then turns to all the known
// ones.
std::vector<std::pair<std::string, GameUnitLook>> GameSceneSettings::LooksOf(
    const std::vector<std::string>& typeIds) {
    std::vector<std::pair<std::string, GameUnitLook>> looks;
    for (const std::string& id : typeIds) looks.emplace_back(id, GameUnitLooks::For(id));
    return looks;
}

// Returns a recipe, not a unit: the function inside runs later for each copy that the pool makes.
// A null snap is allowed and gives views without a snap.
Platform::Engine::Template GameScenes::UnitTemplate(std::string typeId, const GameUnitLook& look,
                                                    const GameSceneSettings& settings,
                                                    Game::Presentation::BattlePixelSnap* snap) {
    // Copied out so that the template keeps the handles themselves and no reference to the
    // settings, which may be gone when a copy is made.
    const auto assets = settings.assets;
    const Platform::Engine::WeakRef<Game::Presentation::BattlePixelSnap> snapRef =
        snap != nullptr ? Platform::Engine::WeakRef<Game::Presentation::BattlePixelSnap>(*snap)
                        : Platform::Engine::WeakRef<Game::Presentation::BattlePixelSnap>();
    // Made once per unit type: the pools reuse copies per template.
    const TemplatePtr projectile = ProjectileFor(look, snapRef);
    const TemplatePtr spark = SparkTemplate(snapRef);
    const TemplatePtr venom = VenomTemplate(snapRef);
    // Everything is captured by value for the same reason. The three effect templates are shared
    // pointers made outside the function, so all copies of this unit type point to the same ones;
    // made inside, each copy would have its own and the pools could not reuse anything between
    // them.
    return Platform::Engine::Template("Unit " + typeId, [look, assets, typeId, snapRef, projectile,
                                                         spark, venom](Node& root) {
        auto& presenter = root.AddComponent<Game::Presentation::GameUnitWorldPresenter>();
        auto& unitPresenter = root.AddComponent<Game::Presentation::GameUnitPresenter>();
        auto& health = root.AddComponent<Game::Presentation::GameUnitHealthPresenter>();
        auto& colors = root.AddComponent<Game::Presentation::GameUnitColorEffects>();
        auto& hit = root.AddComponent<Game::Presentation::GameUnitHitEffectPresenter>();
        auto& status = root.AddComponent<Game::Presentation::GameUnitStatusEffectPresenter>();
        auto& projectiles = root.AddComponent<Game::Presentation::GameUnitProjectileSpawner>();
        auto& actionHits =
            root.AddComponent<Game::Presentation::GameUnitActionHitEffectPresenter>();
        const float height = look.skeleton.height;
        const float width = look.skeleton.width;

        // What is drawn hangs under a view that the battle's pixel snap places on whole pixels;
        // the root keeps the unit's exact place.
        Node& view = root.CreateChild("View");
        Node& shadow = view.CreateChild("Shadow");
        // The ring's alpha doubles as a switch: a look with a visible ring gets it under its feet
        // with a darker, tighter shadow on it, and further down the same test keeps the health bar
        // shown at all times.
        if (look.ring.a > 0.0f) {
            AddShape(shadow, ShapeKind::Ellipse, {1.25f * width, 0.5f * width}, look.ring,
                     ShadowLayer);
            AddShape(shadow, ShapeKind::Ellipse, {1.0f * width, 0.36f * width},
                     Color{0.0f, 0.0f, 0.0f, 0.35f}, ShadowLayer);
        } else {
            // The shadow's width also grows with the unit's height: for width 1 and height 1.5 it
            // is 0.85 * 1.5 = 1.275 wide and 0.3 high.
            AddShape(shadow, ShapeKind::Ellipse, {0.85f * width * height, 0.3f * width},
                     Palette::Shadow, ShadowLayer);
        }

        Node& body = view.CreateChild("Body");
        // The attack duration comes from look.world, the same record that WorldPresenterConfigs
        // passes on, so the drawn swing and the configured attack have one source.
        auto data = Platform::World::SkeletonData::Unit(look.idleDuration, look.walkDuration,
                                                        look.world.attackDuration);
        auto& skeleton = body.AddComponent<Platform::World::SkeletonAnimation>(data, look.skeleton);
        skeleton.SetSortingLayer(UnitLayer);
        // Starts a looping idle on track 0, so a copy already has a pose before its unit gives it
        // anything to play.
        skeleton.AnimationState().SetAnimation(
            0, Game::Presentation::GameUnitWorldPresenter::IdleAnimationName, true);

        // The health bar over the head; the hero's always shows, an enemy's once it is hurt.
        Node& bar = view.CreateChild("Health");
        bar.SetLocalPosition({0.0f, height + 0.28f, 0.0f});
        // Grows with the unit but never shrinks below 0.5: width 1 gives 0.95. The back is 0.08
        // wider and 0.07 higher than the fill, which leaves a rim of 0.04 at the ends and 0.035
        // above and below.
        const float barWidth = 0.5f + 0.45f * width;
        AddShape(bar, ShapeKind::RoundedBox, {barWidth + 0.08f, 0.17f}, Palette::BarBack, BarLayer);
        auto& fill =
            AddShape(bar, ShapeKind::RoundedBox, {barWidth, 0.1f}, Palette::BarEmpty, BarLayer);
        fill.SetSortingOrder(1);
        // One shape shows both parts of the bar: its own colour is the lost health, the fill
        // colour covers the phase's share of it, and phase 1 is a full bar.
        fill.SetFillMode(Platform::World::FillMode::Bar);
        fill.SetFillColor(look.healthBar);
        fill.SetFillPhase(1.0f);
        health.HealthBars().push_back(Platform::Engine::WeakRef<SpriteShape>(fill));
        // Only bars in this list are switched by the health presenter, so a unit with a ring keeps
        // its bar. The others also start hidden, as a new copy has not been told its health yet.
        if (look.ring.a <= 0.0f) {
            health.ActiveIfNotFullHealth().push_back(Platform::Engine::WeakRef<Node>(bar));
            bar.SetActive(false);
        }

        auto& snapped = view.AddComponent<Game::Presentation::PixelSnappedView>();
        snapped.SetSnap(snapRef.Get());
        // The skeleton is handed over as well as the view. It is a plain pointer to a component in
        // the same tree, so the two go away together.
        snapped.SetSkeleton(&skeleton);

        presenter.SetSkeletonAnimation(&skeleton);
        presenter.SetAttackRecoverTimeFraction(look.world.attackRecoverTimeFraction);
        presenter.SetWorldAsset(assets->physicsWorld);
        presenter.SetColliderRadius(look.world.colliderRadius);
        // The world presenter is the one that is given the unit, and it passes it on to the
        // components in this list. Health and status effects are not in it: they hang on the unit
        // presenter and get the unit one step later.
        presenter.SubPresenters().push_back(
            Game::Presentation::GameUnitWorldPresenter::SubPresenter(unitPresenter));
        presenter.SubPresenters().push_back(
            Game::Presentation::GameUnitWorldPresenter::SubPresenter(hit));
        unitPresenter.HealthPresenters().push_back(
            Game::Presentation::GameUnitPresenter::HealthPresenter(health));
        // Only the skeleton is listed, so colour changes touch the body and leave the shadow and
        // the health bar alone. The hit flash and the status effects both go through this one
        // component and not to the renderer directly.
        colors.Renderers().push_back(
            Platform::Engine::WeakRef<Platform::World::WorldRenderer>(skeleton));
        hit.SetColorEffects(&colors);
        hit.SetDamageService(assets->damageService);
        status.SetColorEffects(&colors);
        unitPresenter.StatusEffectPresenters().push_back(
            Game::Presentation::GameUnitPresenter::StatusEffectPresenter(status));

        // Shots leave from the weapon's height; blows and venom land on the target.
        projectiles.SetProjectileService(assets->projectiles);
        projectiles.SetProjectilePresenters(assets->projectilePresenters);
        // The unit's own projectile template, chosen by its weapon, is the default for its shots.
        projectiles.DefaultProjectile() = {"", projectile, 0.0f};
        actionHits.SetHitEffectSpawner(assets->timedObjects);
        // Effects are listed by action name: a plain attack bursts in sparks, a poison ray
        // splashes venom. An action without an entry here has no effect of its own, so a new one
        // needs a line with its name and template.
        actionHits.HitEffects().push_back({"Attack", spark, 0.18f, false, -1});
        actionHits.HitEffects().push_back({"PoisonRay", venom, 0.35f, false, -1});
        presenter.SubPresenters().push_back(
            Game::Presentation::GameUnitWorldPresenter::SubPresenter(projectiles));
        presenter.SubPresenters().push_back(
            Game::Presentation::GameUnitWorldPresenter::SubPresenter(actionHits));
    });
}

// Order matters in here. The ground must come before the scenery, as they share one random
// sequence, and the camera and its pixel snap must exist before the unit templates and the battle
// effects that are given them. The check for null handles comes first, so a failure leaves the
// scene untouched.
void GameScenes::BuildGame(Platform::Engine::Scene scene, const GameSceneSettings& settings) {
    if (!settings.assets) throw Platform::ArgumentNullException("assets");
    Platform::Services::SeededRandom random(settings.seed);
    const Vector2 area = Game::GameUnitSpawner::SpawnAreaSize;

    Node& world = scene.CreateRoot("Battle");
    world.AddComponent<SceneManagement::SceneRoot>();
    BuildGround(world, random);
    BuildScenery(world, random);

    Node& cameraNode = scene.CreateRoot("Battle Camera");
    // The camera starts over the middle of the battle area; from there the follow settings take
    // over once it has a unit to follow.
    cameraNode.SetLocalPosition({area.x * 0.5f, area.y * 0.5f, 0.0f});
    Platform::Camera::CameraFollowSettings follow;
    follow.damping = 0.35f;
    follow.deadZone = {0.6f, 0.8f};
    follow.offset = {0.0f, 0.6f};
    auto& camera = cameraNode.AddComponent<Platform::World::WorldCamera>(CameraSize, follow);
    camera.SetBackground(Palette::MeadowLight);
    camera.SetSortTiesByY(true);
    auto& snap = cameraNode.AddComponent<Game::Presentation::BattlePixelSnap>();
    // Puts this camera into the battleCamera handle. The flying icons of the top bar read it there
    // to turn a place in the world into a point on the screen.
    auto& publish = cameraNode.AddComponent<Cameras::SetReactiveAssetCamera>();
    publish.SetReactiveCamera(settings.assets->battleCamera);
    publish.SetCameraToSet(&camera);
    publish.SetDestroyExisting(true);

    Node& units = world.CreateChild("Units");
    auto& assign = units.AddComponent<AssignGameUnitWorldPresenters>();
    assign.Model().AssignAsset(settings.assets->gameController);
    assign.SetPlayerCamera(&camera);
    // Each type's presenters come from the shared pool; a copy is made inactive, so that its
    // presenter's first delivery is its unit.
    const auto presenters = [&](Platform::Engine::Template unitTemplate) {
        // Each call wraps one unit template in its own list over the pool that all types share,
        // with the Units node as the parent of the copies.
        AssignGameUnitWorldPresenters::PresenterList::Template made(std::move(unitTemplate));
        made.SetActive(false);
        return AssignGameUnitWorldPresenters::PresenterList(settings.assets->pooledComponents,
                                                            std::move(made), units);
    };
    // The loop covers the looks that are shown. A unit whose type is not among them is drawn by
    // the fallback presenters set below, so an unknown type id still appears in the battle.
    for (const auto& [id, look] : settings.ShownLooks())
        assign.Units().push_back(AssignGameUnitWorldPresenters::Unit{
            id, presenters(UnitTemplate(id, look, settings, &snap))});
    assign.FallbackPresenters() =
        presenters(UnitTemplate("fallback", GameUnitLooks::Fallback(), settings, &snap));
    BuildBattleEffects(scene, camera, settings);
    // Each drop of the loot flies once, from where it fell to its counter on the top bar (whose
    // effects play its sound).
    auto& loot =
        world.CreateChild("Loot").AddComponent<Game::Presentation::GameUnitLootPresenter>();
    // The loot's flights are sent through the same handle that BuildFlyingIcons binds its
    // presenters to, so the battle and the top bar work together without either holding the
    // other's nodes.
    loot.SetFlyingIconsController(settings.assets->flyingIcons);
    loot.Model().AssignAsset(settings.assets->loot);
}

// All parts are children of the same centred column and place themselves in it on their own, so
// nothing here keeps them apart: a part that grows can run into its neighbour.
void GameScenes::BuildGamePage(Platform::Engine::Scene scene, const GameSceneSettings& settings) {
    if (!settings.assets) throw Platform::ArgumentNullException("assets");
    Node& canvas = AddCanvas(scene, "Game Page", PageCanvasOrder);
    Node& column = Column(canvas);
    BuildLevelBanner(column, settings);
    BuildHeroPanel(column, settings);
    BuildNavigation(column, *settings.assets);
    BuildAdButtons(column, *settings.assets);
    BuildIncomeGeneratorPanel(column, *settings.assets);
    BuildOfferBubbles(column, *settings.assets);
    BuildSettingsButton(column, *settings.assets);
    BuildFeatureNavigation(column, *settings.assets);
}

void GameScenes::BuildTopBar(Platform::Engine::Scene scene, const GameSceneSettings& settings) {
    if (!settings.assets) throw Platform::ArgumentNullException("assets");
    Node& canvas = AddCanvas(scene, "Top Bar", TopBarCanvasOrder);
    RectTransform& band = Place(canvas, "Band", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f},
                                {0.0f, 0.0f}, {0.0f, TopBarHeight});
    AddImage(band, Color{0.03f, 0.05f, 0.09f, 0.55f});
    // The column is taken from the band, not from the canvas, so it is as high as the band and the
    // pills anchored at half its height are centred in it.
    Node& column = Column(band.GetNode());
    // The energy handle is optional and changes the whole row. With it the pills are 122 wide and
    // start at 10, 140 and 270, which leaves gaps of 8 and ends the third at 392, with 148 units
    // of the 540 for the energy.
    if (settings.assets->energy) {
        // Four narrower pills: the counters, then the energy.
        BuildCounter(column, "Soft Currency", 10.0f, ItemIds::Currencies::SoftCurrency, settings,
                     &CoinIcon, 122.0f);
        BuildCounter(column, "Hard Currency", 140.0f, ItemIds::Currencies::HardCurrency, settings,
                     &GemIcon, 122.0f);
        BuildCounter(column, "Keys", 270.0f, ItemIds::GearChestKeys, settings, &KeyIcon, 122.0f);
        BuildTopBarEnergy(column, settings);
    } else {
        // Three pills of the default 158 fill the column evenly: 14 to 172, 191 to 349 and 368 to
        // 526, with gaps of 19 and a margin of 14 at both ends.
        BuildCounter(column, "Soft Currency", 14.0f, ItemIds::Currencies::SoftCurrency, settings,
                     &CoinIcon);
        BuildCounter(column, "Hard Currency", 191.0f, ItemIds::Currencies::HardCurrency, settings,
                     &GemIcon);
        BuildCounter(column, "Keys", 368.0f, ItemIds::GearChestKeys, settings, &KeyIcon);
    }
    auto& effects = canvas.AddComponent<GameEffectsPresenter>();
    effects.loot = settings.assets->loot;
    effects.damageService = settings.assets->damageService;
    effects.sounds = settings.assets->sounds;
    effects.heroSelection = settings.assets->heroSelection;
    // Optional as well. The dialog gets a canvas order of its own, so it is not bound to the top
    // bar's place in the stack.
    if (settings.assets->storeDialog)
        BuildStorePurchaseDialog(scene, settings.assets->storeDialog, StoreDialogCanvasOrder);
}

void GameScenes::BuildScreenEffectsOverlay(Platform::Engine::Scene scene,
                                           const GameSceneSettings& settings) {
    if (!settings.assets) throw Platform::ArgumentNullException("assets");
    Node& canvas = AddCanvas(scene, "Screen Effects", ScreenEffectsCanvasOrder);
    // The celebration: a warm flash over the whole screen that rises and fades, taking no taps.
    RectTransform& flash = Stretch(canvas, "Celebration Flash");
    // The image keeps its full colour, and the canvas group over it does the fading. It starts at
    // alpha 0, so nothing shows until the clip plays.
    AddImage(flash, Palette::Gold);
    auto& group = flash.GetNode().AddComponent<Platform::UI::CanvasGroup>();
    group.SetAlpha(0.0f);
    group.SetBlocksRaycasts(false);
    auto clip = std::make_shared<Platform::Animation::AnimationClip>("celebration-flash");
    // The flash rises to 0.45 in the first fifth of its time and takes the other four fifths to
    // fade. It ends on 0, which leaves the overlay invisible again without a separate step to hide
    // it.
    clip->SetCurve("alpha",
                   Platform::Animation::AnimationCurve{{0.0f, 0.0f},
                                                       {CelebrationFlashSeconds * 0.2f, 0.45f},
                                                       {CelebrationFlashSeconds, 0.0f}});
    auto& animation = flash.GetNode().AddComponent<Animations::LegacyAnimation>();
    const Platform::Engine::WeakRef<Platform::UI::CanvasGroup> fading(group);
    // The animation passes on each curve's name and value, and this turns "alpha" into the group's
    // alpha; the name has to be the one given to SetCurve, or the flash never shows. The clamp
    // holds the value in range, and the weak reference covers a group that is already gone.
    animation.SetExtraSink([fading](const std::string& property, float value) {
        if (auto* target = fading.Get(); target && property == "alpha")
            target->SetAlpha(std::clamp(value, 0.0f, 1.0f));
    });
    auto& player = canvas.AddComponent<ScreenEffects::Presentation::ScreenEffectPlayer>();
    player.SetAnimation(&animation, clip);
    player.Model().AssignAsset(settings.assets->celebrationEffect);
}

void GameScenes::BuildTooltipOverlay(Platform::Engine::Scene scene,
                                     const GameSceneSettings& settings) {
    if (!settings.assets) throw Platform::ArgumentNullException("assets");
    Node& canvas = AddCanvas(scene, "Tooltips", TooltipCanvasOrder);
    // The views float inside the whole screen: the parent whose rectangle keeps them in.
    Node& area = Stretch(canvas, "Area").GetNode();
    // The collection is given a fixed set of views made up front, TooltipViewCount of them. The
    // pointers are plain ones; the views and the collection sit under the same canvas and live
    // equally long.
    std::vector<Tooltips::Presentation::TooltipPresenter*> views;
    for (int i = 0; i < TooltipViewCount; ++i) {
        // All views start in the middle of the area, one over the other, as placeholders: where a
        // tooltip belongs is known only when it is shown.
        RectTransform& view = Place(area, Format("Tooltip {0}", i), {0.5f, 0.5f}, {0.5f, 0.5f},
                                    {0.5f, 0.5f}, {0.0f, 0.0f}, TooltipSize);
        AddImage(view, Palette::Panel, 14.0f);
        RectTransform& text = Stretch(view.GetNode(), "Text", 12.0f, 0.0f, 12.0f, 0.0f);
        AddLabel(text, "", 20.0f);
        auto& textView = text.GetNode().AddComponent<Qor::UI::TextView>();
        auto& presenter = view.GetNode().AddComponent<Tooltips::Presentation::TooltipPresenter>();
        presenter.SetTextView(&textView);
        views.push_back(&presenter);
    }
    auto& collection = canvas.AddComponent<Tooltips::Presentation::TooltipCollectionPresenter>();
    collection.SetTooltipPresenters(views);
    // Bound after the views are in place, so the first tooltips that arrive already have something
    // to be shown in.
    collection.Model().AssignAsset(settings.assets->tooltips);
}

// The one builder here that asks for the runner and not for the asset handles: the loading bar
// shows the runner's progress, and nothing on this screen reads the handles.
void GameScenes::BuildLoading(Platform::Engine::Scene scene, const GameSceneSettings& settings) {
    if (!settings.runner) throw Platform::ArgumentNullException("runner");
    Node& screen = AddOverlayCanvas(scene.CreateRoot("Loading Screen"), LoadingCanvasOrder);
    auto& group = screen.AddComponent<Platform::UI::CanvasGroup>();
    auto& handler = screen.AddComponent<ActiveAnimations::ActiveHandler>();
    // Hiding the screen fades the canvas group over LoadingFadeSeconds before it goes. The group
    // sits on the root, so the sky, the hills, the title and the bar fade as one.
    handler.SetHideAnimation(
        std::make_shared<Animations::FadeOutUIAnimation>(group, LoadingFadeSeconds));
    // Built from back to front: the sky, the hills over it, then the column with the title and the
    // bar. The sky and hills are children of the screen and reach its full width, while the column
    // keeps to the reference width.
    BuildSky(screen);
    BuildHills(screen);
    Node& column = Column(screen);
    BuildTitle(column);
    BuildLoadingBar(column, settings);
}

// One order below the loading screen and in the same night colour as its lowest image, so the dark
// screen is there before the loading scene is built, and lies behind it afterwards. It hangs under
// the node it is given and goes away with it.
void GameScenes::BuildBootstrapBackdrop(Node& loadingObjects) {
    Node& backdrop =
        AddOverlayCanvas(loadingObjects.CreateChild("Backdrop"), LoadingCanvasOrder - 1);
    AddImage(Stretch(backdrop, "Night"), Palette::Night);
}

// Only registers; nothing is built until the engine builds a scene by its name.
void GameScenes::Register(Platform::Engine::Engine& engine, GameSceneSettings settings) {
    if (!settings.assets) throw Platform::ArgumentNullException("assets");
    // Each registered function holds this pointer, so the settings live as long as the engine
    // keeps any of them. The parameter has been moved from after this line, which is why the
    // checks below read shared and not settings.
    const auto shared = std::make_shared<const GameSceneSettings>(std::move(settings));
    const auto add = [&engine, &shared](
                         std::string_view name,
                         void (*build)(Platform::Engine::Scene, const GameSceneSettings&)) {
        // The first registration of a name wins. A scene registered earlier under one of these
        // names stays, and a second call of Register changes nothing for names already taken, even
        // with other settings.
        if (engine.IsSceneRegistered(name)) return;
        engine.RegisterScene(std::string(name), [shared, build](Platform::Engine::Scene scene) {
            build(std::move(scene), *shared);
        });
    };
    add(SceneIds::Game, &GameScenes::BuildGame);
    add(SceneIds::Pages::Game, &GameScenes::BuildGamePage);
    add(SceneIds::TopBar, &GameScenes::BuildTopBar);
    add(SceneIds::Pages::Shop, &GameScenes::BuildShopPage);
    add(SceneIds::Pages::Hero, &GameScenes::BuildHeroPage);
    add(SceneIds::Pages::Gear, &GameScenes::BuildGearPage);
    add(SceneIds::PopUps::GearChestPopUp, &GameScenes::BuildGearChestPopUp);
    add(SceneIds::PopUps::RewardsPopUp, &GameScenes::BuildRewardsPopUp);
    add(SceneIds::PopUps::IdlePopUp, &GameScenes::BuildIdlePopUp);
    // Depends on the same handle as the energy pill in the top bar, so the offer's scene exists
    // only in a game that shows energy.
    if (shared->assets->energy)
        add(Energy::Presentation::EnergyPresentationAssets::OfferPopUpSceneId,
            &GameScenes::BuildEnergyOfferPopUp);
    add(SceneIds::PopUps::NoAdsOfferPopUp, &GameScenes::BuildNoAdsOfferPopUp);
    add(SceneIds::PopUps::SettingsPopUp, &GameScenes::BuildSettingsPopUp);
    add(SceneIds::Pages::LuckyDrawPage, &GameScenes::BuildLuckyDrawPage);
    add(SceneIds::Pages::BattlePassPage, &GameScenes::BuildBattlePassPage);
    add(SceneIds::PopUps::LuckyWheelPopUp, &GameScenes::BuildLuckyWheelPopUp);
    add(SceneIds::PopUps::CloudSaveOverwritePopUp, &GameScenes::BuildCloudSaveOverwritePopUp);
    add(SceneIds::ScreenEffectsOverlay, &GameScenes::BuildScreenEffectsOverlay);
    add(SceneIds::TooltipOverlay, &GameScenes::BuildTooltipOverlay);
    // Without a runner BuildLoading would throw, so the scene is left out and its name stays
    // unregistered.
    if (shared->runner) add(SceneIds::Loading, &GameScenes::BuildLoading);
}

}  // namespace Qor::Falvenor::Presentation
