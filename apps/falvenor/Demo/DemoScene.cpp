/*
 * Builds the demo scene in code: a world of shapes and particles, a camera, a canvas, and last the
 * controller that drives them. RegisterDemoScene stores a builder that holds the settings; each
 * time it runs, BuildDemo starts with a new random source and an empty DemoParts. The Build
 * functions add nodes under the parent they are given and leave references in DemoParts to the
 * pieces the controller needs, so they must run before the parts are moved into it. The embers,
 * the sparks and the controller draw from the same random source, so with a given seed the order
 * of their draws affects what appears.
 */
#include "apps/falvenor/Demo/DemoScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "apps/falvenor/Demo/DemoButton.h"
#include "apps/falvenor/Demo/DemoController.h"
#include "apps/falvenor/Demo/DemoWalker.h"
#include "platform/core/Color.h"
#include "platform/core/Format.h"
#include "platform/engine/Node.h"
#include "platform/services/SeededRandom.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/world/ParticleSystem.h"
#include "platform/world/SpriteShape.h"
#include "platform/world/WorldCamera.h"
#include "platform/world/WorldServices.h"

namespace Qor::Falvenor::App::Demo {

namespace {

using Platform::Color;
using Platform::Format;
using Platform::Vector2;
using Platform::Engine::Node;
using Platform::Render::FontWeight;
using Platform::Render::HorizontalAlignment;
using Platform::Render::VerticalAlignment;
using Platform::UI::Image;
using Platform::UI::Label;
using Platform::UI::RectTransform;
using Platform::World::ShapeKind;
using Platform::World::SpriteShape;

// The reference screen the canvas is laid out for, in canvas units.
constexpr Vector2 Reference{540.0f, 960.0f};
// Sizes the header and is also handed to the controller through DemoParts, so the panel and the
// band the camera keeps free cannot drift apart. The lowest header row ends at 106 + 28 = 134,
// inside the 150.
constexpr float HeaderHeight = 150.0f;
// The footer's rows are placed by hand from its top: button 22 to 86, walkers label 104 to 134,
// slider 142 to 174, roster from 192 down to 408. A change here goes entirely to the roster, which
// is stretched between fixed margins.
constexpr float FooterHeight = 430.0f;
// More rows than there are names, so the names come round three times in the list.
constexpr int RosterRows = 36;

// Drawing order of the world, back to front.
constexpr int GroundLayer = -10;
// Trees and rocks are drawn here, with their order among themselves left to the camera's sorting
// of ties by y. Tree shadows use -1, which puts them above the ground layers and below this one.
constexpr int UnitLayer = 0;
// Above the units, so that embers and sparks are drawn over the trees and rocks.
constexpr int EffectLayer = 2;
constexpr int MarkerLayer = 5;

namespace Palette {
constexpr Color Night = Color::FromBytes(30, 48, 34);
constexpr Color MeadowLight = Color::FromBytes(66, 104, 66);
constexpr Color MeadowDark = Color::FromBytes(58, 94, 60);
constexpr Color Panel = Color::FromBytes(16, 20, 32);
constexpr Color PanelEdge = Color::FromBytes(60, 70, 100);
constexpr Color Text = Color::FromBytes(232, 236, 245);
constexpr Color Muted = Color::FromBytes(150, 160, 188);
constexpr Color Gold = Color::FromBytes(255, 210, 74);
constexpr Color ListBack = Color::FromBytes(24, 29, 44);
constexpr Color RowA = Color::FromBytes(38, 45, 66);
constexpr Color RowB = Color::FromBytes(33, 39, 58);
constexpr Color Track = Color::FromBytes(48, 55, 78);
}  // namespace Palette

// A child of `parent` with a RectTransform set from anchors, pivot, position and size.
RectTransform& Place(Node& parent, std::string name, Vector2 anchorMin, Vector2 anchorMax,
                     Vector2 pivot, Vector2 position, Vector2 size) {
    Node& node = parent.CreateChild(std::move(name));
    RectTransform& rect = RectTransform::Of(node);
    // The size set below is relative to the anchors: with equal anchors on an axis it is the size
    // itself, with anchors 0 and 1 it is what is added to the parent's size, so 0 fills that axis.
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

// A child stretched over the width of `parent`, `top` units below its top edge, `height` high,
// with `inset` units kept free left and right.
RectTransform& PlaceRow(Node& parent, std::string name, float top, float height,
                        float inset = 24.0f) {
    // Y points up, so a distance below the top edge becomes negative. The negative width takes the
    // inset off both sides: in a 540 wide column an inset of 24 leaves 540 - 48 = 492.
    return Place(parent, std::move(name), {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -top},
                 {-2.0f * inset, height});
}

// Fills the parent except for the four margins, which come in the order left, bottom, right, top.
// With the defaults the child covers the parent exactly.
RectTransform& PlaceStretched(Node& parent, std::string name, float left = 0.0f,
                              float bottom = 0.0f, float right = 0.0f, float top = 0.0f) {
    Node& node = parent.CreateChild(std::move(name));
    RectTransform& rect = RectTransform::Of(node);
    rect.StretchToParent(left, bottom, right, top);
    return rect;
}

// The reference's width in the middle of a panel, its whole height: what a panel holds stays
// laid out as on the reference screen however wide the panel grows.
Node& Column(RectTransform& panel) {
    // Both x anchors sit at the middle, so the width stays 540, while the y anchors span the full
    // height. In a panel 800 wide the column runs from 130 to 670.
    return Place(panel.GetNode(), "Column", {0.5f, 0.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                 {Reference.x, 0.0f})
        .GetNode();
}

// Raycast targets are off unless asked for, so decoration such as edges, the slider's track and
// the roster's rows leaves the pointer to what lies behind it. The panels, the button, the slider
// row and the roster's viewport pass true.
Image& AddImage(RectTransform& rect, const Color& color, float cornerRadius = 0.0f,
                bool raycastTarget = false) {
    Image& image = rect.GetNode().AddComponent<Image>();
    image.SetColor(color);
    image.SetCornerRadius(cornerRadius);
    image.SetRaycastTarget(raycastTarget);
    return image;
}

Label& AddLabel(RectTransform& rect, std::string text, float fontSize,
                HorizontalAlignment horizontal = HorizontalAlignment::Left,
                VerticalAlignment vertical = VerticalAlignment::Middle,
                const Color& color = Palette::Text, FontWeight weight = FontWeight::Regular) {
    Label& label = rect.GetNode().AddComponent<Label>();
    label.SetText(std::move(text));
    label.SetFontSize(fontSize);
    label.SetAlignment(horizontal, vertical);
    label.SetColor(color);
    label.SetWeight(weight);
    return label;
}

// The offset moves the drawing but not the node, so a node can stay at the point where its object
// touches the ground while the shapes rise above it. The shape is returned for settings that
// differ by kind, such as a corner radius or points.
SpriteShape& AddShape(Node& node, ShapeKind kind, Vector2 size, const Color& color, int layer,
                      Vector2 offset = {}) {
    auto& shape = node.AddComponent<SpriteShape>(kind, size, color);
    shape.SetSortingLayer(layer);
    shape.SetOffset(offset);
    return shape;
}

// --- World ---

void BuildMeadow(Node& world) {
    Node& ground = world.CreateChild("Ground");
    // Lays 15 by 11 tiles centred on the origin, one unit apart. Each is 0.97 wide, which leaves a
    // thin gap of 0.03 where the background shows through.
    for (int x = -7; x <= 7; ++x)
        for (int y = -5; y <= 5; ++y) {
            Node& tile = ground.CreateChild(Format("Tile {0},{1}", x, y));
            tile.SetLocalPosition({static_cast<float>(x), static_cast<float>(y), 0.0f});
            // The test against 0 also holds left of and below the origin: for x = -7, y = 0 the
            // remainder is -1, which counts as dark just as 1 does, so the chequered pattern runs
            // on without a break.
            auto& shape = AddShape(tile, ShapeKind::RoundedBox, {0.97f, 0.97f},
                                   (x + y) % 2 == 0 ? Palette::MeadowLight : Palette::MeadowDark,
                                   GroundLayer);
            shape.SetCornerRadius(0.08f);
        }

    // Trees around the edge of the meadow and a few rocks: still shapes sorted with the walkers.
    constexpr std::array<Vector2, 10> Trees = {{{-6.6f, 4.4f},
                                                {-4.2f, 4.8f},
                                                {-1.0f, 4.6f},
                                                {2.4f, 4.9f},
                                                {5.6f, 4.5f},
                                                {6.8f, 1.2f},
                                                {-6.9f, 0.6f},
                                                {-6.2f, -3.8f},
                                                {1.2f, -4.9f},
                                                {6.3f, -4.2f}}};
    Node& trees = world.CreateChild("Trees");
    for (std::size_t i = 0; i < Trees.size(); ++i) {
        Node& tree = trees.CreateChild(Format("Tree {0}", i + 1));
        tree.SetLocalPosition({Trees[i].x, Trees[i].y, 0.0f});
        // The shadow is centred on the node, at the foot of the tree.
        AddShape(tree, ShapeKind::Ellipse, {1.1f, 0.3f}, Color{0.0f, 0.0f, 0.0f, 0.28f}, -1);
        // Half the trunk's height as offset puts its lower end on the node's position. The crown
        // below reaches from 0.475 to 1.625, so it overlaps the trunk's top at 0.6 and no gap
        // shows.
        AddShape(tree, ShapeKind::RoundedBox, {0.22f, 0.6f}, Color::FromBytes(104, 72, 48),
                 UnitLayer, {0.0f, 0.3f})
            .SetCornerRadius(0.06f);
        AddShape(tree, ShapeKind::Circle, {1.15f, 1.15f}, Color::FromBytes(38, 82, 50), UnitLayer,
                 {0.0f, 1.05f});
        AddShape(tree, ShapeKind::Circle, {0.7f, 0.7f}, Color::FromBytes(52, 106, 62), UnitLayer,
                 {-0.15f, 1.2f});
    }
    constexpr std::array<Vector2, 5> Rocks = {
        {{-3.2f, -2.6f}, {3.9f, 2.9f}, {4.6f, -1.7f}, {-4.8f, 2.2f}, {-0.6f, -3.6f}}};
    for (std::size_t i = 0; i < Rocks.size(); ++i) {
        // Rocks hang under the same node as the trees, so anything that goes through that node's
        // children meets both.
        Node& rock = trees.CreateChild(Format("Rock {0}", i + 1));
        rock.SetLocalPosition({Rocks[i].x, Rocks[i].y, 0.0f});
        AddShape(rock, ShapeKind::Ellipse, {0.55f, 0.34f}, Color::FromBytes(128, 132, 140),
                 UnitLayer, {0.0f, 0.12f});
        AddShape(rock, ShapeKind::Ellipse, {0.26f, 0.12f}, Color::FromBytes(160, 164, 172),
                 UnitLayer, {-0.06f, 0.2f});
    }
}

void BuildCampfire(Node& world, const std::shared_ptr<Platform::Services::IRandom>& random) {
    Node& fire = world.CreateChild("Campfire");
    fire.SetLocalPosition({0.0f, 0.6f, 0.0f});
    for (int i = 0; i < 7; ++i) {
        Node& stone = fire.CreateChild(Format("Stone {0}", i + 1));
        // Seven equal steps make a full turn. The x radius of 0.42 against 0.2 in y flattens the
        // ring, as if seen from above at a slant; changing the number of stones needs a new step
        // to close it.
        const float angle = static_cast<float>(i) * 0.8975979f;  // 2 pi / 7
        stone.SetLocalPosition({0.42f * std::cos(angle), 0.2f * std::sin(angle), 0.0f});
        // Stones, logs and flame take the three layers just above the ground, up to -7, so shapes
        // on the unit layer are drawn over the fire. The embers alone go to the effect layer.
        AddShape(stone, ShapeKind::Ellipse, {0.2f, 0.13f}, Color::FromBytes(120, 118, 124),
                 GroundLayer + 1);
    }
    for (int i = 0; i < 2; ++i) {
        Node& log = fire.CreateChild(Format("Log {0}", i + 1));
        // Opposite rotations cross the two logs.
        log.SetLocalRotation(i == 0 ? 24.0f : -24.0f);
        AddShape(log, ShapeKind::Capsule, {0.62f, 0.13f}, Color::FromBytes(110, 72, 44),
                 GroundLayer + 2);
    }
    Node& flame = fire.CreateChild("Flame");
    AddShape(flame, ShapeKind::Ellipse, {0.34f, 0.46f}, Color::FromBytes(255, 140, 40, 230),
             GroundLayer + 3, {0.0f, 0.18f});
    // The smaller, paler flame sits lower so that the two have nearly the same base: -0.02 here
    // against -0.05 for the outer one.
    AddShape(flame, ShapeKind::Ellipse, {0.18f, 0.28f}, Color::FromBytes(255, 226, 120),
             GroundLayer + 3, {0.0f, 0.12f});

    Platform::World::ParticleSettings embers;
    embers.duration = 2.0f;
    embers.looping = true;
    // With lives of 0.8 to 1.6 seconds this keeps about 17 embers in the air, and at most some 22.
    embers.rateOverTime = 14.0f;
    embers.startLifetime = Platform::World::MinMaxFloat::Between(0.8f, 1.6f);
    embers.startSpeed = Platform::World::MinMaxFloat::Between(0.5f, 1.1f);
    embers.startSize = Platform::World::MinMaxFloat::Between(0.05f, 0.1f);
    embers.startColor = Platform::World::MinMaxColor::Between(Color::FromBytes(255, 200, 80),
                                                              Color::FromBytes(255, 110, 40));
    embers.endSizeFactor = 0.3f;
    // Both ends are white and differ only in alpha, so the gradient fades an ember without
    // shifting its hue.
    embers.colorOverLifetime =
        Platform::World::ColorGradient::Linear(Color::White, Color::White.WithAlpha(0.0f));
    // Positive, so the embers gain speed upwards as they rise.
    embers.gravity = {0.0f, 0.4f};
    embers.shape.kind = Platform::World::ParticleShapeKind::Circle;
    embers.shape.radius = 0.12f;
    embers.shape.position = {0.0f, 0.25f};
    // The arc runs from 60 to 120 degrees, centred on 90, so embers leave in a narrow fan pointing
    // up.
    embers.shape.startDegrees = 60.0f;
    embers.shape.arcDegrees = 60.0f;
    Node& emberNode = fire.CreateChild("Embers");
    emberNode.AddComponent<Platform::World::ParticleSystem>(embers, random)
        .SetSortingLayer(EffectLayer);
}

// Makes a system that emits nothing by itself: it does not loop or play on awake and its rate is
// zero. Sparks come from the bursts the controller asks for, through the reference kept in
// DemoParts.
Platform::World::ParticleSystem& BuildSparks(
    Node& world, const std::shared_ptr<Platform::Services::IRandom>& random) {
    Platform::World::ParticleSettings sparks;
    sparks.duration = 1.0f;
    sparks.looping = false;
    sparks.playOnAwake = false;
    sparks.rateOverTime = 0.0f;
    sparks.startLifetime = Platform::World::MinMaxFloat::Between(0.5f, 0.9f);
    sparks.startSpeed = Platform::World::MinMaxFloat::Between(1.6f, 3.2f);
    sparks.startSize = Platform::World::MinMaxFloat::Between(0.12f, 0.22f);
    sparks.startColor =
        Platform::World::MinMaxColor::Between(Palette::Gold, Color::FromBytes(255, 140, 60));
    sparks.endSizeFactor = 0.4f;
    // Bright for most of their short life, then gone.
    sparks.colorOverLifetime = Platform::World::ColorGradient(
        {{0.0f, Color::White}, {0.6f, Color::White}, {1.0f, Color::White.WithAlpha(0.0f)}});
    // Pulls the sparks down into an arc: one sent straight up at 3.2 turns after 0.64 seconds,
    // about one unit higher, which still fits in the longer lifetimes.
    sparks.gravity = {0.0f, -5.0f};
    // Bounds the number of live sparks when bursts follow each other faster than the old ones
    // fade.
    sparks.maxParticles = 600;
    // In world space, sparks already in flight keep their own paths when the node is moved for
    // another burst.
    sparks.simulationSpace = Platform::World::ParticleSimulationSpace::World;
    Node& node = world.CreateChild("Sparks");
    auto& system = node.AddComponent<Platform::World::ParticleSystem>(sparks, random);
    system.SetSortingLayer(EffectLayer);
    return system;
}

Node& BuildMarker(Node& world) {
    Node& marker = world.CreateChild("Marker");
    auto& arrow = AddShape(marker, ShapeKind::Polygon, {1.0f, 1.0f}, Palette::Gold, MarkerLayer);
    // A triangle 0.32 wide with its tip at the bottom, so it points down at the walker it floats
    // over. The node is left at the origin for the controller to move.
    arrow.SetPoints({{-0.16f, 0.14f}, {0.16f, 0.14f}, {0.0f, -0.1f}});
    return marker;
}

// --- UI ---

Label& BuildHeader(Node& canvas, DemoParts& parts) {
    // The panel stretches with the canvas, while its text goes into the fixed-width column. It is
    // a raycast target, so a tap on it lands on the UI.
    RectTransform& header = Place(canvas, "Header", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f},
                                  {0.0f, 0.0f}, {0.0f, HeaderHeight});
    AddImage(header, Palette::Panel, 0.0f, true);
    RectTransform& edge = Place(header.GetNode(), "Edge", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f},
                                {0.0f, 0.0f}, {0.0f, 2.0f});
    AddImage(edge, Palette::PanelEdge);

    Node& column = Column(header);
    AddLabel(PlaceRow(column, "Title", 18.0f, 56.0f), "Falvenor", 44.0f,
             HorizontalAlignment::Center, VerticalAlignment::Middle, Palette::Gold,
             FontWeight::Bold);
    AddLabel(PlaceRow(column, "Subtitle", 74.0f, 26.0f),
             "The kit's demo while the game is being made", 17.0f, HorizontalAlignment::Center,
             VerticalAlignment::Middle, Palette::Muted);
    // Left empty because the controller writes it each frame.
    Label& status =
        AddLabel(PlaceRow(column, "Status", 106.0f, 28.0f), "", 17.0f, HorizontalAlignment::Center);
    parts.status = status;
    return status;
}

void BuildButtonRow(Node& footer, DemoParts& parts) {
    RectTransform& buttonRect = Place(footer, "Button", {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f},
                                      {24.0f, -22.0f}, {220.0f, 64.0f});
    AddImage(buttonRect, ButtonColors{}.normal, 14.0f, true);
    parts.button = buttonRect.GetNode().AddComponent<DemoButton>();
    AddLabel(PlaceStretched(buttonRect.GetNode(), "Label"), "Click me", 24.0f,
             HorizontalAlignment::Center, VerticalAlignment::Middle, Color::White,
             FontWeight::Bold);

    // Starts 24 to the right of the button, at 24 + 220 + 24 = 268. In the 540 wide column the
    // width is 540 - 292 = 248, so it ends at 516 and keeps the same margin of 24 on the right.
    RectTransform& clicks = Place(footer, "Clicks", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 1.0f},
                                  {268.0f, -22.0f}, {-292.0f, 64.0f});
    // The digits are set at a fixed advance so that the number does not jitter as it counts.
    parts.clicks =
        AddLabel(clicks, "Clicks <color=#FFD24A><mspace=0.62em>0</mspace></color>", 24.0f);
}

void BuildSlider(Node& footer, DemoParts& parts) {
    parts.walkersLabel = AddLabel(PlaceRow(footer, "Walkers", 104.0f, 30.0f), "", 20.0f);

    RectTransform& sliderRect = PlaceRow(footer, "Slider", 142.0f, 32.0f);
    AddImage(sliderRect, Color::Clear, 0.0f, true);  // the whole row takes the pointer
    auto& slider = sliderRect.GetNode().AddComponent<Platform::UI::Slider>();
    // The limits are the same constants BuildDemo clamps the starting count to, so that count can
    // be shown on the slider. No value is set here; the starting count goes to the controller.
    slider.SetMinValue(static_cast<float>(MinWalkers));
    slider.SetMaxValue(static_cast<float>(MaxWalkers));
    slider.SetWholeNumbers(true);

    // Margins of 10 above and below leave a bar 12 high in the 32 high row, and a radius of 6
    // rounds its ends fully.
    RectTransform& track = PlaceStretched(sliderRect.GetNode(), "Track", 0.0f, 10.0f, 0.0f, 10.0f);
    AddImage(track, Palette::Track, 6.0f);
    RectTransform& fill = PlaceStretched(track.GetNode(), "Fill");
    AddImage(fill, Palette::Gold, 6.0f);

    // Inset by 16, half the handle's width, so the handle stays inside the row at both ends of the
    // range.
    RectTransform& handleArea =
        PlaceStretched(sliderRect.GetNode(), "Handle Area", 16.0f, 0.0f, 16.0f, 0.0f);
    // The handle is 32 wide and as high as the row, also 32, so the radius of 16 makes it a
    // circle.
    RectTransform& handle = Place(handleArea.GetNode(), "Handle", {0.0f, 0.0f}, {0.0f, 1.0f},
                                  {0.5f, 0.5f}, {0.0f, 0.0f}, {32.0f, 0.0f});
    AddImage(handle, Color::White, 16.0f);

    slider.SetFillRect(&fill);
    slider.SetHandleRect(&handle);
    parts.slider = slider;
}

void BuildRoster(Node& footer) {
    RectTransform& viewport = PlaceStretched(footer, "Roster", 24.0f, 22.0f, 24.0f, 192.0f);
    AddImage(viewport, Palette::ListBack, 0.0f, true);  // takes drags between the rows
    // Clips the rows to the viewport, which is only 430 - 192 - 22 = 216 high.
    viewport.GetNode().AddComponent<Platform::UI::RectMask>();
    auto& scroll = viewport.GetNode().AddComponent<Platform::UI::ScrollRect>();
    scroll.SetHorizontal(false);

    // Anchors and pivot are at the top, so the content grows downwards and the first row stays at
    // the upper edge. Its height starts at 0 and comes from the fitter.
    RectTransform& content = Place(viewport.GetNode(), "Content", {0.0f, 1.0f}, {1.0f, 1.0f},
                                   {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto& layout = content.GetNode().AddComponent<Platform::UI::VerticalLayoutGroup>();
    layout.SetPadding({8.0f, 8.0f, 8.0f, 8.0f});
    layout.SetSpacing(6.0f);
    // The group sets both sizes of a row, but spare space is shared out in width alone; a row's
    // height is therefore its preferred 44.
    layout.SetChildControlSize(true, true);
    layout.SetChildForceExpand(true, false);
    // Gives the scroll view its full extent: 36 rows of 44, 35 gaps of 6 and 16 of padding make
    // 1810 units.
    content.GetNode().AddComponent<Platform::UI::ContentSizeFitter>().SetVerticalFit(
        Platform::UI::FitMode::PreferredSize);
    scroll.SetContent(&content);

    // Follows the order of the weapons in the walkers' outfits, so a roster row and the walker
    // with the same serial agree. The two tables are separate and have to be changed together.
    constexpr std::array<const char*, 6> Roles = {"Sword", "Bow", "Staff", "Sword", "Claws", "Bow"};
    for (int row = 0; row < RosterRows; ++row) {
        Node& entry = content.GetNode().CreateChild(Format("Row {0}", row + 1));
        RectTransform& rect = RectTransform::Of(entry);
        AddImage(rect, row % 2 == 0 ? Palette::RowA : Palette::RowB, 8.0f);
        entry.AddComponent<Platform::UI::LayoutElement>().preferredHeight = 44.0f;
        // Name and details both cover the whole row and are kept apart by left and right alignment
        // alone, so long texts would run into each other.
        AddLabel(PlaceStretched(entry, "Name", 14.0f, 0.0f, 14.0f, 0.0f),
                 Format("<color=#8C96B4><mspace=0.62em>{0:00}</mspace></color>   {1}", row + 1,
                        WalkerName(row)),
                 19.0f);
        // The level steps by 7 and wraps at 30: row 0 gives 1, row 4 gives 29, row 5 gives 6. As 7
        // and 30 share no factor, thirty rows pass before a level repeats. Padding to two places
        // keeps the numbers in line.
        AddLabel(PlaceStretched(entry, "Details", 14.0f, 0.0f, 14.0f, 0.0f),
                 Format("<color=#9FC3FF>{0}</color>   Lv <mspace=0.62em>{1,2}</mspace>",
                        Roles[static_cast<std::size_t>(row) % Roles.size()], 1 + (row * 7) % 30),
                 19.0f, HorizontalAlignment::Right);
    }
}

void BuildCanvas(Node& canvasNode, DemoParts& parts) {
    canvasNode.AddComponent<Platform::UI::Canvas>();
    auto& scaler = canvasNode.AddComponent<Platform::UI::CanvasScaler>();
    scaler.SetScaleMode(Platform::UI::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(Reference);
    scaler.SetMatchWidthOrHeight(0.0f);  // the controller turns to the height on wide screens
    parts.scaler = scaler;

    BuildHeader(canvasNode, parts);
    RectTransform& footer = Place(canvasNode, "Footer", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f},
                                  {0.0f, 0.0f}, {0.0f, FooterHeight});
    AddImage(footer, Palette::Panel, 0.0f, true);
    RectTransform& edge = Place(footer.GetNode(), "Edge", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f},
                                {0.0f, 0.0f}, {0.0f, 2.0f});
    AddImage(edge, Palette::PanelEdge);
    Node& column = Column(footer);
    BuildButtonRow(column, parts);
    BuildSlider(column, parts);
    BuildRoster(column);
    // Passed on in canvas units, not pixels, so they need the scaler's factor before they can be
    // compared with the screen.
    parts.headerHeight = HeaderHeight;
    parts.footerHeight = FooterHeight;
}

void BuildDemo(Platform::Engine::Scene scene, const DemoSettings& settings) {
    // Made anew for each build, so loading the scene again with the same seed starts the same
    // sequence.
    auto random = std::make_shared<Platform::Services::SeededRandom>(settings.seed);
    DemoParts parts;

    Node& world = scene.CreateRoot("World");
    BuildMeadow(world);
    BuildCampfire(world, random);
    // Stays empty here; the controller fills it with walkers and removes them again.
    parts.walkersRoot = world.CreateChild("Walkers");
    parts.sparks = BuildSparks(world, random);
    parts.marker = BuildMarker(world);

    Node& cameraNode = scene.CreateRoot("Camera");
    Platform::Camera::CameraFollowSettings follow;
    follow.damping = 0.45f;
    follow.deadZone = {0.4f, 0.25f};
    auto& camera = cameraNode.AddComponent<Platform::World::WorldCamera>(4.5f, follow);
    // Seen beyond the edge of the tiles and in the gaps between them.
    camera.SetBackground(Palette::Night);
    // Lets things on the same layer overlap by their place on the meadow; without it the unit
    // layer would have no depth order of its own.
    camera.SetSortTiesByY(true);
    parts.camera = camera;

    Node& canvas = scene.CreateRoot("Canvas");
    BuildCanvas(canvas, parts);

    Node& controller = scene.CreateRoot("Demo");
    // Comes last because the parts are moved away here and must be complete. The count is clamped
    // to the slider's range: 0 becomes 1, and 50 becomes 12.
    controller.AddComponent<DemoController>(std::move(parts), random,
                                            std::clamp(settings.walkers, MinWalkers, MaxWalkers),
                                            settings.walkersChanged);
}

}  // namespace

void RegisterDemoScene(Platform::Engine::Engine& engine, DemoSettings settings) {
    // Nothing is built yet. The settings move into the callback, so the caller need not keep them,
    // and the builder reads them without changing them, so each load starts from the same values.
    engine.RegisterScene(DemoSceneName,
                         [settings = std::move(settings)](Platform::Engine::Scene scene) {
                             BuildDemo(std::move(scene), settings);
                         });
}

}  // namespace Qor::Falvenor::App::Demo
