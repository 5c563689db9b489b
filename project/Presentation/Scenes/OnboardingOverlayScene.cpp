/*
 * Registers and builds the overlay scene that carries the onboarding hints. Register checks the
 * holders and stores the settings with a scene builder; Build then creates one canvas and fills it
 * with three groups: highlights, pointers and dialogue. Each group builder makes its views first,
 * gives them to the group's presenter and connects the presenter to its holder or controller from
 * the settings. The groups share only the canvas and the settings, and the order in which they are
 * built decides which lies on top.
 */
#include "project/Presentation/Scenes/OnboardingOverlayScene.h"

#include <string>
#include <utility>
#include <vector>

#include "common/Animations/ActiveHandler.h"
#include "common/Onboarding/Presentation/ButtonHighlights/OnboardingHighlightUIButtonCollectionPresenter.h"
#include "common/Onboarding/Presentation/ButtonHighlights/OnboardingHighlightUIButtonEntryPresenter.h"
#include "common/Onboarding/Presentation/Dialogue/OnboardingDialoguePresenter.h"
#include "common/Onboarding/Presentation/Pointer/OnboardingPointerPresenter.h"
#include "common/SceneManagement/SceneRoot.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "project/Domain/Constants/SceneIds.h"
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
using UiBuild::Place;
using UiBuild::Stretch;

constexpr Vector2 Reference{540.0f, 960.0f};
constexpr Vector2 PointerSize{256.0f, 64.0f};
// The tip is this square turned by 45 degrees, so its diagonal is about 36.8 units and a corner
// reaches about 18.4 from the centre.
constexpr float ArrowSize = 26.0f;

namespace Palette {
constexpr Color Panel = Color{0.05f, 0.07f, 0.12f, 0.9f};
constexpr Color Edge = Color::FromBytes(255, 206, 64);
constexpr Color Text = Color::FromBytes(240, 242, 248);
constexpr Color Muted = Color::FromBytes(176, 186, 206);
constexpr Color Dark = Color{0.0f, 0.0f, 0.0f, 0.62f};
constexpr Color Dim = Color{0.0f, 0.0f, 0.0f, 0.35f};
constexpr Color Clear = Color{0.0f, 0.0f, 0.0f, 0.0f};
}  // namespace Palette

// A full-screen layer shown and hidden by an active handler.
ActiveAnimations::ActiveHandler& Layer(Node& parent, std::string name, const Color& color,
                                       bool catchesTaps) {
    // The image gives the layer something to draw and to be tapped on. With the Clear colour and
    // catchesTaps set it is invisible yet still stops taps; with catchesTaps off it only tints the
    // screen. The caller gets the handler, which is what presenters switch on and off.
    RectTransform& rect = Stretch(parent, std::move(name));
    AddImage(rect, color, 0.0f, catchesTaps);
    return rect.GetNode().AddComponent<ActiveAnimations::ActiveHandler>();
}

void BuildHighlights(Node& canvas, const OnboardingOverlaySettings& settings) {
    Node& group = Stretch(canvas, "Highlights").GetNode();
    // The two layers come before the frames, so the frames are drawn over the darkened page. They
    // are separate because one only darkens and the other only takes input.
    auto& background = Layer(group, "Dark Background", Palette::Dark, false);
    auto& blocker = Layer(group, "Highlight Input Blocker", Palette::Clear, true);
    std::vector<Qor::Onboarding::Presentation::OnboardingHighlightUIButtonEntryPresenter*> views;
    for (int i = 0; i < OnboardingOverlayScene::HighlightViewCount; ++i) {
        RectTransform& view = Place(group, Platform::Format("Highlight {0}", i), {0.5f, 0.5f},
                                    {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100.0f, 100.0f});
        auto& fade = view.GetNode().AddComponent<Platform::UI::CanvasGroup>();
        // The frames lie above the blocker and the page, and their images must not take taps.
        // Stopping input is left to the blocker layer alone.
        fade.SetBlocksRaycasts(false);
        // Negative insets grow a child beyond its parent: around a 100 x 100 view the outline is
        // 120 x 120 and the fill 108 x 108, so 6 units of outline show on each side. The fill is
        // added second and covers the outline's middle.
        auto& outline = AddImage(Stretch(view.GetNode(), "Outline", -10.0f, -10.0f, -10.0f, -10.0f),
                                 Palette::Edge, 24.0f);
        auto& fill = AddImage(Stretch(view.GetNode(), "Fill", -4.0f, -4.0f, -4.0f, -4.0f),
                              Palette::Edge, 20.0f);
        // The shine spans 10% to 90% of the width, 80 units for a view 100 wide. It is 6 high and
        // starts 2 units above the view's top edge.
        auto& shine = AddImage(Place(view.GetNode(), "Shine", {0.1f, 1.0f}, {0.9f, 1.0f},
                                     {0.5f, 1.0f}, {0.0f, 2.0f}, {0.0f, 6.0f}),
                               Color::White, 3.0f);
        auto& entry =
            view.GetNode()
                .AddComponent<
                    Qor::Onboarding::Presentation::OnboardingHighlightUIButtonEntryPresenter>();
        // The entry gets plain pointers to components on its own node and that node's children, so
        // those children must live as long as the entry does.
        entry.SetCanvasGroup(&fade);
        entry.SetGraphics(&fill, &outline, &shine);
        views.push_back(&entry);
    }
    auto& collection = group.AddComponent<
        Qor::Onboarding::Presentation::OnboardingHighlightUIButtonCollectionPresenter>();
    collection.SetInputBlocker(&blocker);
    collection.SetBackground(&background);
    collection.SetButtonHighlights(views);
    // The holder is assigned after the blocker, background and frames, so whatever the assignment
    // sets off finds them in place. Keep it last when adding setters.
    collection.Model().AssignAsset(settings.highlights);
}

void BuildPointers(Node& canvas, Platform::UI::Canvas& overlay,
                   const OnboardingOverlaySettings& settings) {
    Node& group = Stretch(canvas, "Pointers").GetNode();
    // Unlike the blockers of the other two groups, this one is a bare image without an active
    // handler, because the pointer presenter is given the image itself. It comes before the
    // pointers and so lies beneath them.
    auto& blocker = AddImage(Stretch(group, "Pointer Input Blocker"), Palette::Clear, 0.0f, true);
    std::vector<Qor::Onboarding::OnboardingPointerPresenter::Pointer> views;
    for (int i = 0; i < OnboardingOverlayScene::PointerViewCount; ++i) {
        RectTransform& view = Place(group, Platform::Format("Pointer {0}", i), {0.5f, 0.5f},
                                    {0.5f, 0.5f}, {0.5f, 0.5f}, {}, PointerSize);
        // The arrow first, so that the panel covers its inner half.
        RectTransform& arrow = Place(view.GetNode(), "Arrow", {0.5f, 0.5f}, {0.5f, 0.5f},
                                     {0.5f, 0.5f}, {}, {ArrowSize, ArrowSize});
        RectTransform& tip = Stretch(arrow.GetNode(), "Tip");
        // The turn is on the child, so the arrow node itself stays unrotated and can be moved or
        // turned without allowing for these 45 degrees.
        tip.GetNode().SetLocalRotation(45.0f);
        AddImage(tip, Palette::Edge, 3.0f);
        // The edge reaches 3 units past the panel on each side, 262 x 70 around 256 x 64, and is
        // covered by the panel except for that rim.
        AddImage(Stretch(view.GetNode(), "Edge", -3.0f, -3.0f, -3.0f, -3.0f), Palette::Edge, 16.0f);
        AddImage(Stretch(view.GetNode(), "Panel"), Palette::Panel, 14.0f);
        auto& text = UiBuild::AddTextView(Stretch(view.GetNode(), "Text", 14.0f, 0.0f, 14.0f, 0.0f),
                                          "", 22.0f, HorizontalAlignment::Center, Palette::Text,
                                          FontWeight::Bold);
        // Weak references let the presenter refer to the nodes and the text without keeping them
        // alive. The vector's order is the order in which the pointers were built.
        views.push_back({WeakRef<Node>(view.GetNode()), WeakRef<Node>(arrow.GetNode()),
                         WeakRef<Qor::UI::TextView>(text)});
    }
    auto& presenter = group.AddComponent<Qor::Onboarding::OnboardingPointerPresenter>();
    presenter.SetCanvas(&overlay);
    // The camera may be null here: Register demands the other three holders but not this one.
    presenter.SetActiveCamera(settings.uiCamera);
    presenter.SetController(settings.pointers);
    presenter.SetPointers(views);
    presenter.SetInputBlocker(&blocker);
}

void BuildDialogue(Node& canvas, const OnboardingOverlaySettings& settings) {
    Node& group = Stretch(canvas, "Dialogue").GetNode();
    auto& background = Layer(group, "Dialogue Background", Palette::Dim, false);
    auto& blocker = Layer(group, "Dialogue Input Blocker", Palette::Clear, true);
    RectTransform& content = Stretch(group, "Dialogue Content");
    // The content has a handler of its own, so the panel and the tap area below appear and vanish
    // together, apart from the background and the blocker.
    auto& shown = content.GetNode().AddComponent<ActiveAnimations::ActiveHandler>();
    // The panel hangs below the top bar and grows downwards with its text, clear of the page's
    // navigation at the bottom.
    RectTransform& panel = Place(content.GetNode(), "Panel", {0.5f, 1.0f}, {0.5f, 1.0f},
                                 {0.5f, 1.0f}, {0.0f, -112.0f}, {500.0f, 187.5f});
    AddImage(Stretch(panel.GetNode(), "Edge", -3.0f, -3.0f, -3.0f, -3.0f), Palette::Edge, 22.0f);
    AddImage(Stretch(panel.GetNode(), "Back"), Palette::Panel, 20.0f);
    // The insets leave a text area of 448 x 117.5 in the 500 x 187.5 panel. The larger inset of 44
    // keeps the text clear of the hint line, which takes the strip from 10 to 36 units above the
    // bottom edge.
    RectTransform& textArea = Stretch(panel.GetNode(), "Text Area", 26.0f, 44.0f, 26.0f, 26.0f);
    // 28 units hold about 26 characters a line: two lines for each 52 the panel grows by.
    auto& text =
        UiBuild::AddTextView(textArea, "", 28.0f, HorizontalAlignment::Left, Palette::Text);
    // Wrapping and top alignment are set on the label beneath the text view. The lookup can give
    // null, in which case the text keeps its default layout.
    if (auto* label = textArea.GetNode().GetComponent<Platform::UI::Label>()) {
        label->SetWrap(true);
        label->SetAlignment(HorizontalAlignment::Left, Platform::Render::VerticalAlignment::Top);
    }
    // The anchors span the panel's width, so the negative width is a margin: 500 - 48 = 452 units,
    // centred.
    RectTransform& hint = Place(panel.GetNode(), "Continue", {0.0f, 0.0f}, {1.0f, 0.0f},
                                {0.5f, 0.0f}, {0.0f, 10.0f}, {-48.0f, 26.0f});
    UiBuild::AddLabel(hint, "Tap to continue", 17.0f, HorizontalAlignment::Right, Palette::Muted);
    // Added after the panel, so it lies over it and a tap on the text counts as a tap to continue.
    // The clear image gives the button an area to be hit, and being inside the content it is gone
    // whenever the dialogue is hidden.
    RectTransform& skipArea = Stretch(content.GetNode(), "Skip");
    AddImage(skipArea, Palette::Clear, 0.0f, true);
    auto& skip = skipArea.GetNode().AddComponent<Platform::UI::Button>();

    auto& presenter =
        group.AddComponent<Qor::Onboarding::Presentation::OnboardingDialoguePresenter>();
    presenter.SetDialogueText(&text);
    presenter.SetSkipButton(&skip);
    presenter.SetInputBlocker(&blocker);
    presenter.SetContent(&shown);
    presenter.SetBackground(&background);
    // The presenter gets the panel itself, not the text area, as the container: the edge, back,
    // text area and hint are all anchored to it and follow its size.
    presenter.SetTextContainer(&panel);
    presenter.Model().AssignAsset(settings.dialogue);
}

}  // namespace

void OnboardingOverlayScene::Register(Platform::Engine::Engine& engine,
                                      OnboardingOverlaySettings settings) {
    // The holders are checked before the registration test, so a missing one throws even when the
    // scene is already registered.
    Platform::NotNull(settings.pointers, "pointers");
    Platform::NotNull(settings.highlights, "highlights");
    Platform::NotNull(settings.dialogue, "dialogue");
    if (engine.IsSceneRegistered(SceneIds::OnboardingOverlay)) return;
    // The settings move into one shared constant object that the lambda holds, so they live as
    // long as the registered builder and each build of the scene reads the same ones.
    auto shared = std::make_shared<const OnboardingOverlaySettings>(std::move(settings));
    engine.RegisterScene(
        std::string(SceneIds::OnboardingOverlay),
        [shared](Platform::Engine::Scene scene) { Build(std::move(scene), *shared); });
}

void OnboardingOverlayScene::Build(Platform::Engine::Scene scene,
                                   const OnboardingOverlaySettings& settings) {
    Node& canvas = scene.CreateRoot("Onboarding");
    canvas.AddComponent<SceneManagement::SceneRoot>();
    auto& overlay = canvas.AddComponent<Platform::UI::Canvas>();
    overlay.SetSortingOrder(CanvasOrder);
    auto& scaler = canvas.AddComponent<Platform::UI::CanvasScaler>();
    scaler.SetScaleMode(Platform::UI::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(Reference);
    FitCanvasToScreen(scaler);
    // Each group has a full-screen blocker, so this order also decides which group's blocker meets
    // a tap first when several are shown.
    BuildHighlights(canvas, settings);
    BuildPointers(canvas, overlay, settings);
    BuildDialogue(canvas, settings);
}

}  // namespace Qor::Falvenor::Presentation
