/*
 * Builds a single showcase screen that puts the project's widgets side by side on titled cards,
 * each with sample data. Registering stores the settings and hands the engine a callback; when the
 * scene is made, the callback checks the services, wraps the user id and time provider in reactive
 * assets, creates the canvas and runs one builder for the background and one per card. The
 * builders share palettes, assets and settings through one struct, and position things with a few
 * small helpers in fixed design units. Several widgets are wired on a deactivated node and
 * switched on last, so that order matters when editing them.
 */
#include "project/Presentation/Scenes/WidgetGallery.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/ColorPalettes/ApplyShadedColor.h"
#include "common/ReactiveAssets/BasicTypes/StringReactiveAsset.h"
#include "common/Selectables/AnchorSelectableAnimation.h"
#include "common/Selectables/ColorSelectableAnimation.h"
#include "common/Selectables/CompositeSelectableAnimation.h"
#include "common/Selectables/CustomToggle.h"
#include "common/Selectables/HoldableCustomButton.h"
#include "common/TimeProvider/TimeProviderReactiveAsset.h"
#include "common/UI/CenterAlignedGridLayout.h"
#include "common/UI/FillBar.h"
#include "common/UI/FillBarStepToWholeNumbers.h"
#include "common/UI/FollowUiRect.h"
#include "common/UI/InverseMaskableImage.h"
#include "common/UI/LocaleButtonHandler.h"
#include "common/UI/MaskFillBar.h"
#include "common/UI/OpenLinkButton.h"
#include "common/UI/SendSupportMailLinkButton.h"
#include "common/UI/SliderFillBar.h"
#include "common/UI/SwipeableContentView.h"
#include "common/UI/TextTrailingDotsAnimator.h"
#include "common/UI/TimeSpanUntilNextDayView.h"
#include "common/UI/UiLineGraphic.h"
#include "common/UI/UserIdText.h"
#include "common/UI/VersionText.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Vector3.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UIGradient.h"
#include "platform/ui/UISystem.h"
#include "project/Presentation/ColorPalettes/GameColorPalettes.h"
#include "project/Presentation/UI/GameButton.h"
#include "project/Presentation/UI/ScreenFitCanvasScaling.h"
#include "project/Presentation/UI/UiBuild.h"

namespace Qor::Falvenor::Presentation {

namespace {

using namespace UiBuild;
using ColorPalettes::GameColorPalettes;
using Platform::Color;
using Platform::Vector2;
using Platform::Engine::Node;
using Platform::Engine::WeakRef;
using Platform::Render::FontWeight;
using Platform::Render::HorizontalAlignment;
using Platform::UI::Image;
using Platform::UI::Label;
using Platform::UI::RectTransform;
using Qor::ColorPalettes::ShadedColor;
using Qor::ColorPalettes::ShadeType;

namespace Look {
// Colours for panels, text and bars. Buttons take a palette from Built instead, so a change here
// does not restyle them.
constexpr Color SkyTop = Color::FromBytes(34, 50, 92);
constexpr Color SkyBottom = Color::FromBytes(12, 16, 32);
constexpr Color Card = Color::FromBytes(44, 58, 98);
constexpr Color CardShade = Color::FromBytes(180, 188, 210);
constexpr Color Well = Color::FromBytes(16, 22, 40);
constexpr Color Title = Color::FromBytes(255, 211, 106);
constexpr Color Text = Color::FromBytes(236, 240, 250);
constexpr Color Muted = Color::FromBytes(160, 172, 200);
constexpr Color Coin = Color::FromBytes(255, 196, 58);
constexpr Color CoinEdge = Color::FromBytes(196, 126, 20);
constexpr Color Xp = Color::FromBytes(112, 196, 255);
constexpr Color Energy = Color::FromBytes(255, 204, 64);
constexpr Color Full = Color::FromBytes(104, 214, 96);
constexpr Color Health = Color::FromBytes(236, 78, 84);
constexpr Color Badge = Color::FromBytes(232, 64, 76);
}  // namespace Look

// Runs `start` when the components before it on its node have started: scene data that needs
// the widgets up (a look forced for the gallery, a focused field).
class OnStartHook final : public Platform::Engine::Component {
public:
    std::function<void()> start;

protected:
    void OnStart() override {
        // Calling an empty std::function throws, so a hook that was given no callback does nothing
        // instead.
        if (start) start();
    }
};

// Call this after the node's other components have been added, since the hook counts on those
// before it having started. The callback is stored only after AddComponent returns; if OnStart ran
// inside that call, it would find `start` empty and skip it.
void AtStart(Node& node, std::function<void()> start) {
    node.AddComponent<OnStartHook>().start = std::move(start);
}

// What the card builders share. Build creates it and drops it on return, so a callback that runs
// later must copy the shared pointers it needs and not hold a reference to this struct.
struct Built {
    GameColorPalettes palettes = GameColorPalettes::Create();
    // Borrowed from the caller of Build, not owned. It is dereferenced without a check, so it must
    // be set before a builder runs.
    const WidgetGallerySettings* settings = nullptr;
    std::shared_ptr<ReactiveAssets::StringReactiveAsset> userId;
    std::shared_ptr<TimeProviders::TimeProviderReactiveAsset> time;
};

// A card: a rounded panel with a soft top-lit gradient, its title and a thin rule under it.
Node& Card(Node& screen, const std::string& title, Vector2 topLeft, Vector2 size) {
    // Positions on a card are measured from its top left corner. The title and rule take up the
    // first 43.5 units, so content starts below that; the highest items on the cards sit at y 50.
    RectTransform& card = PlaceTopLeft(screen, title, topLeft, size);
    AddImage(card, Look::Card, 22.0f);
    auto& shade = card.GetNode().AddComponent<Platform::UI::UIGradient>();
    shade.SetColor1(Color::White);
    shade.SetColor2(Look::CardShade);
    // Title and rule start 20 in and are 40 narrower than the card, which leaves a 20 margin on
    // both sides. A 328 wide card therefore has 288 of usable width, the figure used for the bars,
    // the grid and the chart.
    AddLabel(PlaceTopLeft(card.GetNode(), "Title", {20.0f, 10.0f}, {size.x - 40.0f, 30.0f}), title,
             19.0f, HorizontalAlignment::Left, Look::Title, FontWeight::Bold);
    AddImage(PlaceTopLeft(card.GetNode(), "Rule", {20.0f, 42.0f}, {size.x - 40.0f, 1.5f}),
             Color::White.WithAlpha(0.12f));
    return card.GetNode();
}

Label& Caption(Node& parent, const std::string& text, Vector2 topLeft, Vector2 size,
               HorizontalAlignment alignment = HorizontalAlignment::Left,
               const Color& color = Look::Muted, float fontSize = 15.0f) {
    // The text doubles as the node's name, so rewording a caption also renames its node.
    return AddLabel(PlaceTopLeft(parent, text, topLeft, size), text, fontSize, alignment, color);
}

GameButtonParts Button(Node& parent, const std::string& name, const std::string& text,
                       Vector2 topLeft, Vector2 size,
                       std::shared_ptr<ColorPalettes::ButtonColorPalette> palette,
                       float fontSize = 22.0f) {
    // The node is placed first and BuildGameButton then fills it in. The returned parts give
    // callers the button, label and animation they need for wiring, such as forcing a look or
    // attaching a link.
    Node& node = PlaceTopLeft(parent, name, topLeft, size).GetNode();
    return BuildGameButton(node, text, std::move(palette), fontSize);
}

// --- Buttons -----------------------------------------------------------------------------------

Node& Toggle(Node& card, const std::string& name, Vector2 topLeft, bool on, const Built& built) {
    // The 16 radius is half the track's height, which makes its ends round. The knob gets half of
    // the 60 width less 3 on every side, so it measures 24 by 26.
    RectTransform& track = PlaceTopLeft(card, name, topLeft, {60.0f, 32.0f});
    // The node stays inactive until the state, animation and duration are all in place, so the
    // toggle is first active when fully wired.
    track.GetNode().SetActive(false);
    Image& trackImage = AddImage(track, Color::Gray, 16.0f, true);
    // The knob fills the half of the track it is on, inset: the animation moves its anchors from
    // one half to the other.
    RectTransform& knob = Place(track.GetNode(), "Knob", {0.0f, 0.0f}, {0.5f, 1.0f}, {0.5f, 0.5f},
                                {0.0f, 0.0f}, {0.0f, 0.0f});
    knob.SetOffsetMin({3.0f, 3.0f});
    knob.SetOffsetMax({-3.0f, -3.0f});
    AddImage(knob, Color::White, 13.0f);
    auto& toggle = track.GetNode().AddComponent<Selectables::Presentation::CustomToggle>();
    // Sets the starting state without raising the change event. The animation is not assigned yet,
    // so this call cannot play the slide or the tint built below.
    toggle.SetIsOnWithoutNotify(on);
    auto slide = std::make_shared<Selectables::Presentation::AnchorSelectableAnimation>();
    slide->target = WeakRef<RectTransform>(knob);
    // Only the anchors differ between the two states. The 3 unit offsets set on the knob stay as
    // they are, so it spans 3 to 27 when off and 33 to 57 when on, with the same inset in both
    // halves.
    slide->normal.AnchorMin = {0.0f, 0.0f};
    slide->normal.AnchorMax = {0.5f, 1.0f};
    slide->selected.AnchorMin = {0.5f, 0.0f};
    slide->selected.AnchorMax = {1.0f, 1.0f};
    // Recolours the track, not the knob: slate when off, green when on.
    auto tint = std::make_shared<Selectables::Presentation::ColorSelectableAnimation>();
    tint->graphics.emplace_back(trackImage);
    tint->normal.Color = ShadedColor(built.palettes.slate, ShadeType::Shade500);
    tint->selected.Color = ShadedColor(built.palettes.green, ShadeType::Shade500);
    // The toggle has one animation slot, so the slide and the tint are joined in a composite.
    auto both = std::make_shared<Selectables::Presentation::CompositeSelectableAnimation>();
    both->animations = {slide, tint};
    toggle.animation = both;
    toggle.transitionDuration.SetDefaultValue(0.12f);
    track.GetNode().SetActive(true);
    return track.GetNode();
}

void BuildButtons(Node& screen, const Built& built) {
    // The cards form two columns, x 24 to 352 and 368 to 696, with rows at y 116 to 434, 450 to
    // 750 and 766 to 1066. The Account card spans both columns from 1082 to 1258. Gaps are 16
    // throughout, so resizing one card means moving its neighbours.
    Node& card = Card(screen, "Buttons", {24.0f, 116.0f}, {328.0f, 318.0f});
    const auto& p = built.palettes;
    Button(card, "Play", "PLAY", {20.0f, 56.0f}, {136.0f, 58.0f}, p.primary);
    const GameButtonParts shop =
        Button(card, "Shop", "SHOP", {172.0f, 56.0f}, {136.0f, 58.0f}, p.secondary);
    // The lambda copies the animation handle because `shop` is a local that is gone by the time
    // the hook runs. The look is forced at start, once the button's own components are up, and the
    // result is dropped since nothing waits for the transition.
    AtStart(shop.button->GetNode(), [animation = shop.animation] {
        static_cast<void>(animation->TransitionToHighlighted(0.0f, {}));
    });
    const GameButtonParts buy =
        Button(card, "Buy", "BUY 120", {20.0f, 128.0f}, {136.0f, 58.0f}, p.premium, 21.0f);
    AtStart(buy.button->GetNode(), [animation = buy.animation] {
        static_cast<void>(animation->TransitionToPressed(0.0f, {}));
    });
    const GameButtonParts locked =
        Button(card, "Locked", "LOCKED", {172.0f, 128.0f}, {136.0f, 58.0f}, p.inactive);
    // The palette passed above only concerns colour; this call is what stops the button from
    // responding.
    locked.button->SetInteractable(false);
    // The state captions are 16 high and fill the strip up to the next row: this pair runs from
    // 112 to 128, where the second row of buttons begins. Moving a button row means moving its
    // captions too.
    Caption(card, "normal", {20.0f, 112.0f}, {136.0f, 16.0f}, HorizontalAlignment::Center,
            Look::Muted, 12.0f);
    Caption(card, "highlighted", {172.0f, 112.0f}, {136.0f, 16.0f}, HorizontalAlignment::Center,
            Look::Muted, 12.0f);
    Caption(card, "pressed", {20.0f, 184.0f}, {136.0f, 16.0f}, HorizontalAlignment::Center,
            Look::Muted, 12.0f);
    Caption(card, "disabled", {172.0f, 184.0f}, {136.0f, 16.0f}, HorizontalAlignment::Center,
            Look::Muted, 12.0f);

    Caption(card, "Sound", {20.0f, 210.0f}, {70.0f, 32.0f}, HorizontalAlignment::Left, Look::Text,
            17.0f);
    Toggle(card, "Sound Toggle", {86.0f, 210.0f}, true, built);
    Caption(card, "Music", {172.0f, 210.0f}, {70.0f, 32.0f}, HorizontalAlignment::Left, Look::Text,
            17.0f);
    Toggle(card, "Music Toggle", {238.0f, 210.0f}, false, built);

    // The label is written as escaped UTF-8 bytes, so it does not depend on the encoding the
    // compiler assumes for this source.
    Button(card, "Minus", "\xE2\x88\x92", {20.0f, 254.0f}, {48.0f, 48.0f}, p.secondary, 26.0f);
    RectTransform& amount = PlaceTopLeft(card, "Amount", {74.0f, 256.0f}, {56.0f, 40.0f});
    AddImage(amount, Look::Well, 10.0f);
    AddLabel(Stretch(amount.GetNode(), "Text"), "5", 22.0f, HorizontalAlignment::Center, Look::Text,
             FontWeight::Bold);
    // Placed by hand because the Button helper always builds the default button type, while this
    // one needs the holdable type as a template argument.
    Node& plus = PlaceTopLeft(card, "Plus", {136.0f, 254.0f}, {48.0f, 48.0f}).GetNode();
    BuildGameButton<Selectables::Presentation::HoldableCustomButton>(plus, "+", p.primary, 26.0f);
    Caption(card, "hold to repeat", {196.0f, 256.0f}, {120.0f, 40.0f});
}

// --- Timers ------------------------------------------------------------------------------------

Qor::UI::TimeSpanView& TimerRow(Node& card, const std::string& name, int row, const Built& built) {
    // Rows are 34 high on a 42 pitch. Row 5 starts at 54 + 5 * 42 = 264 and ends at 298, inside
    // the 318 high card; a row 6 would end at 340 and stick out, so a seventh timer needs a taller
    // card.
    const float y = 54.0f + static_cast<float>(row) * 42.0f;
    Caption(card, name, {20.0f, y}, {150.0f, 34.0f}, HorizontalAlignment::Left, Look::Text, 16.0f);
    RectTransform& chip = PlaceTopLeft(card, name + " Chip", {168.0f, y}, {140.0f, 34.0f});
    AddImage(chip, Look::Well, 17.0f);
    RectTransform& text = Stretch(chip.GetNode(), "Text", 8.0f, 0.0f, 8.0f, 0.0f);
    // The label starts empty because the TimeSpanView added to the same node supplies the text.
    AddLabel(text, "", 17.0f, HorizontalAlignment::Center, Look::Title, FontWeight::Bold);
    auto& view = text.GetNode().AddComponent<Qor::UI::TimeSpanView>();
    // The clock is set before the view is returned, so callers can give it a span straight away.
    view.SetDeviceClock(built.settings->deviceClock);
    return view;
}

void BuildTimers(Node& screen, const Built& built) {
    Node& card = Card(screen, "Timers", {368.0f, 116.0f}, {328.0f, 318.0f});
    using Platform::TimeSpan;
    // No span is set on this row here. The component on the "Next Day" node below receives the
    // view and the time provider and is what drives it.
    Qor::UI::TimeSpanView& reset = TimerRow(card, "Daily reset", 0, built);
    Node& nextDay = card.CreateChild("Next Day");
    // Inactive while its two references are assigned, so the component is not active before it has
    // both a time source and a view to write to.
    nextDay.SetActive(false);
    auto& untilNextDay = nextDay.AddComponent<Qor::UI::TimeSpanUntilNextDayView>();
    untilNextDay.timeProvider = built.time;
    untilNextDay.timeSpanView = WeakRef<Qor::UI::TimeSpanView>(reset);
    nextDay.SetActive(true);
    TimerRow(card, "Offer ends", 1, built).SetTimespan(TimeSpan(1, 6, 20, 0));
    TimerRow(card, "Energy refill", 2, built).SetTimespan(TimeSpan(0, 4, 12));
    TimerRow(card, "Boss arrives", 3, built).SetTimespan(TimeSpan::FromSeconds(42.7));
    Qor::UI::TimeSpanView& chest = TimerRow(card, "Chest opens", 4, built);
    // Ticking is turned on before the span is set, so the view is already in that mode when it
    // receives its starting value.
    chest.SetAutoTickDown(true);
    chest.SetTimespan(TimeSpan(2, 5, 30));
    Qor::UI::TimeSpanView& event = TimerRow(card, "Summer event", 5, built);
    event.SetTimespan(TimeSpan::FromDays(3.5), "{0} left", false, {"event"});
}

// --- Progress ------------------------------------------------------------------------------------

Qor::UI::FillBar& PivotBar(Node& card, const std::string& name, Vector2 topLeft, Vector2 size,
                           const Color& color, float value) {
    RectTransform& track = PlaceTopLeft(card, name, topLeft, size);
    // Inactive until the bar has its fill transform and value, as with the toggle.
    track.GetNode().SetActive(false);
    AddImage(track, Look::Well, size.y * 0.5f);
    track.GetNode().AddComponent<Platform::UI::Mask>();
    // The fill is anchored to the track's left edge with its pivot on its own right edge, so as
    // placed it lies wholly to the left of x 3 and the mask hides what falls outside the track.
    // Shifting the pivot reveals it: for the 288 wide XP bar the fill is 282 wide, and a pivot x
    // of 0.65 would put its right end at 3 + 0.35 * 282 = 101.7.
    RectTransform& fill = Place(track.GetNode(), "Fill", {0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.5f},
                                {3.0f, 0.0f}, {size.x - 6.0f, -6.0f});
    AddImage(fill, color, (size.y - 6.0f) * 0.5f);
    // A child of the fill, so it moves with it. It is 5 shorter at both ends and takes 35% of the
    // fill's height, which is 6.3 for a 24 high bar.
    AddImage(Place(fill.GetNode(), "Shine", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -2.0f},
                   {-10.0f, (size.y - 6.0f) * 0.35f}),
             Color::White.WithAlpha(0.3f), 4.0f);
    auto& bar = track.GetNode().AddComponent<Qor::UI::FillBar>();
    bar.fillBarTransform = WeakRef<RectTransform>(fill);
    // The value is a fraction of the full bar, unlike EnergyBar, which takes an amount.
    bar.Model().Set(value);
    track.GetNode().SetActive(true);
    return bar;
}

Qor::UI::SliderFillBar& EnergyBar(Node& card, const std::string& name, Vector2 topLeft,
                                  float amount, bool overrideToMax) {
    RectTransform& track = PlaceTopLeft(card, name, topLeft, {288.0f, 26.0f});
    track.GetNode().SetActive(false);
    AddImage(track, Look::Well, 13.0f);
    auto& slider = track.GetNode().AddComponent<Platform::UI::Slider>();
    // The slider is only a display here, so it must not react to the player.
    slider.SetInteractable(false);
    // The fill lives inside this inset area, so even at full length it leaves a 3 unit rim of the
    // track showing.
    RectTransform& area = Stretch(track.GetNode(), "Fill Area", 3.0f, 3.0f, 3.0f, 3.0f);
    RectTransform& fill = Stretch(area.GetNode(), "Fill");
    Image& fillImage = AddImage(fill, Look::Energy, 10.0f);
    slider.SetFillRect(&fill);
    RectTransform& text = Stretch(track.GetNode(), "Amount", 12.0f, 0.0f, 12.0f, 0.0f);
    auto& view =
        AddTextView(text, "", 15.0f, HorizontalAlignment::Right, Look::Text, FontWeight::Bold);
    auto& bar = track.GetNode().AddComponent<Qor::UI::SliderFillBar>();
    bar.slider = WeakRef<Platform::UI::Slider>(slider);
    bar.textView = WeakRef<Qor::UI::TextView>(view);
    // The bar is handed the fill image along with two colours, so the tint given when the image
    // was created is only its starting colour.
    bar.fillGraphics.emplace_back(fillImage);
    bar.fillingColor = Look::Energy;
    bar.filledColor = Look::Full;
    // The model holds an amount measured against this maximum: 7 here means seven tenths of the
    // bar, not a fraction above one.
    bar.maxAmount = 10;
    bar.overrideTextToMax = overrideToMax;
    bar.Model().Set(amount);
    track.GetNode().SetActive(true);
    return bar;
}

void BuildProgress(Node& screen) {
    Node& card = Card(screen, "Progress", {24.0f, 450.0f}, {328.0f, 300.0f});
    Caption(card, "Level 7", {20.0f, 50.0f}, {140.0f, 24.0f}, HorizontalAlignment::Left, Look::Text,
            16.0f);
    // Fixed text that nothing ties to the bar: 350 of 1000 matches the 0.35 passed just below, so
    // change both together.
    Caption(card, "350 / 1000 XP", {160.0f, 50.0f}, {148.0f, 24.0f}, HorizontalAlignment::Right);
    PivotBar(card, "Xp", {20.0f, 76.0f}, {288.0f, 24.0f}, Look::Xp, 0.35f);

    Caption(card, "Energy", {20.0f, 108.0f}, {140.0f, 24.0f}, HorizontalAlignment::Left, Look::Text,
            16.0f);
    // The two bars show both cases: 7 out of 10 in the filling state, and 10 out of 10 with the
    // text override switched on.
    EnergyBar(card, "Energy Bar", {20.0f, 134.0f}, 7.0f, false);
    EnergyBar(card, "Energy Full", {20.0f, 166.0f}, 10.0f, true);

    Caption(card, "Quest steps", {20.0f, 198.0f}, {140.0f, 24.0f}, HorizontalAlignment::Left,
            Look::Text, 16.0f);
    RectTransform& steps = PlaceTopLeft(card, "Steps", {20.0f, 224.0f}, {288.0f, 18.0f});
    steps.GetNode().SetActive(false);
    AddImage(steps, Look::Well, 9.0f);
    auto& stepSlider = steps.GetNode().AddComponent<Platform::UI::Slider>();
    stepSlider.SetInteractable(false);
    RectTransform& stepArea = Stretch(steps.GetNode(), "Fill Area", 2.0f, 2.0f, 2.0f, 2.0f);
    RectTransform& stepFill = Stretch(stepArea.GetNode(), "Fill");
    AddImage(stepFill, Look::Full, 7.0f);
    stepSlider.SetFillRect(&stepFill);
    auto& stepBar = steps.GetNode().AddComponent<Qor::UI::FillBarStepToWholeNumbers>();
    stepBar.slider = WeakRef<Platform::UI::Slider>(stepSlider);
    // Dividers are anchored at fractions of the track, 0.2, 0.4 and so on to 1.0, so they keep
    // their places if the track is resized. At 288 wide they stand 57.6 apart, and the fifth is
    // centred on the right edge. They have the card's colour, so they read as gaps in the bar. The
    // count of 5 has to match the upper end of the range set below.
    for (int i = 1; i <= 5; ++i) {
        const float x = static_cast<float>(i) / 5.0f;
        RectTransform& divider =
            Place(steps.GetNode(), Platform::Format("Divider {0}", i), {x, 0.0f}, {x, 1.0f},
                  {0.5f, 0.5f}, {0.0f, 0.0f}, {3.0f, 0.0f});
        AddImage(divider, Look::Card);
        stepBar.dividers.emplace_back(divider.GetNode());
    }
    stepBar.range = {0, 5};
    // Three whole steps out of five; the "3 / 5" caption below is separate text and must be kept
    // in line by hand.
    stepBar.Model().Set(3.0f);
    steps.GetNode().SetActive(true);
    Caption(card, "3 / 5", {160.0f, 198.0f}, {148.0f, 24.0f}, HorizontalAlignment::Right);

    Caption(card, "Boss", {20.0f, 250.0f}, {60.0f, 24.0f}, HorizontalAlignment::Left, Look::Text,
            16.0f);
    RectTransform& health = PlaceTopLeft(card, "Boss Health", {80.0f, 252.0f}, {228.0f, 20.0f});
    health.GetNode().SetActive(false);
    AddImage(health, Look::Well, 10.0f);
    // The window starts with no width and clips its child. The bar changes the window's width,
    // while the fill inside keeps its fixed 224 units and is uncovered rather than stretched, so
    // its rounded left end never distorts.
    RectTransform& window = Place(health.GetNode(), "Window", {0.0f, 0.0f}, {0.0f, 1.0f},
                                  {0.0f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    window.GetNode().AddComponent<Platform::UI::RectMask>();
    AddImage(Place(window.GetNode(), "Fill", {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {2.0f, 0.0f},
                   {224.0f, -4.0f}),
             Look::Health, 8.0f);
    auto& healthBar = health.GetNode().AddComponent<Qor::UI::MaskFillBar>();
    healthBar.target = WeakRef<RectTransform>(window);
    // The upper end equals the track's width of 228. Taken linearly, a value of 0.62 gives a
    // window 141.36 wide, which uncovers the fill from x 2 to there. Resizing the track means
    // changing this range and the fill's width as well.
    healthBar.widthRange = {0.0f, 228.0f};
    // A curve that stays at zero, so the bar goes to its value with no animation time.
    healthBar.durationByDelta = Platform::Animation::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
    healthBar.Model().Set(0.62f);
    health.GetNode().SetActive(true);
}

// --- Palette -------------------------------------------------------------------------------------

void ShadeRow(Node& card, const std::string& name, float y,
              const std::shared_ptr<const Qor::ColorPalettes::ShadedColorConfig>& palette,
              bool labels) {
    // The order must match the ShadeType values, because the loop below casts its index straight
    // to that enum: index 5 is labelled "500" and has to be Shade500.
    static constexpr std::array<const char*, 10> Names = {"50",  "100", "200", "300", "400",
                                                          "500", "600", "700", "800", "900"};
    Caption(card, name, {20.0f, y}, {140.0f, 22.0f}, HorizontalAlignment::Left, Look::Text, 15.0f);
    for (int i = 0; i < 10; ++i) {
        // Each swatch is 25 wide with a gap of 4. The tenth starts at 20 + 9 * 29 = 281 and ends
        // at 306, just inside the 328 wide card.
        const float x = 20.0f + static_cast<float>(i) * 29.0f;
        RectTransform& swatch = PlaceTopLeft(
            card, Platform::Format("{0} {1}", name, Names[static_cast<std::size_t>(i)]),
            {x, y + 24.0f}, {25.0f, 25.0f});
        AddImage(swatch, ShadedColor(palette, static_cast<ShadeType>(i)).Value(), 6.0f);
        if (labels)
            Caption(card, Names[static_cast<std::size_t>(i)], {x - 4.0f, y + 51.0f}, {33.0f, 16.0f},
                    HorizontalAlignment::Center, Look::Muted, 11.0f);
    }
}

void BuildPalette(Node& screen, const Built& built) {
    Node& card = Card(screen, "Palettes", {368.0f, 450.0f}, {328.0f, 300.0f});
    // Both rows share the same columns, so labels on the first serve both. With labels a row is 67
    // high, which puts its end at 117, just above the next row at 122.
    ShadeRow(card, "Green", 50.0f, built.palettes.green, true);
    ShadeRow(card, "Gold", 122.0f, built.palettes.gold, false);
    Caption(card, "Shade offsets", {20.0f, 180.0f}, {200.0f, 22.0f}, HorizontalAlignment::Left,
            Look::Text, 15.0f);
    // Offsets are relative to Shade500, set on the pills below. As the captions show, negative
    // goes lighter and positive darker; counted in steps of the shade list, -2 is 300 and +2 is
    // 700.
    const std::array<std::pair<const char*, int>, 3> offsets = {
        std::pair{"-2", -2}, std::pair{"BASE", 0}, std::pair{"+2", 2}};
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        // Pills sit 98 apart, at x 20, 118 and 216. The captions under them repeat these numbers
        // by hand.
        RectTransform& pill =
            PlaceTopLeft(card, offsets[i].first, {20.0f + static_cast<float>(i) * 98.0f, 208.0f},
                         {90.0f, 40.0f});
        Image& face = AddImage(pill, Color::White, 20.0f);
        AddLabel(Stretch(pill.GetNode(), "Text"), offsets[i].first, 16.0f,
                 HorizontalAlignment::Center, Color::White, FontWeight::Bold);
        auto& apply = pill.GetNode().AddComponent<Qor::ColorPalettes::ApplyShadedColor>();
        apply.SetColor(ShadedColor(built.palettes.blue, ShadeType::Shade500));
        // The list holds a plain pointer to the image. Both are on the same pill node, so they go
        // away together; an image on another node would need its lifetime checked.
        apply.Shades().emplace_back("Base", std::vector<Platform::UI::Graphic*>{&face}, 0, 1.0f);
        // SetColor ran while the list of shades was still empty, so the colour is applied again
        // now that the face is in it. The offset follows, once there is something to shift.
        apply.ApplyColor(apply.Color());
        apply.SetShadeOffset(offsets[i].second);
    }
    Caption(card, "lighter", {20.0f, 254.0f}, {90.0f, 18.0f}, HorizontalAlignment::Center,
            Look::Muted, 12.0f);
    Caption(card, "palette 500", {118.0f, 254.0f}, {90.0f, 18.0f}, HorizontalAlignment::Center,
            Look::Muted, 12.0f);
    Caption(card, "darker", {216.0f, 254.0f}, {90.0f, 18.0f}, HorizontalAlignment::Center,
            Look::Muted, 12.0f);
}

// --- Layout --------------------------------------------------------------------------------------

void BuildLayout(Node& screen) {
    Node& card = Card(screen, "Rewards", {24.0f, 766.0f}, {328.0f, 300.0f});
    // Three columns take 3 * 86 + 2 * 9 = 276 of the 288 width. Seven tiles make three rows, 3 *
    // 52 + 2 * 8 = 172 of the 176 height, with a single tile on the last row. A tenth tile would
    // start a fourth row and overflow the area.
    RectTransform& area = PlaceTopLeft(card, "Grid", {20.0f, 56.0f}, {288.0f, 176.0f});
    auto& grid = area.GetNode().AddComponent<Qor::UI::CenterAlignedGridLayout>();
    grid.SetCellSize({86.0f, 52.0f});
    grid.SetSpacing({9.0f, 8.0f});
    grid.SetConstraint(Platform::UI::GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(3);
    grid.SetChildAlignment(Platform::UI::ChildAlignment::MiddleCenter);
    const std::array<const char*, 7> amounts = {"120", "250", "500", "1k", "2.5k", "5k", "10k"};
    RectTransform* first = nullptr;
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        // The position is left at zero because the grid layout places its children; the size
        // repeats the cell size set above.
        RectTransform& tile =
            Place(area.GetNode(), Platform::Format("Tile {0}", i + 1), {0.0f, 1.0f}, {0.0f, 1.0f},
                  {0.5f, 0.5f}, {0.0f, 0.0f}, {86.0f, 52.0f});
        // Index 6 is the last of the seven amounts and gets its own colour. Changing the list
        // means changing this index.
        AddImage(tile, i == 6 ? Color::FromBytes(86, 66, 140) : Look::Well, 12.0f);
        RectTransform& coin = Place(tile.GetNode(), "Coin", {0.0f, 0.5f}, {0.0f, 0.5f},
                                    {0.0f, 0.5f}, {10.0f, 0.0f}, {22.0f, 22.0f});
        AddImage(coin, Look::CoinEdge, 11.0f);
        AddImage(Stretch(coin.GetNode(), "Face", 2.0f, 3.0f, 2.0f, 1.0f), Look::Coin, 9.0f);
        AddLabel(Stretch(tile.GetNode(), "Amount", 36.0f, 0.0f, 6.0f, 0.0f), amounts[i], 16.0f,
                 HorizontalAlignment::Left, Look::Text, FontWeight::Bold);
        if (i == 0) first = &tile;
    }
    // The badge is a child of the card and not of the grid, which would otherwise lay it out as an
    // eighth cell. It is made after the grid and follows the first tile from outside.
    RectTransform& badge = Place(card, "New Badge", {0.0f, 1.0f}, {0.0f, 1.0f}, {0.5f, 0.5f},
                                 {0.0f, 0.0f}, {44.0f, 20.0f});
    AddImage(badge, Look::Badge, 10.0f);
    AddLabel(Stretch(badge.GetNode(), "Text"), "NEW", 12.0f, HorizontalAlignment::Center,
             Color::White, FontWeight::Bold);
    auto& follow = badge.GetNode().AddComponent<Qor::UI::FollowUiRect>();
    // A plain pointer, set on the first pass of the loop. It is not null as long as the list of
    // amounts has an entry, and the tile belongs to the same card as the badge.
    follow.SetTarget(first);
    follow.SetDirection({1.0f, 1.0f});  // over its top right corner
    Caption(card, "the last row is centred on its own", {20.0f, 250.0f}, {288.0f, 22.0f},
            HorizontalAlignment::Center, Look::Muted, 13.0f);
}

// --- Graphics ------------------------------------------------------------------------------------

void BuildGraphics(Node& screen, const Built& built) {
    Node& card = Card(screen, "Charts & input", {368.0f, 766.0f}, {328.0f, 300.0f});
    RectTransform& chart = PlaceTopLeft(card, "Chart", {20.0f, 52.0f}, {288.0f, 92.0f});
    AddImage(chart, Look::Well, 12.0f);
    // Lines at heights 23, 46 and 69 cut the 92 high chart into quarters. The -20 width delta
    // keeps them 10 short of both sides.
    for (int i = 1; i < 4; ++i)
        AddImage(Place(chart.GetNode(), Platform::Format("Grid {0}", i), {0.0f, 0.0f}, {1.0f, 0.0f},
                       {0.5f, 0.5f}, {0.0f, static_cast<float>(i) * 23.0f}, {-20.0f, 1.0f}),
                 Color::White.WithAlpha(0.08f));
    // A fixed size: the line is centred by half its size delta.
    RectTransform& plot = Place(chart.GetNode(), "Line", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                {0.0f, 0.0f}, {260.0f, 66.0f});
    auto& line = plot.GetNode().AddComponent<Qor::UI::UiLineGraphic>();
    line.SetColor(Look::Title);
    line.SetThickness(4.0f);
    line.SetCenter(true);
    // Points are measured from the plot's lower left corner and span its full 260 by 66, the last
    // one touching the top right corner. Centring shifts the line by half that size, 130 by 33, so
    // a resized plot needs its points rescaled or line and dots drift apart.
    const std::vector<Vector2> points = {{0, 10},   {40, 22},  {80, 18},  {120, 40},
                                         {160, 34}, {200, 52}, {230, 48}, {260, 66}};
    line.SetPoints(points);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Anchored to the plot's lower left corner, so the same points serve as dot positions
        // without conversion.
        RectTransform& dot = Place(plot.GetNode(), Platform::Format("Dot {0}", i), {0.0f, 0.0f},
                                   {0.0f, 0.0f}, {0.5f, 0.5f}, points[i], {10.0f, 10.0f});
        AddImage(dot, i + 1 == points.size() ? Color::White : Look::Title, 5.0f);
    }

    // A pager: the previous and next buttons and the current page between them.
    Node& pages = PlaceTopLeft(card, "Pager", {20.0f, 156.0f}, {288.0f, 64.0f}).GetNode();
    // Both buttons, the page and the swipe callbacks are set up while the pager is inactive.
    pages.SetActive(false);
    const GameButtonParts previous = Button(pages, "Previous", "\xE2\x80\xB9", {0.0f, 10.0f},
                                            {40.0f, 44.0f}, built.palettes.secondary, 34.0f);
    const GameButtonParts next = Button(pages, "Next", "\xE2\x80\xBA", {248.0f, 10.0f},
                                        {40.0f, 44.0f}, built.palettes.secondary, 34.0f);
    RectTransform& page = PlaceTopLeft(pages, "Page", {48.0f, 0.0f}, {192.0f, 64.0f});
    AddImage(page, Look::Well, 14.0f, true);
    AddLabel(PlaceTopLeft(page.GetNode(), "Hero", {0.0f, 6.0f}, {192.0f, 30.0f}), "Knight", 20.0f,
             HorizontalAlignment::Center, Look::Text, FontWeight::Bold);
    // One dot per page. The lit dot is index 1, which must agree with the starting page given to
    // the index below.
    for (int i = 0; i < 3; ++i) {
        RectTransform& dot =
            PlaceTopLeft(page.GetNode(), Platform::Format("Page Dot {0}", i),
                         {80.0f + static_cast<float>(i) * 14.0f, 44.0f}, {8.0f, 8.0f});
        AddImage(dot, i == 1 ? Look::Title : Color::White.WithAlpha(0.3f), 4.0f);
    }
    auto& swipe = page.GetNode().AddComponent<Qor::UI::SwipeableContentView>();
    swipe.previousButton = WeakRef<Platform::UI::Button>(*previous.button);
    swipe.nextButton = WeakRef<Platform::UI::Button>(*next.button);
    // Both callbacks hold a copy of this pointer, so the page index lives on after this function
    // returns, for as long as either callback does. The bounds 0 and 2 are the first and last
    // page, matching the three dots.
    auto index = std::make_shared<Platform::Rx::ReactiveProperty<int>>(1);
    swipe.SetUp([index] { return index->Value(); }, [index](int value) { index->Set(value); }, 0,
                2);
    pages.SetActive(true);

    // Trailing dots and a focused text field with its caret.
    RectTransform& connecting = PlaceTopLeft(card, "Connecting", {20.0f, 236.0f}, {120.0f, 40.0f});
    auto& dotsView = AddTextView(connecting, "", 16.0f, HorizontalAlignment::Left, Look::Muted);
    dotsView.Set(std::string("Saving"));
    auto& dots = connecting.GetNode().AddComponent<Qor::UI::TextTrailingDotsAnimator>();
    dots.textView = WeakRef<Qor::UI::TextView>(dotsView);
    dots.intervalTimeSeconds = 0.13f;  // three dots when the screenshot is taken
    RectTransform& field = PlaceTopLeft(card, "Name Field", {130.0f, 234.0f}, {178.0f, 42.0f});
    AddImage(field, Look::Well, 12.0f, true);
    auto& input = field.GetNode().AddComponent<Platform::UI::TextInput>();
    RectTransform& text = Stretch(field.GetNode(), "Text", 14.0f, 0.0f, 14.0f, 0.0f);
    Label& typed = AddLabel(text, "", 18.0f, HorizontalAlignment::Left, Look::Text);
    // The label is attached before the text is set, so the input already has somewhere to show it.
    input.SetTextLabel(&typed);
    input.SetText("Arin");
    // `input` refers to a component on the same node as the hook, not to a local object, so the
    // captured reference still holds when the hook runs.
    AtStart(field.GetNode(), [&input] { input.Select(); });
}

// --- Account -------------------------------------------------------------------------------------

void BuildAccount(Node& screen, const Built& built) {
    Node& card = Card(screen, "Account", {24.0f, 1082.0f}, {672.0f, 176.0f});
    // The whole card is inactive during the build, not just single widgets, because the wiring
    // crosses nodes: the id text, for example, needs the copy button that is created after its
    // label.
    card.SetActive(false);
    const auto& p = built.palettes;
    // Two rows: the player's id, its copy button, the language and terms buttons on the first;
    // the version and the spotlit support button on the second.
    Caption(card, "Player ID", {20.0f, 50.0f}, {180.0f, 18.0f}, HorizontalAlignment::Left,
            Look::Muted, 13.0f);
    RectTransform& id = PlaceTopLeft(card, "User Id", {20.0f, 68.0f}, {190.0f, 36.0f});
    auto& idView =
        AddTextView(id, "ID: {0}", 20.0f, HorizontalAlignment::Left, Look::Text, FontWeight::Bold);
    const GameButtonParts copy =
        Button(card, "Copy", "COPY", {210.0f, 62.0f}, {96.0f, 48.0f}, p.secondary, 18.0f);
    auto& userIdText = id.GetNode().AddComponent<Qor::UI::UserIdText>();
    userIdText.userIdTextView = WeakRef<Qor::UI::TextView>(idView);
    userIdText.copyButton = WeakRef<Platform::UI::Button>(*copy.button);
    userIdText.clipboard = built.settings->clipboard;
    // The id text and the support mail below are given the same asset, so both work from one user
    // id.
    userIdText.Model().AssignAsset(built.userId);

    RectTransform& version = PlaceTopLeft(card, "Version", {20.0f, 128.0f}, {260.0f, 30.0f});
    auto& versionView =
        AddTextView(version, "Version {0}", 15.0f, HorizontalAlignment::Left, Look::Muted);
    auto& versionText = version.GetNode().AddComponent<Qor::UI::VersionText>();
    versionText.textView = WeakRef<Qor::UI::TextView>(versionView);
    versionText.applicationInfo = built.settings->applicationInfo;

    const GameButtonParts language =
        Button(card, "Language", "", {322.0f, 62.0f}, {158.0f, 48.0f}, p.secondary, 19.0f);
    // The button is built with empty text; the locale name goes to the handler, which shares the
    // label's node with this text view.
    language.label->GetNode().AddComponent<Qor::UI::TextView>();
    auto& locale = language.label->GetNode().AddComponent<Qor::UI::LocaleButtonHandler>();
    locale.SetLocaleName("English");

    const GameButtonParts terms =
        Button(card, "Terms", "TERMS", {496.0f, 62.0f}, {156.0f, 48.0f}, p.secondary, 19.0f);
    auto& link = terms.button->GetNode().AddComponent<Qor::UI::OpenLinkButton>();
    // Called before the fields are filled in, so whatever it resets cannot undo the URL and link
    // opener set below. The support mail component follows the same order.
    link.ResetInEditor();
    link.url = "https://falvenor.example/terms";
    link.linkOpener = built.settings->linkOpener;

    // A gold ring round the support button: it shows through the spotlight's window.
    RectTransform& ring = PlaceTopLeft(card, "Spotlight Ring", {491.0f, 114.0f}, {166.0f, 56.0f});
    AddImage(ring, Look::Title, 16.0f);
    const GameButtonParts support =
        Button(card, "Support", "SUPPORT", {496.0f, 118.0f}, {156.0f, 48.0f}, p.primary, 19.0f);
    auto& mail = support.button->GetNode().AddComponent<Qor::UI::SendSupportMailLinkButton>();
    mail.ResetInEditor();
    mail.mailAdress = "support@falvenor.example";
    // The placeholder in braces is not expanded here; the text is handed over as written, together
    // with the application info.
    mail.subject = "{AppName} support";
    mail.body = "Hello";
    mail.userIdAsset = built.userId;
    mail.linkOpener = built.settings->linkOpener;
    mail.applicationInfo = built.settings->applicationInfo;

    // An onboarding spotlight: the card veiled, but for a rounded window over the support
    // button, with a hint beside it.
    RectTransform& hole = PlaceTopLeft(card, "Spotlight", {491.0f, 114.0f}, {166.0f, 56.0f});
    AddImage(hole, Color::White, 16.0f);
    // The white image only gives the mask its shape; hiding the graphic keeps it from being
    // painted over the button.
    hole.GetNode().AddComponent<Platform::UI::Mask>().SetShowMaskGraphic(false);
    // The veil must be a child of the window to be cut by its mask, yet has to cover the whole
    // card. Its offset of -491 and +114 undoes the window's position, bringing its corner back to
    // the card's, and 672 by 176 is the card's size.
    auto& veil = Place(hole.GetNode(), "Veil", {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f},
                       {-491.0f, 114.0f}, {672.0f, 176.0f})
                     .GetNode()
                     .AddComponent<Qor::UI::InverseMaskableImage>();
    veil.SetColor(Color::FromBytes(4, 6, 14, 118));
    veil.SetCornerRadius(22.0f);
    // The veil lies over the card's buttons, so it must let input through to them.
    veil.SetRaycastTarget(false);
    // Created after the veil, so it stays bright on top of it. It ends at x 472, which leaves 19
    // units before the ring for the pointer.
    RectTransform& hint = PlaceTopLeft(card, "Hint", {292.0f, 124.0f}, {180.0f, 38.0f});
    AddImage(hint, Color::White, 12.0f);
    AddLabel(Stretch(hint.GetNode(), "Text", 8.0f, 0.0f, 8.0f, 0.0f), "Need help? Tap here", 14.0f,
             HorizontalAlignment::Center, Color::FromBytes(30, 36, 56), FontWeight::Bold);
    // A 12 unit square turned by 45 degrees, half hidden against the hint's right edge so that it
    // looks like an arrow. Its centre is at x 476 and half its diagonal is about 8.5, so the tip
    // ends near 484.5, short of the ring at 491.
    RectTransform& pointer = Place(hint.GetNode(), "Pointer", {1.0f, 0.5f}, {1.0f, 0.5f},
                                   {0.5f, 0.5f}, {4.0f, 0.0f}, {12.0f, 12.0f});
    AddImage(pointer, Color::White, 2.0f);
    pointer.GetNode().SetLocalRotation(45.0f);
    card.SetActive(true);
}

void BuildBackground(Node& screen) {
    RectTransform& sky = Stretch(screen, "Background");
    AddImage(sky, Color::White);
    auto& gradient = sky.GetNode().AddComponent<Platform::UI::UIGradient>();
    gradient.SetColor1(Look::SkyTop);
    gradient.SetColor2(Look::SkyBottom);
    // Each entry packs a circle: x and y are its centre, measured from the screen's lower left
    // corner, and z is its diameter. Half of z serves as the corner radius, which turns the square
    // image into a disc.
    const std::array<Platform::Vector3, 4> glows = {
        Platform::Vector3{80.0f, 1180.0f, 260.0f}, Platform::Vector3{660.0f, 980.0f, 320.0f},
        Platform::Vector3{120.0f, 420.0f, 220.0f}, Platform::Vector3{620.0f, 160.0f, 180.0f}};
    for (std::size_t i = 0; i < glows.size(); ++i) {
        RectTransform& glow =
            Place(screen, Platform::Format("Glow {0}", i + 1), {0.0f, 0.0f}, {0.0f, 0.0f},
                  {0.5f, 0.5f}, {glows[i].x, glows[i].y}, {glows[i].z, glows[i].z});
        AddImage(glow, Color::White.WithAlpha(0.035f), glows[i].z * 0.5f);
    }
    AddLabel(PlaceTopLeft(screen, "Title", {24.0f, 26.0f}, {672.0f, 46.0f}), "FALVENOR UI", 36.0f,
             HorizontalAlignment::Left, Look::Title, FontWeight::Bold);
    AddLabel(PlaceTopLeft(screen, "Subtitle", {26.0f, 72.0f}, {672.0f, 26.0f}),
             "The widgets every page and pop-up is made of", 17.0f, HorizontalAlignment::Left,
             Look::Muted);
}

}  // namespace

void WidgetGallery::Build(Platform::Engine::Scene scene, const WidgetGallerySettings& settings) {
    // The services are checked before anything is created, so a missing one throws without leaving
    // a half-built screen in the scene. The user id is not checked.
    if (!settings.applicationInfo) throw Platform::ArgumentNullException("applicationInfo");
    if (!settings.linkOpener) throw Platform::ArgumentNullException("linkOpener");
    if (!settings.clipboard) throw Platform::ArgumentNullException("clipboard");
    if (!settings.timeProvider) throw Platform::ArgumentNullException("timeProvider");
    if (!settings.deviceClock) throw Platform::ArgumentNullException("deviceClock");
    auto built = std::make_shared<Built>();
    built->settings = &settings;
    built->userId = std::make_shared<ReactiveAssets::StringReactiveAsset>("SDKUserId");
    // The reset comes before the set; the other way round it could discard the value just given.
    // The time asset below follows the same order.
    built->userId->ResetValue();
    built->userId->Set(settings.userId);
    built->time = std::make_shared<TimeProviders::TimeProviderReactiveAsset>("TimeProvider");
    built->time->ResetValue();
    built->time->Set(settings.timeProvider);

    Node& screen = scene.CreateRoot("Widget Gallery");
    screen.AddComponent<Platform::UI::Canvas>();
    auto& scaler = screen.AddComponent<Platform::UI::CanvasScaler>();
    scaler.SetScaleMode(Platform::UI::ScaleMode::ScaleWithScreenSize);
    // The fixed positions used by the builders are in units of this reference size, and the scaler
    // maps them to the real screen.
    scaler.SetReferenceResolution({Width, Height});
    FitCanvasToScreen(scaler);

    // The background goes first so that the cards, added later under the same root, are drawn over
    // it.
    BuildBackground(screen);
    BuildButtons(screen, *built);
    BuildTimers(screen, *built);
    BuildProgress(screen);
    BuildPalette(screen, *built);
    BuildLayout(screen);
    BuildGraphics(screen, *built);
    BuildAccount(screen, *built);
}

void WidgetGallery::Register(Platform::Engine::Engine& engine, WidgetGallerySettings settings) {
    // The callback may run long after this function returns, so it shares ownership of the
    // settings. They are const, so every build of the scene sees the same values, and Build can
    // borrow them by reference.
    const auto shared = std::make_shared<const WidgetGallerySettings>(std::move(settings));
    engine.RegisterScene(
        SceneName, [shared](Platform::Engine::Scene scene) { Build(std::move(scene), *shared); });
}

}  // namespace Qor::Falvenor::Presentation
