/*
 * Runs a three-step onboarding flow against the real overlay scene and checks the outcome twice:
 * node by node on a null backend, and as a rendered frame compared with a golden image. The stage
 * struct puts three controllers into asset holders, loads the overlay that receives those holders,
 * and then starts a flow whose steps talk to the controllers alone. A click on the gear button
 * travels through a subject to the waiting step, which lets the last step undo what the first one
 * showed. The setup order matters: holders are filled before the scene is registered, and the gear
 * anchor is set before the flow begins.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/Onboarding/ButtonHighlights/OnboardingHighlightUIButtonController.h"
#include "common/Onboarding/Dialogue/OnboardingDialogueController.h"
#include "common/Onboarding/OnboardingFlowController.h"
#include "common/Onboarding/OnboardingHelpers.h"
#include "common/Onboarding/Pointer/OnboardingPointerController.h"
#include "common/ReactiveAssets/BasicTypes/TransformReactiveAsset.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/sdl/DesktopWindow.h"
#include "platform/tasks/Forget.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "project/Domain/Constants/SceneIds.h"
#include "project/Presentation/Scenes/OnboardingOverlayScene.h"
#include "tests/project/Presentation/GameStage.h"
#include "tests/project/Presentation/GoldenImage.h"

namespace Qor::Falvenor::Presentation {
namespace {

namespace H = Qor::Onboarding::OnboardingHelpers;
using Platform::Engine::Node;
using Platform::Engine::WeakRef;
using Platform::Tasks::CancellationToken;

// An environment variable that is set and not empty wins over the path compiled into the test, so
// an empty variable counts as unset.
std::string SourceDir() {
    if (const char* dir = std::getenv("QOR_SOURCE_DIR"); dir && *dir) return dir;
    return QOR_TEST_SOURCE_DIR;
}

// Searches depth first and tests the node itself before its children, so a parent hides a
// descendant of the same name. The result is null when nothing in the subtree matches.
Node* FindNode(Node& node, const std::string& name) {
    if (node.Name() == name) return &node;
    for (Node* child : node.Children())
        if (Node* found = FindNode(*child, name)) return found;
    return nullptr;
}

// Tries the scene's roots in order and returns the first match, or null when no root's subtree
// holds the name. Callers that dereference the result directly rely on the node being there.
Node* FindInScene(Platform::Engine::Engine& engine, std::string_view scene,
                  const std::string& name) {
    for (Node* root : engine.GetScene(scene).RootNodes())
        if (Node* found = FindNode(*root, name)) return found;
    return nullptr;
}

// A flow of the test's own over the game page: it points at the gear page's button, highlights it
// over a dark overlay and greets the player in the dialogue, then waits for the tap on the button.
struct OnboardingOverlayStage {
    explicit OnboardingOverlayStage(std::shared_ptr<Platform::Render::IRenderBackend> backend)
        : stage(std::move(backend), 0, 2) {
        // The holders get their controllers before the overlay scene is registered and loaded, so
        // the scene finds a value in each of these three from the start.
        pointerHolder->SetValue(pointers);
        highlightHolder->SetValue(highlights);
        dialogueHolder->SetValue(dialogue);
        OnboardingOverlayScene::Register(stage.battle.engine,
                                         {pointerHolder, highlightHolder, dialogueHolder, nullptr});
        Platform::Tasks::Forget(
            stage.battle.engine.LoadAdditive(std::string(SceneIds::OnboardingOverlay)));
        stage.battle.engine.RunFrames(2);
        // The anchor can be looked up only once the game page is up. It is kept as a weak
        // reference, so the asset does not own the node it points to.
        gear->SetValue(
            WeakRef<Node>(*FindInScene(stage.battle.engine, SceneIds::Pages::Game, "Gear")));

        auto animation =
            std::make_shared<Qor::Onboarding::OnboardingHighlightUIButtonAnimationConfig>();
        animation->BlockOtherInput = true;
        animation->HasDarkBackgroundOverlay = true;
        animation->FillColor = Platform::Color{1.0f, 0.81f, 0.25f, 0.18f};
        animation->OutlineColor = Platform::Color{1.0f, 0.81f, 0.25f, 0.9f};
        animation->ShineColor = Platform::Color{1.0f, 1.0f, 1.0f, 0.55f};
        auto animationHolder = ReactiveAssets::LoadAsset<
            Qor::Onboarding::OnboardingHighlightUIButtonAnimationConfigReactiveAsset>();
        animationHolder->SetValue(animation);
        auto config = std::make_shared<Qor::Onboarding::OnboardingHighlightUIButtonConfig>();
        // The highlight is anchored to the same asset that the pointer uses. The hide step passes
        // this asset again to name the entry it wants removed.
        config->SceneAnchor = gear;
        config->AnimationConfig = animationHolder;

        // The subject stands between the button and the flow, so the waiting step needs no
        // knowledge of the button. The click lambda and the tap step each hold a shared pointer to
        // it.
        auto gearClicked = std::make_shared<Platform::Rx::Subject<Platform::Rx::Unit>>();
        // The search starts at the gear node, which already bears the name, so it returns that
        // node at once. The button is then taken from the node or from its descendants.
        tapWatch = FindNode(*gear->Value().Get(), "Gear")
                       ->GetComponentInChildren<Platform::UI::Button>()
                       ->OnClick()
                       .Subscribe([gearClicked](const Platform::Rx::Unit&) {
                           gearClicked->OnNext(Platform::Rx::Unit{});
                       });
        // The step captures the config by value and so shares its ownership, which lets the config
        // outlive the constructor. The controllers are reached through this, so the stage must
        // outlive the flow.
        Qor::Onboarding::OnboardingStep show = [this, config](CancellationToken) {
            return H::Do([this, config] {
                pointers->AddPointer(gear, 90.0f, {0.0f, 18.0f}, "Tap {0} to equip", true,
                                     {"Gear"});
                highlights->AddHighlight(config);
                // One dialogue with two texts is added: the adjacent literals join into the
                // greeting, and "Well done." is the second text, which appears only after the hide
                // step advances the dialogue.
                dialogue->Add(
                    {{"Welcome, hero! Your first blade waits in the gear page. Tap "
                      "Gear below and equip it to hit harder.",
                      "Well done."}});
            });
        };
        // This step ends with the first value from the subject. The token is handed on to the
        // wait, so cancelling the flow can end the wait without a tap.
        Qor::Onboarding::OnboardingStep tap = [gearClicked](CancellationToken token) {
            return H::WaitFor(Platform::Rx::Observable<Platform::Rx::Unit>(gearClicked),
                              std::move(token));
        };
        // Takes back the pointer and the highlight by their anchor, but only advances the
        // dialogue, so its second text is still current when the flow has completed.
        Qor::Onboarding::OnboardingStep hide = [this](CancellationToken) {
            return H::Do([this] {
                pointers->RemovePointer(gear);
                highlights->RemoveHighlight(gear);
                dialogue->AdvanceStep();
            });
        };
        // The steps run in list order: index 0 shows, index 1 waits for the tap and index 2 hides.
        // An index of 1 therefore means that everything is shown and the button has not been
        // clicked yet.
        flow = std::make_shared<Qor::Onboarding::OnboardingFlowController>(
            "gear", 0, false, nullptr,
            std::vector<Qor::Onboarding::OnboardingStep>{show, tap, hide});
        flow->Initialize();
    }
    // The flow is disposed before any member is destroyed, because its steps use this and may
    // still be waiting for a tap when a test ends early, as the screenshot test does.
    ~OnboardingOverlayStage() { flow->Dispose(); }

    // Declared first and so destroyed last: the engine inside it outlasts the controllers, the
    // holders and the click subscription below. The members with initialisers are ready before the
    // constructor's body uses them.
    Testing::GameStage stage;
    std::shared_ptr<Qor::Onboarding::OnboardingPointerControllerReactiveAsset> pointerHolder =
        ReactiveAssets::LoadAsset<Qor::Onboarding::OnboardingPointerControllerReactiveAsset>();
    std::shared_ptr<Qor::Onboarding::OnboardingHighlightUIButtonControllerReactiveAsset>
        highlightHolder = ReactiveAssets::LoadAsset<
            Qor::Onboarding::OnboardingHighlightUIButtonControllerReactiveAsset>();
    std::shared_ptr<Qor::Onboarding::OnboardingDialogueControllerReactiveAsset> dialogueHolder =
        ReactiveAssets::LoadAsset<Qor::Onboarding::OnboardingDialogueControllerReactiveAsset>();
    std::shared_ptr<Qor::Onboarding::OnboardingPointerController> pointers =
        std::make_shared<Qor::Onboarding::OnboardingPointerController>();
    std::shared_ptr<Qor::Onboarding::OnboardingHighlightUIButtonController> highlights =
        std::make_shared<Qor::Onboarding::OnboardingHighlightUIButtonController>();
    std::shared_ptr<Qor::Onboarding::OnboardingDialogueController> dialogue =
        std::make_shared<Qor::Onboarding::OnboardingDialogueController>();
    std::shared_ptr<ReactiveAssets::TransformReactiveAsset> gear =
        ReactiveAssets::LoadAsset<ReactiveAssets::TransformReactiveAsset>("GearButton");
    std::shared_ptr<Qor::Onboarding::OnboardingFlowController> flow;
    Platform::Rx::Disposable tapWatch;
};

TEST(OnboardingOverlay, AFlowRunsThroughThePointerTheHighlightAndTheDialogue) {
    OnboardingOverlayStage s(std::make_shared<Platform::Render::NullRenderBackend>());
    auto& engine = s.stage.battle.engine;
    engine.RunFrames(2);
    // The show step has finished without any tap, and the flow now rests in the waiting step.
    EXPECT_EQ(s.flow->CurrentStepIndex().Value(), 1);
    ASSERT_NE(FindInScene(engine, SceneIds::OnboardingOverlay, "Pointer 1"), nullptr);
    EXPECT_TRUE(FindInScene(engine, SceneIds::OnboardingOverlay, "Pointer 1")->ActiveSelf());
    EXPECT_TRUE(FindInScene(engine, SceneIds::OnboardingOverlay, "Highlight 2")->ActiveSelf());
    EXPECT_TRUE(FindInScene(engine, SceneIds::OnboardingOverlay, "Dialogue Content")->ActiveSelf());
    // The gear button is lifted above the dark overlay; the flow waits for its tap.
    Node& gear = *s.gear->Value().Get();
    ASSERT_NE(gear.GetComponent<Platform::UI::Canvas>(), nullptr);
    // The canvas on the gear node comes with the highlight and carries its own sorting order. It
    // has to be gone again after the hide step, which is checked below.
    EXPECT_EQ(gear.GetComponent<Platform::UI::Canvas>()->SortingOrder(), 30001);
    FindNode(gear, "Gear")->GetComponentInChildren<Platform::UI::Button>()->InvokeClick();
    // No frame runs between the click and this check, so the wait and the hide step must both
    // complete within the click call itself.
    EXPECT_TRUE(s.flow->IsCompleted().Value());
    // The flow is already complete, but the overlay's nodes are inspected only after two more
    // frames.
    engine.RunFrames(2);
    EXPECT_FALSE(FindInScene(engine, SceneIds::OnboardingOverlay, "Pointer 1")->ActiveSelf());
    EXPECT_FALSE(FindInScene(engine, SceneIds::OnboardingOverlay, "Highlight 2")->ActiveSelf());
    EXPECT_EQ(gear.GetComponent<Platform::UI::Canvas>(), nullptr);
    EXPECT_EQ(s.dialogue->CurrentDialogueText().Value(), std::optional<std::string>("Well done."));
}

TEST(OnboardingOverlayScreenshot,
     APointerAHighlightAndTheDialogueOverTheGamePageLookAsTheirGolden) {
    // The drivers are chosen before the window is created, so that SDL starts without a display or
    // a sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::Sdl::WindowOptions options;
    options.visible = false;
    options.renderer = Platform::Sdl::RendererKind::Software;
    options.vsync = false;
    auto window = std::make_shared<Platform::Sdl::DesktopWindow>(options);
    // The golden image is compared with software-rendered pixels, so the test stops here if the
    // window got another renderer.
    ASSERT_TRUE(window->IsSoftwareRenderer());
    {
        // The inner block ends the stage while the local pointer still keeps the window alive, so
        // the scenes are torn down before their backend.
        OnboardingOverlayStage s(window);
        // At 60 frames a second each letter's wait takes two frames and each punctuation mark's
        // sixteen: the text is typed out after about 256 frames; at 264 (3 x 78 + 30) the
        // highlight's pulse is half a second into its fourth cycle.
        s.stage.battle.engine.RunFrames(264);
        const Platform::Render::Image actual = window->RenderToImage(s.stage.ui.FrameDrawList());
        ExpectMatchesGolden(actual, SourceDir(), "onboarding-overlay", 8);
    }
}

}  // namespace
}  // namespace Qor::Falvenor::Presentation
