/*
 * Tests the idle income pop-up and the income generator panel in the scenes of a GameStage. A test
 * puts a model into one of the stage's assets, steps the engine, then finds nodes by name to read
 * their labels and sliders or click their buttons. The pop-up runs on ShownIdleIncome, a scripted
 * controller that must be set up before the scene loads; the panel runs on Stand, which builds a
 * real upgrade and generator. The behaviour tests draw nowhere, while the last two render in a
 * hidden software window and compare the picture with a stored one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/ProcessingPipelines/ProcessingPipeline.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Node.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/sdl/DesktopWindow.h"
#include "platform/sdl/Png.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "project/Domain/Constants/SceneIds.h"
#include "project/Domain/IncomeGenerators/IncomeGenerator.h"
#include "project/Domain/LevelUpgrades/ProcessingPipelineLevelUpgrade.h"
#include "project/Presentation/IdleIncome/IdlePopUpPresenter.h"
#include "tests/project/Presentation/GameStage.h"
#include "tests/project/Presentation/GoldenImage.h"

namespace Qor::Falvenor::Presentation {
namespace {

using Platform::TimeSpan;
using Platform::Engine::Node;
using Testing::GameStage;

// The environment variable wins over the path compiled in, and an empty value counts as unset.
std::string SourceDir() {
    if (const char* dir = std::getenv("QOR_SOURCE_DIR"); dir && *dir) return dir;
    return QOR_TEST_SOURCE_DIR;
}

class ShownIdleIncome final : public IdleIncome::IIdleIncomeController {
public:
    Platform::Rx::IReadOnlyReactiveProperty<Platform::DateTimeOffset>& LastClaimedTime() override {
        return claimed;
    }
    BigDouble LastIdleReward() const override { return reward; }
    TimeSpan CurrentIdleTime() const override { return current; }
    TimeSpan MaxIdleTime() const override { return max; }
    // Only counts. The reward and the claimed time stay as they are, so a test can tell claims
    // apart by this number alone.
    void ClaimIdleReward() override { ++claims; }
    // Each call starts a new pending task, which ends when the test sets a result on `ad`. Before
    // the first call `ad` is empty and must not be dereferenced; a further call replaces the
    // earlier source.
    Platform::Tasks::Task<bool> WatchDoubleIncomeAd() override {
        ++adsShown;
        ad.emplace();
        return ad->Task();
    }

    Platform::Rx::ReactiveProperty<Platform::DateTimeOffset> claimed;
    BigDouble reward = BigDouble(36000);
    // By default the idle time equals the maximum, which means a full bar.
    TimeSpan current = TimeSpan::FromHours(2);
    TimeSpan max = TimeSpan::FromHours(2);
    int claims = 0;
    int adsShown = 0;
    std::optional<Platform::Tasks::CompletionSource<bool>> ad;
};

// Searches depth first, a node before its children, and returns the first match or null. Where a
// name may occur more than once, start from a narrower node, as the panel test does with "Label"
// and "Level".
Node* Find(Node& node, std::string_view name) {
    if (node.Name() == name) return &node;
    for (Node* child : node.Children())
        if (Node* found = Find(*child, name)) return found;
    return nullptr;
}

// A missing node becomes an exception, which fails the test with a message. The node itself must
// carry the label, as its children are not searched.
std::string TextOf(Node* node) {
    if (node == nullptr) throw Platform::InvalidOperationException("no such node");
    return node->GetComponent<Platform::UI::Label>()->Text();
}

// The stage stands as soon as this is built, but the pop-up comes only with Load(), which leaves
// room to change the controller in between.
struct PopUpStage {
    explicit PopUpStage(std::shared_ptr<Platform::Render::IRenderBackend> backend)
        : stage(std::move(backend), 0, 2) {}

    void Load() {
        // Must come before the scene loads, as the pop-up reads the controller once when it
        // appears.
        stage.assets->idleIncome->SetValue(controller);
        Platform::Tasks::Forget(
            stage.battle.engine.LoadAdditive(std::string(SceneIds::PopUps::IdlePopUp)));
        // The load is started without waiting for its task; this step of zero seconds gives it a
        // frame to finish in without moving time on.
        stage.battle.engine.Step(0.0f);
    }
    Node& PopUp() {
        for (Node* root : stage.battle.engine.GetScene(SceneIds::PopUps::IdlePopUp).RootNodes())
            if (root->Name() == "Idle Pop-Up") return *root;
        throw Platform::InvalidOperationException("No idle pop-up");
    }
    // The name must belong to a node below the pop-up that carries a button, as neither lookup is
    // checked for null.
    Platform::UI::Button& Button(std::string_view name) {
        return *Find(PopUp(), name)->GetComponent<Platform::UI::Button>();
    }

    GameStage stage;
    std::shared_ptr<ShownIdleIncome> controller = std::make_shared<ShownIdleIncome>();
};

TEST(IdlePopUp, ShowsTheRewardAndTheAwayTimeAgainstTheMaximumOnce) {
    PopUpStage s(std::make_shared<Platform::Render::NullRenderBackend>());
    // 90 of the 120 minutes allowed, hence the 0.75 expected on the bar.
    s.controller->current = TimeSpan::FromMinutes(90);
    s.Load();
    EXPECT_EQ(TextOf(Find(s.PopUp(), "Amount")), "+36k");
    EXPECT_EQ(TextOf(Find(s.PopUp(), "Name")), "Coins");
    EXPECT_NE(TextOf(Find(s.PopUp(), "Away Time")).find("1h 30m"), std::string::npos);
    EXPECT_NE(TextOf(Find(s.PopUp(), "Away Time")).find("2h 0m"), std::string::npos);
    EXPECT_FLOAT_EQ(Find(s.PopUp(), "Away Bar")->GetComponent<Platform::UI::Slider>()->Value(),
                    0.75f);
    // Read once, not followed.
    s.controller->reward = BigDouble(1);
    // A presenter that followed the reward would have this frame to show the new value.
    s.stage.battle.engine.Step(0.0f);
    EXPECT_EQ(TextOf(Find(s.PopUp(), "Amount")), "+36k");
}

TEST(IdlePopUp, CollectClaimsAndAFailedDoublingLeavesThePopUpOpenWithoutAClaim) {
    PopUpStage s(std::make_shared<Platform::Render::NullRenderBackend>());
    s.Load();
    s.Button("Double").InvokeClick();
    EXPECT_EQ(s.controller->adsShown, 1);
    // Until the advertisement ends the pop-up takes no clicks.
    s.Button("Collect").InvokeClick();
    EXPECT_EQ(s.controller->claims, 0);
    // The advertisement ends without a reward; the step after it lets the waiting pop-up continue
    // and take clicks again.
    s.controller->ad->SetResult(false);
    s.stage.battle.engine.Step(0.0f);
    // Still zero: the click made during the advertisement was dropped, not kept for later, and the
    // failed doubling claimed nothing.
    EXPECT_EQ(s.controller->claims, 0);
    s.Button("Collect").InvokeClick();
    EXPECT_EQ(s.controller->claims, 1);
}

struct Fill {
    double currentSeconds;
    double maxSeconds;
    float fill;
};
class IdleTimeFills : public ::testing::TestWithParam<Fill> {};

TEST_P(IdleTimeFills, TheBarIsTheIdleTimeOfTheMaximumAndFullWithoutAMaximum) {
    const Fill& c = GetParam();
    EXPECT_FLOAT_EQ(
        IdleIncome::Presentation::IdlePopUpPresenter::IdleTimeFill(
            TimeSpan::FromSeconds(c.currentSeconds), TimeSpan::FromSeconds(c.maxSeconds)),
        c.fill);
}

// Half the maximum gives 3600 / 7200 = 0.5. The last row would be 0 / 0, so it needs the rule that
// no maximum means a full bar.
INSTANTIATE_TEST_SUITE_P(Cases, IdleTimeFills,
                         ::testing::Values(Fill{3600, 7200, 0.5f}, Fill{7200, 7200, 1.0f},
                                           Fill{0, 7200, 0.0f}, Fill{0, 0, 1.0f}));

// A generator over a real level upgrade: 5 coins a payout, one a second, then 8 and 2 a second
// for 50 coins.
struct Stand {
    using Config = LevelUpgrades::ProcessingPipelineLevelUpgradeConfig;
    explicit Stand(std::shared_ptr<Items::IInventory> inventory) {
        auto config = std::make_shared<Config>();
        // Ids, types and the values of a level belong together by position: in {8, 2} the 8 goes
        // to "income" and the 2 to "frequency".
        config->ProcessingPipelineIds = {"income", "frequency"};
        config->Types = {Config::Type::Additive, Config::Type::Additive};
        // Prices sit on the level they lead to: level 0 has none, and the 50 on the second entry
        // is what the button shows at level 0. A level's values stand in place of the previous
        // ones, so level 1 pays 8 and not 5 + 8.
        config->Levels = {
            {{BigDouble(5), BigDouble(1)}, {}},
            {{BigDouble(8), BigDouble(2)},
             Items::SerializableInventoryItemCollection({{"soft-currency", BigDouble(50)}})}};
        LevelUpgrades::ProcessingPipelineLevelUpgrade::PipelinesById pipelines;
        // The names must match the ids in the config. The same two pipelines also go to the
        // generator, which is how an upgrade reaches its income and frequency.
        pipelines.Set("income", income);
        pipelines.Set("frequency", frequency);
        upgrade = std::make_shared<LevelUpgrades::ProcessingPipelineLevelUpgrade>(
            "LemonadeStand", 0, config, inventory, pipelines);
        upgrade->Initialize();
        // The upgrade has already received the inventory, so this last use may move it.
        generator = std::make_shared<IncomeGenerators::IncomeGenerator>(
            "LemonadeStand", upgrade, income, frequency, std::move(inventory));
    }
    std::shared_ptr<ProcessingPipelines::ProcessingPipeline<BigDouble>> income =
        std::make_shared<ProcessingPipelines::ProcessingPipeline<BigDouble>>();
    std::shared_ptr<ProcessingPipelines::ProcessingPipeline<BigDouble>> frequency =
        std::make_shared<ProcessingPipelines::ProcessingPipeline<BigDouble>>();
    std::shared_ptr<LevelUpgrades::ProcessingPipelineLevelUpgrade> upgrade;
    std::shared_ptr<IncomeGenerators::IncomeGenerator> generator;
};

// Returns the outer node; its child "Panel" is the part that is shown and hidden.
Node& Panel(GameStage& stage) {
    for (Node* root : stage.battle.engine.GetScene(SceneIds::Pages::Game).RootNodes())
        if (Node* found = Find(*root, "Income Generator")) return *found;
    throw Platform::InvalidOperationException("No upgrade panel");
}

TEST(IncomeGeneratorPanel, HiddenWithoutAGeneratorItShowsAndUpgradesTheGeneratorsLevel) {
    GameStage stage(std::make_shared<Platform::Render::NullRenderBackend>(), 0, 2);
    // Stays valid through the whole test, since the panel is only switched on and off and not
    // rebuilt.
    Node& panel = *Panel(stage).FindChild("Panel");
    EXPECT_FALSE(panel.ActiveSelf());
    Stand stand(stage.inventory);
    stage.assets->incomeGenerator->SetValue(stand.generator);
    stage.battle.engine.Step(0.0f);
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(TextOf(Find(panel, "Level")), "Lv 0");
    EXPECT_EQ(TextOf(Find(panel, "Income")), "+5 coins");
    EXPECT_EQ(TextOf(Find(panel, "Frequency")), "every 1s");
    EXPECT_NE(TextOf(Find(panel, "Label")).find("50"), std::string::npos);
    Find(panel, "Upgrade")->GetComponent<Platform::UI::Button>()->InvokeClick();
    EXPECT_EQ(stand.upgrade->CurrentLevel().Value(), 1);
    EXPECT_EQ(TextOf(Find(panel, "Level")), "Lv 1");
    EXPECT_EQ(TextOf(Find(panel, "Income")), "+8 coins");
    // The interval is one divided by the frequency: two payouts a second make 1 / 2 = 0.5 s.
    EXPECT_EQ(TextOf(Find(panel, "Frequency")), "every 0.5s");
    EXPECT_NE(TextOf(Find(panel, "Label")).find("$ 0"), std::string::npos);  // the maximum
    // A new model ends the bindings of the previous one.
    Stand other(stage.inventory);
    stage.assets->incomeGenerator->SetValue(other.generator);
    stand.upgrade->Reset();
    EXPECT_EQ(TextOf(Find(panel, "Level")), "Lv 0");
    EXPECT_EQ(TextOf(Find(panel, "Income")), "+5 coins");
    stand.upgrade->Reset();
    // Only the new generator may rise. A click binding left over from the first would take `stand`
    // to level 1 too, which the check on its level would catch.
    Find(panel, "Upgrade")->GetComponent<Platform::UI::Button>()->InvokeClick();
    EXPECT_EQ(other.upgrade->CurrentLevel().Value(), 1);
    EXPECT_EQ(stand.upgrade->CurrentLevel().Value(), 0);
    stage.assets->incomeGenerator->SetValue(nullptr);
    stage.battle.engine.Step(0.0f);
    EXPECT_FALSE(panel.ActiveSelf());
}

// The dummy drivers have to be set before SDL starts, and they let the tests run without a screen
// or sound device. The software renderer keeps the pixels independent of the graphics card, and
// without vsync no frame waits for a display.
std::shared_ptr<Platform::Sdl::DesktopWindow> Window() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::Sdl::WindowOptions options;
    options.visible = false;
    options.renderer = Platform::Sdl::RendererKind::Software;
    options.vsync = false;
    return std::make_shared<Platform::Sdl::DesktopWindow>(options);
}

// The picture is saved before the comparison, so it is there to look at when the comparison fails.
// Saving happens only if the variable names a directory.
void Shoot(const Platform::Render::Image& actual, const std::string& name) {
    if (const char* dir = std::getenv("QOR_SHOTS_DIR"); dir && *dir)
        Platform::Sdl::SavePng(actual, (std::filesystem::path(dir) / (name + ".png")).string());
    ExpectMatchesGolden(actual, SourceDir(), name, 8);
}

TEST(IdleIncomeScreenshot, TheIdlePopUpLooksAsItsGolden) {
    auto window = Window();
    // Stops here with any other renderer, whose pixels could differ from the stored picture.
    ASSERT_TRUE(window->IsSoftwareRenderer());
    PopUpStage s(window);
    // Set before Load(), or the picture would show the default reward.
    s.controller->reward = BigDouble(21600);
    s.Load();
    // The number of frames is part of what the stored picture shows, so changing it may call for a
    // new one.
    s.stage.battle.engine.RunFrames(10);
    Shoot(window->RenderToImage(s.stage.ui.FrameDrawList()), "idle-pop-up");
}

TEST(IdleIncomeScreenshot, TheUpgradePanelLooksAsItsGolden) {
    auto window = Window();
    ASSERT_TRUE(window->IsSoftwareRenderer());
    GameStage stage(window, 6, 2);
    Stand stand(stage.inventory);
    stage.assets->incomeGenerator->SetValue(stand.generator);
    stage.battle.engine.RunFrames(30);
    Shoot(window->RenderToImage(stage.ui.FrameDrawList()), "income-upgrade-panel");
}

}  // namespace
}  // namespace Qor::Falvenor::Presentation
