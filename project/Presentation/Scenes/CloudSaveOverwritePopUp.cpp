/*
 * Builds the pop-up that tells the player a cloud save has replaced the local one, and formats the
 * play time it can show. BuildCloudSaveOverwritePopUp takes a panel from BuildPopUpFrame, fills
 * its face from top to bottom and puts the closing component on the frame's root. That component
 * listens to the OK button while it is enabled and asks the engine to unload the scene by its id.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "common/SceneManagement/SceneRoot.h"
#include "platform/core/Color.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/tasks/Forget.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "project/Domain/Constants/SceneIds.h"
#include "project/Presentation/ColorPalettes/GameColorPalettes.h"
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
using UiBuild::PlaceTopLeft;
using UiBuild::Stretch;

constexpr Vector2 PanelSize{460.0f, 400.0f};
// The usable width inside the panel, 460 - 6 = 454. Centred children derive their left edge from
// it, such as the OK button at (454 - 200) / 2 = 127.
constexpr float FaceWidth = PanelSize.x - 6.0f;

namespace Look {
constexpr Color Title = Color::FromBytes(255, 211, 106);
constexpr Color Text = Color::FromBytes(236, 240, 250);
constexpr Color Muted = Color::FromBytes(164, 176, 204);
constexpr Color Well = Color::FromBytes(16, 22, 40);
constexpr Color Sky = Color::FromBytes(72, 200, 255);
}  // namespace Look

// Closes the pop-up: the scene is loaded on its own (not through a scene loader) after the game
// restarted on the restored copy, so the OK button unloads the scene itself.
class CloseCloudSaveOverwritePopUp final : public Platform::Engine::Component {
public:
    // Weak, so it doesn't keep the button alive; when it is empty, OnEnable returns without
    // subscribing.
    Platform::Engine::WeakRef<Platform::UI::Button> button;

protected:
    void OnEnable() override {
        auto* ok = button.Get();
        if (ok == nullptr) return;
        // The handler captures a weak reference instead of this, so a click that arrives after the
        // component is gone finds null and does nothing.
        const Platform::Engine::WeakRef<CloseCloudSaveOverwritePopUp> self(*this);
        subscription =
            SceneManagement::SceneManagementExtensions::SubscribeWhereSceneIsInteractable<
                Platform::Rx::Unit>(ok->OnClick(), *this, [self](const Platform::Rx::Unit&) {
                if (auto* live = self.Get())
                    Platform::Tasks::Forget(live->GetEngine().Unload(
                        std::string(SceneIds::PopUps::CloudSaveOverwritePopUp)));
            });
    }
    // Pairs with OnEnable, which subscribes anew each time; without the disposal, a component
    // enabled twice would handle one click twice.
    void OnDisable() override { subscription.Dispose(); }

private:
    Platform::Rx::Disposable subscription;
};

// A cloud drawn from three discs on a bar, with a tick on it.
void CloudEmblem(Node& face) {
    RectTransform& emblem =
        PlaceTopLeft(face, "Emblem", {(FaceWidth - 150.0f) / 2.0f, 78.0f}, {150.0f, 92.0f});
    Node& cloud = emblem.GetNode();
    // Each disc's radius is half its side (56 and 28), which makes the square a circle. The shapes
    // share one colour, so their overlaps read as a single cloud.
    AddImage(PlaceTopLeft(cloud, "Left", {6.0f, 34.0f}, {56.0f, 56.0f}), Look::Sky, 28.0f);
    AddImage(PlaceTopLeft(cloud, "Top", {40.0f, 4.0f}, {76.0f, 76.0f}), Look::Sky, 38.0f);
    AddImage(PlaceTopLeft(cloud, "Right", {90.0f, 30.0f}, {56.0f, 56.0f}), Look::Sky, 28.0f);
    AddImage(PlaceTopLeft(cloud, "Base", {22.0f, 52.0f}, {110.0f, 38.0f}), Look::Sky, 19.0f);
    AddLabel(PlaceTopLeft(cloud, "Tick", {40.0f, 26.0f}, {76.0f, 56.0f}), "\xe2\x9c\x93", 40.0f,
             HorizontalAlignment::Center, Look::Well, FontWeight::Bold);
}

}  // namespace

// "1 h 05 min", "12 min", "45 s": the play time of a restored saved game.
std::string GameScenes::PlayTimeText(double seconds) {
    // Fractions are dropped and negative input becomes 0, so 59.9 gives "59 s" and -5 gives "0 s".
    const auto total = static_cast<long long>(std::floor(std::max(0.0, seconds)));
    const long long hours = total / 3600;
    // Minutes left after the full hours: 3900 s is 1 h and 300 s, hence 5, shown as "1 h 05 min".
    // The zero is padded in only behind an hour.
    const long long minutes = total % 3600 / 60;
    if (hours > 0) {
        std::string text = std::to_string(hours) + " h ";
        if (minutes < 10) text += "0";
        return text + std::to_string(minutes) + " min";
    }
    if (minutes > 0) return std::to_string(minutes) + " min";
    return std::to_string(total) + " s";
}

void GameScenes::BuildCloudSaveOverwritePopUp(Platform::Engine::Scene scene,
                                              const GameSceneSettings& settings) {
    const auto palettes = ColorPalettes::GameColorPalettes::Create();
    const PopUpFrame frame = BuildPopUpFrame(scene, "Cloud Save Overwrite Pop-Up", PanelSize);
    Node& canvas = frame.root;
    Node& face = frame.face;
    AddLabel(PlaceTopLeft(face, "Title", {0.0f, 22.0f}, {FaceWidth, 44.0f}), "Welcome back!", 32.0f,
             HorizontalAlignment::Center, Look::Title, FontWeight::Bold);
    CloudEmblem(face);
    AddLabel(PlaceTopLeft(face, "Notice", {40.0f, 184.0f}, {FaceWidth - 80.0f, 60.0f}),
             "Your progress was restored from the cloud", 21.0f, HorizontalAlignment::Center,
             Look::Text, FontWeight::Bold)
        .SetWrap(true);
    std::string taken = "The saved game of your account replaced this device's";
    // The callback is optional. It is called once while the scene is built, so the text doesn't
    // change afterwards; without it the general sentence above stays.
    if (settings.restoredPlayTimeSeconds)
        taken = "Play time: " + PlayTimeText(settings.restoredPlayTimeSeconds());
    AddLabel(PlaceTopLeft(face, "Play Time", {20.0f, 250.0f}, {FaceWidth - 40.0f, 26.0f}), taken,
             18.0f, HorizontalAlignment::Center, Look::Muted);

    Node& ok =
        PlaceTopLeft(face, "OK", {(FaceWidth - 200.0f) / 2.0f, 306.0f}, {200.0f, 64.0f}).GetNode();
    GameButtonParts okButton = BuildGameButton(ok, "OK", palettes.primary, 28.0f);
    canvas.AddComponent<CloseCloudSaveOverwritePopUp>().button = *okButton.button;
}

}  // namespace Qor::Falvenor::Presentation
