/*
 * Builds two kinds of screen in code: the terms scene, made whenever the engine runs the
 * registered builder, and consent pop-ups, made at once by each request for a form. Both follow
 * the same path: AddCanvas prepares the root, Panel lays the backdrop and the framed box, and
 * Paragraph and Button fill the box by distances from its top left corner. The terms screen holds
 * no logic of its own and only hands its buttons and settings to presenter components. A consent
 * pop-up carries a ConsentPopUp component that removes the whole pop-up and then passes on the
 * choice.
 */
#include "project/Presentation/Terms/TermsScenes.h"

#include <utility>

#include "common/AcceptTermsOfService/Presentation/AcceptTermsOfServiceUI.h"
#include "common/SceneManagement/SceneRoot.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "project/Domain/Constants/SceneIds.h"
#include "project/Presentation/ColorPalettes/GameColorPalettes.h"
#include "project/Presentation/UI/GameButton.h"
#include "project/Presentation/UI/ScreenFitCanvasScaling.h"
#include "project/Presentation/UI/UiBuild.h"

namespace Qor::Falvenor::Presentation {

namespace {

using Platform::Color;
using Platform::Vector2;
using Platform::Engine::Node;
using Platform::Kits::Consent::ConsentChoice;
using Platform::Render::FontWeight;
using Platform::Render::HorizontalAlignment;
using Platform::UI::RectTransform;
using namespace UiBuild;

// Positions and sizes in this code are in these canvas units, not pixels: a panel 468 wide leaves
// (540 - 468) / 2 = 36 on each side at the reference width.
constexpr Vector2 Reference{540.0f, 960.0f};
constexpr const char* AcceptTermsSceneName = "s_AcceptTerms";

namespace Palette {
constexpr Color Dim = Color{0.02f, 0.03f, 0.07f, 0.82f};
constexpr Color Panel = Color::FromBytes(24, 32, 52);
// The title's colour at 170 of 255 opacity, so the frame looks softer than the text.
constexpr Color PanelEdge = Color::FromBytes(255, 206, 64, 170);
constexpr Color Title = Color::FromBytes(255, 206, 64);
constexpr Color Text = Color::FromBytes(232, 236, 246);
constexpr Color Muted = Color::FromBytes(170, 180, 204);
}  // namespace Palette

// Returns the same node it was given, so that callers can create the root and prepare it in one
// expression.
Node& AddCanvas(Node& root, int sortingOrder) {
    root.AddComponent<Platform::UI::Canvas>().SetSortingOrder(sortingOrder);
    auto& scaler = root.AddComponent<Platform::UI::CanvasScaler>();
    scaler.SetScaleMode(Platform::UI::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(Reference);
    // Needs the scaler already on its node, because the component that follows the window's size
    // is added beside it.
    FitCanvasToScreen(scaler);
    return root;
}

// A centred panel `size` large on a backdrop that takes every tap (nothing under it reacts).
RectTransform& Panel(Node& canvas, const std::string& name, Vector2 size) {
    // Added before the panel so that it lies beneath it; the final true makes the image take taps.
    AddImage(Stretch(canvas, "Backdrop"), Palette::Dim, 0.0f, true);
    // The frame is the edge image showing around a face inset by 3 on every side; the face's
    // radius, 22 - 3 = 19, keeps the corners parallel. The edge is what is returned, so children
    // are measured from the outer corner, and being added after the face they lie over it.
    RectTransform& edge =
        Place(canvas, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    AddImage(edge, Palette::PanelEdge, 22.0f);
    AddImage(Stretch(edge.GetNode(), "Face", 3.0f, 3.0f, 3.0f, 3.0f), Palette::Panel, 19.0f);
    return edge;
}

Platform::UI::Label& Paragraph(Node& panel, const std::string& name, const std::string& text,
                               Vector2 topLeft, Vector2 size, float fontSize,
                               const Color& color = Palette::Text) {
    auto& label = AddLabel(PlaceTopLeft(panel, name, topLeft, size), text, fontSize,
                           HorizontalAlignment::Center, color);
    // The texts are longer than one line, so the box's width decides where they break.
    label.SetWrap(true);
    return label;
}

Platform::UI::Button& Button(Node& panel, const std::string& name, const std::string& text,
                             Vector2 topLeft, Vector2 size,
                             std::shared_ptr<ColorPalettes::ButtonColorPalette> palette,
                             float fontSize) {
    Node& node = PlaceTopLeft(panel, name, topLeft, size).GetNode();
    return *BuildGameButton(node, text, std::move(palette), fontSize).button;
}

// Closes its pop-up at the first press of either button and passes the answer on.
class ConsentPopUp final : public Platform::Engine::Component {
public:
    // Call it once for each pop-up: there is one slot for the answer, and both buttons share it.
    // The answer is stored before subscribing so that a press finds it in place.
    void Watch(Platform::UI::Button& allow, Platform::UI::Button& refuse,
               std::function<void(ConsentChoice)> answer) {
        chosen = std::move(answer);
        subscriptions.Add(allow.OnClick().Subscribe(
            [this](const Platform::Rx::Unit&) { Answer(ConsentChoice::Granted); }));
        subscriptions.Add(refuse.OnClick().Subscribe(
            [this](const Platform::Rx::Unit&) { Answer(ConsentChoice::Denied); }));
    }

protected:
    // The click handlers hold a bare pointer to this component, so they must not outlive it.
    void OnDestroy() override { subscriptions.Clear(); }

private:
    void Answer(ConsentChoice choice) {
        // The slot is emptied by the first press, so a second press, or one on the other button,
        // does nothing and the choice is given once.
        if (!chosen) return;
        // Moved to a local because destroying the node takes this component and its members with
        // it. The explicit null is needed since a moved-from std::function is not guaranteed to be
        // empty.
        auto answer = std::move(chosen);
        chosen = nullptr;
        GetNode().Destroy();
        // Runs last and touches no member, so it works whether the node goes at once or later, and
        // the callback may open another pop-up.
        answer(choice);
    }

    std::function<void(ConsentChoice)> chosen;
    Platform::Rx::CompositeDisposable subscriptions;
};

}  // namespace

// The rows inside the 540 high panel are placed by hand: title 28 to 72, text 86 to 214, links 232
// to 288 and 302 to 358, note 370 to 398, accept 410 to 478. Changing one height means moving the
// rows below it.
void TermsScenes::BuildAcceptTerms(Platform::Engine::Scene scene,
                                   const TermsSceneSettings& settings) {
    Node& canvas = AddCanvas(scene.CreateRoot("Accept Terms"), CanvasOrder);
    canvas.AddComponent<SceneManagement::SceneRoot>();
    const auto palettes = ColorPalettes::GameColorPalettes::Create();

    RectTransform& panelRect = Panel(canvas, "Terms Panel", {468.0f, 540.0f});
    Node& panel = panelRect.GetNode();
    // Over the backdrop, so it keeps its colour.
    AddLabel(Place(canvas, "Game Title", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -96.0f},
                   {480.0f, 60.0f}),
             "FALVENOR", 46.0f, HorizontalAlignment::Center, Palette::Title, FontWeight::Bold);

    AddLabel(PlaceTopLeft(panel, "Title", {24.0f, 28.0f}, {420.0f, 44.0f}), "Before you play",
             30.0f, HorizontalAlignment::Center, Palette::Title, FontWeight::Bold);
    Paragraph(panel, "Text",
              "Welcome, hero! To start your adventure, please read and accept our Terms of "
              "Service and Privacy Policy. They say how the game works and how we look after "
              "your data.",
              {36.0f, 86.0f}, {396.0f, 128.0f}, 18.0f);
    auto& terms = Button(panel, "Terms Of Service", "Terms of Service", {54.0f, 232.0f},
                         {360.0f, 56.0f}, palettes.secondary, 20.0f);
    auto& privacy = Button(panel, "Privacy Policy", "Privacy Policy", {54.0f, 302.0f},
                           {360.0f, 56.0f}, palettes.secondary, 20.0f);
    Paragraph(panel, "Note", "By tapping Accept you agree to both.", {36.0f, 370.0f},
              {396.0f, 28.0f}, 15.0f, Palette::Muted);
    auto& accept = Button(panel, "Accept", "Accept and play", {54.0f, 410.0f}, {360.0f, 68.0f},
                          palettes.primary, 26.0f);
    // A child of the canvas, not of the panel, and tied to the bottom edge. At the reference
    // height its top is at 84 + 44 = 128 and the panel's bottom at 480 - 270 = 210, so the two
    // stay apart.
    RectTransform& settingsRect = Place(canvas, "Privacy Settings", {0.5f, 0.0f}, {0.5f, 0.0f},
                                        {0.5f, 0.0f}, {0.0f, 84.0f}, {220.0f, 44.0f});
    auto& privacySettings =
        *BuildGameButton(settingsRect.GetNode(), "Privacy settings", palettes.inactive, 16.0f)
             .button;
    auto& settingsPresenter =
        settingsRect.GetNode()
            .AddComponent<AcceptTermsOfService::Presentation::PrivacySettingsButtonPresenter>();
    settingsPresenter.button = Platform::Engine::WeakRef<Platform::UI::Button>(privacySettings);
    settingsPresenter.consent = settings.consent;

    // Nothing here subscribes to the three buttons: this component receives them, with the
    // controller, link opener and addresses, and they are weak references because the nodes own
    // the buttons.
    auto& ui = panel.AddComponent<AcceptTermsOfService::Presentation::AcceptTermsOfServiceUI>();
    ui.controller = settings.controller;
    ui.linkOpener = settings.linkOpener;
    ui.termsOfServiceURL = settings.termsOfServiceURL;
    ui.privacyPolicyURL = settings.privacyPolicyURL;
    ui.termsOfServiceButton = Platform::Engine::WeakRef<Platform::UI::Button>(terms);
    ui.privacyPolicyButton = Platform::Engine::WeakRef<Platform::UI::Button>(privacy);
    ui.acceptButton = Platform::Engine::WeakRef<Platform::UI::Button>(accept);
}

// The first registration wins: a later call returns early and its settings are dropped.
void TermsScenes::Register(Platform::Engine::Engine& engine, TermsSceneSettings settings) {
    if (engine.IsSceneRegistered(AcceptTermsSceneName)) return;
    // Shared by the builder and its copies, so the settings live as long as the engine keeps the
    // builder, and each load of the scene reads the same ones.
    const auto shared = std::make_shared<const TermsSceneSettings>(std::move(settings));
    engine.RegisterScene(AcceptTermsSceneName, [shared](Platform::Engine::Scene scene) {
        BuildAcceptTerms(std::move(scene), *shared);
    });
}

// The engine is kept as a plain pointer and must outlive this object.
ConsentPopUps::ConsentPopUps(Platform::Engine::Engine& engine) : engine(&engine) {}

// The failure callback is left unnamed and is not called: the form ends only in a choice.
void ConsentPopUps::ShowConsentForm(
    std::function<void(ConsentChoice)> chosen,
    std::function<void(const Platform::Kits::Consent::ConsentError&)>) {
    Show("Your privacy",
         "Can we use data about how you play to improve the game and keep it free? You can "
         "change this at any time in the privacy settings.",
         std::move(chosen));
}

// The current choice changes only the wording; both buttons are offered either way. Granted reads
// "Data about how you play is used to improve the game.", and any other value reads "not used."
void ConsentPopUps::ShowPrivacyOptionsForm(
    ConsentChoice current, std::function<void(ConsentChoice)> chosen,
    std::function<void(const Platform::Kits::Consent::ConsentError&)>) {
    Show("Privacy options",
         std::string("Data about how you play is ") +
             (current == ConsentChoice::Granted ? "used to improve the game." : "not used.") +
             " Would you like to allow it?",
         std::move(chosen));
}

void ConsentPopUps::Show(const std::string& title, const std::string& text,
                         std::function<void(ConsentChoice)> chosen) {
    // The order here is this class's own 210, above the terms screen's 200, and the persistent
    // scene keeps the pop-up open when the scene beneath it changes.
    Node& canvas = AddCanvas(engine->PersistentScene().CreateRoot("Consent Pop-Up"), CanvasOrder);
    const auto palettes = ColorPalettes::GameColorPalettes::Create();
    Node& panel = Panel(canvas, "Consent Panel", {420.0f, 330.0f}).GetNode();
    AddLabel(PlaceTopLeft(panel, "Title", {20.0f, 24.0f}, {380.0f, 40.0f}), title, 26.0f,
             HorizontalAlignment::Center, Palette::Title, FontWeight::Bold);
    Paragraph(panel, "Text", text, {30.0f, 76.0f}, {360.0f, 120.0f}, 17.0f);
    // The two buttons fill the panel's width: 30 + 170 + 20 + 170 + 30 = 420.
    auto& allow =
        Button(panel, "Allow", "Allow", {30.0f, 220.0f}, {170.0f, 60.0f}, palettes.primary, 22.0f);
    auto& refuse = Button(panel, "Don't Allow", "Don't allow", {220.0f, 220.0f}, {170.0f, 60.0f},
                          palettes.secondary, 20.0f);
    // Placed on the canvas root, not on the panel, because the component destroys its own node and
    // the backdrop has to go with it.
    canvas.AddComponent<ConsentPopUp>().Watch(allow, refuse, std::move(chosen));
}

}  // namespace Qor::Falvenor::Presentation
