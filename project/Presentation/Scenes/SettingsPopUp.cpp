/*
 * Builds the settings pop-up's node tree in code, and the page button that opens it.
 * BuildSettingsPopUp asks the consent kit once whether a privacy button is required, sizes the
 * frame by the answer and fills it from top to bottom. SettingRow returns the toggle that Switch
 * makes, and the caller adds the audio or haptics presenter to that toggle's node and gives it its
 * asset. The opening button and both closing buttons are given the same settingsPopUp holder, so
 * what one loads the others unload.
 */
#include "project/Presentation/Scenes/SettingsPopUp.h"

#include <memory>
#include <string>

#include "common/AcceptTermsOfService/Presentation/AcceptTermsOfServiceUI.h"
#include "common/Audio/Presentation/AudioToggles.h"
#include "common/ColorPalettes/ApplyShadedColor.h"
#include "common/Haptics/Presentation/HapticsToggle.h"
#include "common/SceneManagement/SceneButtons.h"
#include "common/SceneManagement/SceneRoot.h"
#include "common/Selectables/AnchorSelectableAnimation.h"
#include "common/Selectables/ColorSelectableAnimation.h"
#include "common/Selectables/CompositeSelectableAnimation.h"
#include "common/Selectables/CustomToggle.h"
#include "platform/core/Color.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "project/Presentation/ColorPalettes/GameColorPalettes.h"
#include "project/Presentation/Scenes/GameScenes.h"
#include "project/Presentation/Scenes/PageNavigation.h"
#include "project/Presentation/UI/GameButton.h"
#include "project/Presentation/UI/UiBuild.h"

namespace Qor::Falvenor::Presentation {

namespace {

using ColorPalettes::GameColorPalettes;
using Platform::Color;
using Platform::Vector2;
using Platform::Engine::Node;
using Platform::Engine::WeakRef;
using Platform::Render::FontWeight;
using Platform::Render::HorizontalAlignment;
using Platform::UI::RectTransform;
using Qor::ColorPalettes::ShadedColor;
using Qor::ColorPalettes::ShadeType;
using UiBuild::AddImage;
using UiBuild::AddLabel;
using UiBuild::PlaceTopLeft;
using UiBuild::Stretch;

// The full height, with room for the privacy button; without it the panel is 452 - 74 = 378 high.
constexpr Vector2 PanelSize{460.0f, 452.0f};
// The height the privacy button takes; a kit that asks for none when the pop-up opens leaves it
// out of the layout.
constexpr float PrivacyHeight = 74.0f;
// Positions inside the pop-up are worked out from this width, 460 - 6 = 454, and not from the
// panel's.
constexpr float FaceWidth = PanelSize.x - 6.0f;
// Rows of 56 repeat every 68, which leaves 12 between them. The third ends at 88 + 2 * 68 + 56 =
// 280, and the next button starts at the fixed top 296, so a fourth row means moving the buttons
// below and making the panel taller.
constexpr float RowTop = 88.0f;
constexpr float RowStep = 68.0f;
constexpr Vector2 RowSize{FaceWidth - 48.0f, 56.0f};
constexpr Vector2 ToggleSize{76.0f, 38.0f};
// The settings button: right of the level banner, above the special offers' bubbles.
constexpr float ButtonSide = 14.0f;
constexpr float ButtonTop = 84.0f + 14.0f;
constexpr Vector2 ButtonSize{56.0f, 56.0f};

namespace Look {
constexpr Color Title = Color::FromBytes(255, 211, 106);
constexpr Color Text = Color::FromBytes(236, 240, 250);
constexpr Color Row = Color::FromBytes(28, 38, 68);
constexpr Color Knob = Color::FromBytes(250, 250, 252);
}  // namespace Look

// An on/off switch: a rounded track, green while on, with a knob that slides to the side it is
// on (the toggle's selected look is on, its normal look off).
Selectables::Presentation::CustomToggle& Switch(Node& row, const GameColorPalettes& palettes) {
    RectTransform& track = UiBuild::Place(row, "Switch", {1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f},
                                          {-12.0f, 0.0f}, ToggleSize);
    // The node stays inactive until the toggle has its animation and duration, so that nothing on
    // it starts half set up. Keep new setup before the SetActive(true) at the end.
    track.GetNode().SetActive(false);
    Platform::UI::Image& trackImage = AddImage(track, Color::Gray, ToggleSize.y / 2.0f, true);
    // The knob takes its size from anchors over half the track: 38 by 38, less 4 on each side,
    // gives 30 by 30. Its corner radius of 19 - 4 = 15 makes that a circle.
    RectTransform& knob = UiBuild::Place(track.GetNode(), "Knob", {0.0f, 0.0f}, {0.5f, 1.0f},
                                         {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    knob.SetOffsetMin({4.0f, 4.0f});
    knob.SetOffsetMax({-4.0f, -4.0f});
    AddImage(knob, Look::Knob, ToggleSize.y / 2.0f - 4.0f);
    auto& toggle = track.GetNode().AddComponent<Selectables::Presentation::CustomToggle>();
    auto slide = std::make_shared<Selectables::Presentation::AnchorSelectableAnimation>();
    slide->target = WeakRef<RectTransform>(knob);
    // The normal anchors repeat the ones the knob was placed with, so it starts on the off side;
    // change both together. The offsets are not animated, so the gap of 4 holds on either side.
    slide->normal.AnchorMin = {0.0f, 0.0f};
    slide->normal.AnchorMax = {0.5f, 1.0f};
    slide->selected.AnchorMin = {0.5f, 0.0f};
    slide->selected.AnchorMax = {1.0f, 1.0f};
    auto tint = std::make_shared<Selectables::Presentation::ColorSelectableAnimation>();
    tint->graphics.emplace_back(trackImage);
    tint->normal.Color = ShadedColor(palettes.slate, ShadeType::Shade500);
    tint->selected.Color = ShadedColor(palettes.green, ShadeType::Shade500);
    // The toggle has one animation slot, so the slide and the tint are joined to run from the same
    // state change.
    auto both = std::make_shared<Selectables::Presentation::CompositeSelectableAnimation>();
    both->animations = {slide, tint};
    toggle.animation = both;
    toggle.transitionDuration.SetDefaultValue(0.12f);
    track.GetNode().SetActive(true);
    return toggle;
}

// One setting's row: a dark strip with the setting's glyph and name on the left and its switch
// on the right.
Selectables::Presentation::CustomToggle& SettingRow(Node& face, const std::string& name,
                                                    const std::string& glyph,
                                                    const std::string& text, int index,
                                                    const GameColorPalettes& palettes) {
    // Index 0, 1 and 2 give the tops 88, 156 and 224. The width of 406 leaves the same 24 on the
    // right as on the left.
    RectTransform& row =
        PlaceTopLeft(face, name, {24.0f, RowTop + RowStep * static_cast<float>(index)}, RowSize);
    AddImage(row, Look::Row, 14.0f);
    AddLabel(PlaceTopLeft(row.GetNode(), "Glyph", {10.0f, 8.0f}, {40.0f, 40.0f}), glyph, 26.0f,
             HorizontalAlignment::Center, Look::Title);
    AddLabel(PlaceTopLeft(row.GetNode(), "Name", {60.0f, 8.0f}, {220.0f, 40.0f}), text, 22.0f,
             HorizontalAlignment::Left, Look::Text, FontWeight::Bold);
    return Switch(row.GetNode(), palettes);
}

}  // namespace

void GameScenes::BuildSettingsPopUp(Platform::Engine::Scene scene,
                                    const GameSceneSettings& settings) {
    if (!settings.assets) throw Platform::ArgumentNullException("assets");
    const GamePresentationAssets& assets = *settings.assets;
    const auto palettes = GameColorPalettes::Create();
    // A null holder and a holder without a value end the same way: no kit, no room for the privacy
    // button and the short panel.
    const auto kit =
        assets.consent && assets.consent->HasValue() ? assets.consent->Value() : nullptr;
    // Read once, since the panel's height and the top of Done both depend on it and must agree. A
    // status that changes while the pop-up is open does not move either of them.
    const bool privacyShown =
        kit && kit->GetPrivacyOptionsRequirementStatus() ==
                   Platform::Kits::Consent::PrivacyOptionsRequirementStatus::Required;

    const PopUpFrame frame =
        BuildPopUpFrame(scene, "Settings Pop-Up",
                        {PanelSize.x, PanelSize.y - (privacyShown ? 0.0f : PrivacyHeight)});
    Node& face = frame.face;
    AddLabel(PlaceTopLeft(face, "Title", {0.0f, 22.0f}, {FaceWidth, 44.0f}), "Settings", 32.0f,
             HorizontalAlignment::Center, Look::Title, FontWeight::Bold);

    auto& sounds = SettingRow(face, "Sound Effects", "\xe2\x99\xaa", "Sound effects", 0, palettes);
    // The returned toggle sits on the track's node, so the presenter lands beside it and not on
    // the row. Sound effects and music share one audio asset and differ in the presenter's type.
    auto& soundsToggle = sounds.GetNode().AddComponent<Audio::Presentation::AudioSFXToggle>();
    soundsToggle.SetToggle(&sounds);
    soundsToggle.Model().AssignAsset(assets.audio);
    auto& music = SettingRow(face, "Music", "\xe2\x99\xab", "Music", 1, palettes);
    auto& musicToggle = music.GetNode().AddComponent<Audio::Presentation::AudioMusicToggle>();
    musicToggle.SetToggle(&music);
    musicToggle.Model().AssignAsset(assets.audio);
    auto& vibration = SettingRow(face, "Vibration", "\xe2\x89\x8b", "Vibration", 2, palettes);
    auto& hapticsToggle = vibration.GetNode().AddComponent<Haptics::Presentation::HapticsToggle>();
    hapticsToggle.SetToggle(&vibration);
    hapticsToggle.Model().AssignAsset(assets.haptics);

    // The consent kit's privacy options, where the kit asks for a way to change the answer.
    Node& privacy = PlaceTopLeft(face, "Privacy Settings", {(FaceWidth - 240.0f) / 2.0f, 296.0f},
                                 {240.0f, 50.0f})
                        .GetNode();
    GameButtonParts privacyButton =
        BuildGameButton(privacy, "Privacy settings", palettes.secondary, 20.0f);
    // The button is built in both cases, but has room of its own only when it is required.
    // Otherwise Done takes the same top of 296, so this button must not be visible then.
    auto& privacyPresenter =
        privacy.AddComponent<AcceptTermsOfService::Presentation::PrivacySettingsButtonPresenter>();
    privacyPresenter.button = WeakRef<Platform::UI::Button>(*privacyButton.button);
    privacyPresenter.consent = assets.consent;

    // Done's top is 370 below the privacy button, or 370 - 74 = 296 in its place. Either way 26
    // stay free between its lower edge and the panel's height.
    Node& done =
        PlaceTopLeft(face, "Done",
                     {(FaceWidth - 180.0f) / 2.0f, 370.0f - (privacyShown ? 0.0f : PrivacyHeight)},
                     {180.0f, 56.0f})
            .GetNode();
    GameButtonParts doneButton = BuildGameButton(done, "Done", palettes.primary, 24.0f);
    auto& closeDone = done.AddComponent<SceneManagement::UnloadSceneButton>();
    closeDone.SetButton(*doneButton.button);
    closeDone.Model().AssignAsset(assets.settingsPopUp);
    // The cross starts at 454 - 58 = 396 and is 44 wide, which leaves 14 to the right edge, the
    // same as above it.
    Node& close = PlaceTopLeft(face, "Close", {FaceWidth - 58.0f, 14.0f}, {44.0f, 44.0f}).GetNode();
    GameButtonParts closeButton = BuildGameButton(close, "\xc3\x97", palettes.danger, 28.0f);
    auto& closeCross = close.AddComponent<SceneManagement::UnloadSceneButton>();
    closeCross.SetButton(*closeButton.button);
    closeCross.Model().AssignAsset(assets.settingsPopUp);
}

void BuildSettingsButton(Node& column, const GamePresentationAssets& assets) {
    const auto palettes = GameColorPalettes::Create();
    // Anchors and pivot are all the top right corner, so the negative offsets move the button left
    // and down from it. The bevel is added to the height to keep the button's face at 56 by 56.
    Node& node =
        UiBuild::Place(column, "Settings", {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f},
                       {-ButtonSide, -ButtonTop}, {ButtonSize.x, ButtonSize.y + GameButtonBevel})
            .GetNode();
    GameButtonParts button = BuildGameButton(node, "\xe2\x9a\x99", palettes.secondary, 34.0f);
    auto& opener = node.AddComponent<SceneManagement::LoadSceneButton>();
    opener.SetButton(*button.button);
    opener.Model().AssignAsset(assets.settingsPopUp);
}

}  // namespace Qor::Falvenor::Presentation
