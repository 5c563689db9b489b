/*
 * Loads the settings pop-up's scene over a game stage and works its switches and buttons as a
 * player would. In-memory controllers for volume, vibration, consent and scene loading go into the
 * stage's asset holders, so a test reads the effect of a click straight from their fields.
 * SettingsStage fills the holders in its constructor; Load() must follow before Face() or
 * Switch(), which search the loaded scene. The last test draws the stage with a hidden
 * software-rendered window and compares the picture with a golden image.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "common/Audio/IAudioController.h"
#include "common/Haptics/IHapticsEnabledController.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Node.h"
#include "platform/kits/Consent/IConsentInformation.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/sdl/DesktopWindow.h"
#include "platform/sdl/Png.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"
#include "project/Domain/Constants/SceneIds.h"
#include "tests/project/Presentation/GameStage.h"
#include "tests/project/Presentation/GoldenImage.h"

namespace Qor::Falvenor::Presentation {
namespace {

using Platform::Engine::Node;
using Platform::Kits::Consent::ConsentCompletion;
using Platform::Kits::Consent::PrivacyOptionsRequirementStatus;
using Testing::GameStage;

// The environment variable wins over the path built into the binary, and a variable set to nothing
// counts as unset.
std::string SourceDir() {
    if (const char* dir = std::getenv("QOR_SOURCE_DIR"); dir && *dir) return dir;
    return QOR_TEST_SOURCE_DIR;
}

// The two volumes start apart, sound at 0.7 and music at 0, so a test sees one switch on and the
// other off without changing anything first.
class Volumes final : public Audio::IAudioController {
public:
    Platform::Rx::IReadOnlyReactiveProperty<float>& GameSFXVolume() const override { return sfx; }
    Platform::Rx::IReadOnlyReactiveProperty<float>& MusicSFXVolume() const override {
        return music;
    }
    void SetGameSFXVolume(float volume) override { sfx.Set(volume); }
    void SetMusicSFXVolume(float volume) override { music.Set(volume); }
    Audio::PlaybackHandle PlaySoundFX(const Audio::ISoundFX::OnPlaySFXData&) override { return {}; }

    // The getters are const yet return non-const references, so the properties have to be mutable.
    mutable Platform::Rx::ReactiveProperty<float> sfx{0.7f};
    mutable Platform::Rx::ReactiveProperty<float> music{0.0f};
};

class Vibration final : public Haptics::IHapticsEnabledController {
public:
    Platform::Rx::IReadOnlyReactiveProperty<bool>& HapticsEnabled() const override {
        return enabled;
    }
    void SetEnabled(bool isEnabled) override { enabled.Set(isEnabled); }

    mutable Platform::Rx::ReactiveProperty<bool> enabled{true};
};

// Runs each completion inside the call itself with an empty result, so no test has to wait for an
// answer from the consent kit.
class Consent final : public Platform::Kits::Consent::IConsentInformation {
public:
    explicit Consent(PrivacyOptionsRequirementStatus status) : status(status) {}
    bool IsDataCollectionAllowed() const override { return allowed.Value(); }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& DataCollectionAllowed() override {
        return allowed;
    }
    void RequestConsentInfoUpdate(ConsentCompletion done) override { done(std::nullopt); }
    void LoadAndShowConsentFormIfRequired(ConsentCompletion done) override { done(std::nullopt); }
    Platform::Kits::Consent::ConsentStatus GetConsentStatus() const override {
        return Platform::Kits::Consent::ConsentStatus::Obtained;
    }
    PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const override {
        return status;
    }
    void ShowPrivacyOptionsForm(ConsentCompletion done) override {
        ++forms;
        done(std::nullopt);
    }

    PrivacyOptionsRequirementStatus status;
    Platform::Rx::ReactiveProperty<bool> allowed{true};
    // Counts the privacy forms opened, which is how a test sees that the button reached the kit.
    int forms = 0;
};

// Counts the calls and loads nothing. A click that opens or closes the pop-up therefore leaves the
// engine's scenes as they were, and tests bring the pop-up in through SettingsStage::Load().
class RecordingLoader final : public SceneManagement::ISceneLoader {
public:
    void Load(std::optional<std::string>) override { ++loads; }
    void Unload() override { ++unloads; }
    const std::shared_ptr<SceneManagement::IScene>& Scene() const override { return scene; }
    int loads = 0;
    int unloads = 0;

private:
    std::shared_ptr<SceneManagement::IScene> scene;
};

// The game stage with the settings' controllers in their holders; Load() loads the pop-up over
// it.
struct SettingsStage {
    // The body runs after the member initialisers below, so volumes, vibration and loader exist by
    // then. The holders are filled here, ahead of Load(), so that the pop-up finds its controllers
    // when its scene comes up.
    explicit SettingsStage(
        std::shared_ptr<Platform::Render::IRenderBackend> backend,
        PrivacyOptionsRequirementStatus privacy = PrivacyOptionsRequirementStatus::Required)
        : stage(std::move(backend), 0, 2), consent(std::make_shared<Consent>(privacy)) {
        stage.assets->audio->SetValue(volumes);
        stage.assets->haptics->SetValue(vibration);
        stage.assets->consent->SetValue(consent);
        stage.assets->settingsPopUp->SetValue(loader);
    }

    void Load() {
        // The load's task is not awaited; the step of zero seconds gives the engine its turn to
        // bring the scene in without moving game time on.
        Platform::Tasks::Forget(
            stage.battle.engine.LoadAdditive(std::string(SceneIds::PopUps::SettingsPopUp)));
        stage.battle.engine.Step(0.0f);
    }
    // The pop-up's content hangs under its root at Panel, then Face. Title, setting rows and
    // buttons are direct children of Face, so tests name them with a single FindChild.
    Node& Face() {
        for (Node* root : stage.battle.engine.GetScene(SceneIds::PopUps::SettingsPopUp).RootNodes())
            if (root->Name() == "Settings Pop-Up")
                return *root->FindChild("Panel")->FindChild("Face");
        throw Platform::InvalidOperationException("No settings pop-up");
    }
    // A row is named after its setting, such as "Music", and holds the toggle in a child called
    // "Switch".
    Platform::UI::Toggle& Switch(const std::string& row) {
        return *Face().FindChild(row)->FindChild("Switch")->GetComponent<Platform::UI::Toggle>();
    }
    // Depth first, with the node itself tried before its children, so the first match from the top
    // wins; null means that the whole subtree has no such name.
    static Node* Find(Node& node, const std::string& name) {
        if (node.Name() == name) return &node;
        for (Node* child : node.Children())
            if (Node* found = Find(*child, name)) return found;
        return nullptr;
    }
    // Searches at any depth, so tests need not know where a button sits on the page. It throws
    // rather than returning null, and the message names the missing node.
    Node& FindOnGamePage(const std::string& name) {
        for (Node* root : stage.battle.engine.GetScene(SceneIds::Pages::Game).RootNodes())
            if (Node* found = Find(*root, name)) return *found;
        throw Platform::InvalidOperationException("No " + name + " on the game page");
    }

    GameStage stage;
    std::shared_ptr<Volumes> volumes = std::make_shared<Volumes>();
    std::shared_ptr<Vibration> vibration = std::make_shared<Vibration>();
    std::shared_ptr<Consent> consent;
    std::shared_ptr<RecordingLoader> loader = std::make_shared<RecordingLoader>();
};

TEST(SettingsPopUp, ItsSwitchesShowTheSettingsAndChangeThem) {
    SettingsStage s(std::make_shared<Platform::Render::NullRenderBackend>());
    s.Load();
    EXPECT_EQ(s.Face().FindChild("Title")->GetComponent<Platform::UI::Label>()->Text(), "Settings");
    EXPECT_TRUE(s.Switch("Sound Effects").IsOn());
    EXPECT_FALSE(s.Switch("Music").IsOn());
    EXPECT_TRUE(s.Switch("Vibration").IsOn());

    // Each switch is turned away from its starting state, so the checks below can pass only if the
    // controllers were written to.
    s.Switch("Sound Effects").SetIsOn(false);
    s.Switch("Music").SetIsOn(true);
    s.Switch("Vibration").SetIsOn(false);
    EXPECT_EQ(s.volumes->sfx.Value(), 0.0f);
    EXPECT_EQ(s.volumes->music.Value(), 1.0f);
    EXPECT_FALSE(s.vibration->enabled.Value());
    // Turning sound back on gives full volume 1, not the 0.7 it had at the start: the switch knows
    // only on and off.
    s.Switch("Sound Effects").SetIsOn(true);
    EXPECT_EQ(s.volumes->sfx.Value(), 1.0f);
}

TEST(SettingsPopUp, TheGearWheelOpensItAndDoneOrTheCrossCloseIt) {
    SettingsStage s(std::make_shared<Platform::Render::NullRenderBackend>());
    s.FindOnGamePage("Settings").GetComponent<Platform::UI::Button>()->InvokeClick();
    EXPECT_EQ(s.loader->loads, 1);
    // The click above only raised the loader's count, so the pop-up still has to be loaded by
    // hand.
    s.Load();
    s.Face().FindChild("Done")->GetComponent<Platform::UI::Button>()->InvokeClick();
    EXPECT_EQ(s.loader->unloads, 1);
    // The first unload was only counted, so the same pop-up is still there for the second button.
    s.Face().FindChild("Close")->GetComponent<Platform::UI::Button>()->InvokeClick();
    EXPECT_EQ(s.loader->unloads, 2);
    // Still 1, because SettingsStage::Load() goes to the engine and bypasses the loader.
    EXPECT_EQ(s.loader->loads, 1);
}

// A consent status and whether the privacy button must show for it; the name becomes the suffix of
// the test's name.
struct PrivacyCase {
    const char* name;
    PrivacyOptionsRequirementStatus status;
    bool shown;
};

class SettingsPopUpPrivacy : public ::testing::TestWithParam<PrivacyCase> {};

TEST_P(SettingsPopUpPrivacy, ThePrivacyButtonShowsWhereTheKitNeedsItAndOpensItsForm) {
    const PrivacyCase& c = GetParam();
    SettingsStage s(std::make_shared<Platform::Render::NullRenderBackend>(), c.status);
    s.Load();
    // The button's node is looked up even where it must be hidden, since hiding only clears its
    // active flag.
    Node& privacy = *s.Face().FindChild("Privacy Settings");
    EXPECT_EQ(privacy.ActiveSelf(), c.shown);
    if (c.shown) {
        privacy.GetComponent<Platform::UI::Button>()->InvokeClick();
        EXPECT_EQ(s.consent->forms, 1);
    }
}

// Only Required shows the button; a status still Unknown hides it just as NotRequired does.
INSTANTIATE_TEST_SUITE_P(
    Statuses, SettingsPopUpPrivacy,
    ::testing::Values(PrivacyCase{"Required", PrivacyOptionsRequirementStatus::Required, true},
                      PrivacyCase{"NotRequired", PrivacyOptionsRequirementStatus::NotRequired,
                                  false},
                      PrivacyCase{"Unknown", PrivacyOptionsRequirementStatus::Unknown, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsPopUp, WithoutTheConsentKitThereIsNoPrivacyButton) {
    SettingsStage s(std::make_shared<Platform::Render::NullRenderBackend>());
    // The constructor's default status is Required, which would show the button, so its absence
    // can come only from the empty holder. The holder must be emptied before Load().
    s.stage.assets->consent->SetValue(nullptr);
    s.Load();
    EXPECT_FALSE(s.Face().FindChild("Privacy Settings")->ActiveSelf());
}

TEST(SettingsPopUpScreenshot, TheSettingsPopUpLooksAsItsGolden) {
    // SDL reads these when it starts, so they must be set before the window is made; the dummy
    // drivers need no display or sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::Sdl::WindowOptions options;
    options.visible = false;
    // Software rendering keeps the picture independent of the machine's graphics card, which a
    // comparison with a stored image needs.
    options.renderer = Platform::Sdl::RendererKind::Software;
    options.vsync = false;
    auto window = std::make_shared<Platform::Sdl::DesktopWindow>(options);
    // Stops here if another renderer was chosen, since its pixels could differ from the golden for
    // reasons unrelated to the pop-up.
    ASSERT_TRUE(window->IsSoftwareRenderer());
    SettingsStage s(window);
    s.Load();
    s.stage.battle.engine.RunFrames(10);
    const Platform::Render::Image actual = window->RenderToImage(s.stage.ui.FrameDrawList());
    // Saved before the comparison, so the picture is there to look at even when the test fails.
    if (const char* dir = std::getenv("QOR_SHOTS_DIR"); dir && *dir)
        Platform::Sdl::SavePng(actual,
                               (std::filesystem::path(dir) / "settings-pop-up.png").string());
    ExpectMatchesGolden(actual, SourceDir(), "settings-pop-up", 8);
}

}  // namespace
}  // namespace Qor::Falvenor::Presentation
