/*
 * Builds a game stage for tests of the battle pass and lucky draw pages, with doubles that a test
 * drives by hand. FeatureStage's constructor fills the asset holders once; MakePass and MakeDraw
 * then create a real controller from a small config, give it an open event window and publish it
 * through its holder, and Load brings a page scene into the engine. Pass and draw share one
 * inventory, so what a claim pays or a spin costs can be read there. Page loaders only count
 * calls, so a button that opens a page moves a counter, not a scene.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/BattlePass/BattlePassController.h"
#include "common/BattlePass/IBattlePassQuestController.h"
#include "common/Inventory/Inventory.h"
#include "common/Inventory/RewardsPopUp/IRewardsPopUpController.h"
#include "common/LiveOpsEvents/ILiveOpsEventCollectionController.h"
#include "common/LiveOpsEvents/LuckyDraw/LuckyDrawController.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Node.h"
#include "platform/rx/ReactiveDictionary.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/services/ScriptedRandom.h"
#include "platform/tasks/Forget.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/project/Presentation/GameStage.h"

namespace Qor::Falvenor::Presentation::Testing {

// Load drops the scene argument and neither call touches a scene, so Scene() stays null for the
// loader's whole life.
class CountingLoader final : public SceneManagement::ISceneLoader {
public:
    void Load(std::optional<std::string>) override { ++loads; }
    void Unload() override { ++unloads; }
    const std::shared_ptr<SceneManagement::IScene>& Scene() const override { return scene; }
    int loads = 0;
    int unloads = 0;

private:
    std::shared_ptr<SceneManagement::IScene> scene;
};

// An event's window that a test opens and closes; OpenEvent opens the feature.
class TestWindow final : public LiveOpsEvents::ILiveOpsEventActiveController {
public:
    explicit TestWindow(std::shared_ptr<LiveOpsEvents::ILiveOpsEventController> feature)
        : feature(std::move(feature)) {}
    const std::shared_ptr<LiveOpsEvents::ILiveOpsEventController>& EventController()
        const override {
        return feature;
    }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsActive() override { return active; }
    const std::shared_ptr<FeatureUnlockConditions::IFeatureUnlockCondition>&
    FeatureUnlockCondition() const override {
        // Stays null: a test window never gets an unlock condition.
        return condition;
    }
    Platform::TimeSpan GetTimeUntilInActive() const override {
        // 26 hours is one day and two hours; the page test expects "1d 2h", so the five minutes
        // must not reach the text.
        return Platform::TimeSpan::FromHours(26.0) + Platform::TimeSpan::FromMinutes(5.0);
    }

    // Starts open. Tests write it directly, while the pages see it read-only through IsActive.
    Platform::Rx::ReactiveProperty<bool> active{true};

private:
    std::shared_ptr<LiveOpsEvents::ILiveOpsEventController> feature;
    std::shared_ptr<FeatureUnlockConditions::IFeatureUnlockCondition> condition;
};

class TestEvents final : public LiveOpsEvents::ILiveOpsEventCollectionController {
public:
    Platform::Rx::IReadOnlyReactiveDictionary<
        std::string, std::shared_ptr<LiveOpsEvents::ILiveOpsEventActiveController>>&
    EventActiveControllers() override {
        return windows;
    }
    Platform::Rx::ReactiveDictionary<std::string,
                                     std::shared_ptr<LiveOpsEvents::ILiveOpsEventActiveController>>
        windows;
};

// A quest a test moves between its states by hand.
class TestQuest final : public Qor::BattlePass::IBattlePassQuestController {
public:
    using Mode = Qor::BattlePass::BattlePassQuestConfig::ResetMode;
    // The quest has no link to a pass: Collect only moves the state and counts, so the 15 points
    // set below appear as text but are never added to a pass's progress.
    TestQuest(std::string id, Mode reset, Quests::QuestState state, double progress = 0.0,
              double required = 10.0, std::string group = {}, std::int32_t showOrder = 0) {
        auto made = std::make_shared<Qor::BattlePass::BattlePassQuestConfig>();
        made->Id = std::move(id);
        made->GroupId = std::move(group);
        made->Reset = reset;
        made->ShowOrder = showOrder;
        made->RewardedBattlePassProgress = 15;
        config = made;
        this->state.Set(state);
        this->progress.Set(BigDouble(progress));
        this->required.Set(BigDouble(required));
    }
    const std::shared_ptr<const Qor::BattlePass::BattlePassQuestConfig>& Config() const override {
        return config;
    }
    const std::string& Id() const override { return config->Id; }
    Platform::Rx::IReadOnlyReactiveProperty<Quests::QuestState>& State() override { return state; }
    Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& Progress() override { return progress; }
    Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& RequiredProgress() override {
        return required;
    }
    bool IsEnabled() const override { return true; }
    void SetIsEnabled(bool) override {}
    std::string GetFulfillableConditionDescription() const override {
        return "Defeat " + required.Value().ToString() + " enemies";
    }
    void Collect() override {
        // Throws instead of ignoring the call, so a page that collects in the wrong state fails
        // its test. A second Collect throws too, because the first leaves the state at Collected.
        if (state.Value() != Quests::QuestState::Collectible)
            throw Platform::InvalidOperationException("Quest is not fulfillable");
        // The state goes first, so observers that run during Set still see the old value of
        // collects.
        state.Set(Quests::QuestState::Collected);
        ++collects;
    }
    void Reset() override { state.Set(Quests::QuestState::Fulfillable); }

    std::shared_ptr<const Qor::BattlePass::BattlePassQuestConfig> config;
    Platform::Rx::ReactiveProperty<Quests::QuestState> state;
    Platform::Rx::ReactiveProperty<BigDouble> progress;
    Platform::Rx::ReactiveProperty<BigDouble> required;
    int collects = 0;
};

// A rewards pop-up that records what it is asked to show.
class RecordingRewardsPopUp final : public Items::IRewardsPopUpController {
public:
    Platform::Rx::IReadOnlyReactiveProperty<std::string>& Title() override { return title; }
    const std::vector<ItemPointer>& Rewards() const override { return rewards; }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsPopUpOpen() override { return open; }
    // Replaces the previous list, so rewards holds just the latest show; the string argument is
    // dropped and open stays false. The task is already complete, so a caller that awaits it is
    // not held up until someone closes the pop-up.
    Platform::Tasks::Task<void> Show(std::vector<ItemPointer> shown, std::string) override {
        rewards = std::move(shown);
        ++shows;
        return Platform::Tasks::CompletedTask();
    }
    void ClosePopUp() override {}
    Platform::Rx::ReactiveProperty<std::string> title;
    Platform::Rx::ReactiveProperty<bool> open{false};
    std::vector<ItemPointer> rewards;
    int shows = 0;
};

// A pass of `levels` levels, 10 points apart from level 1 on (0, 10, 25, 45, 70, ... for the
// first ones: level l needs the previous requirement plus 5 l + 5), with a free track 0 giving
// coins and a premium track 1 giving gems; the repeatable reward is 5 gems every 20 points.
inline std::shared_ptr<Qor::BattlePass::BattlePassConfig> PassConfig(int levels) {
    auto config = std::make_shared<Qor::BattlePass::BattlePassConfig>();
    config->Id = "season-1";
    config->Title = "Season";
    std::int32_t required = 0;
    // Four levels give 0, 10, 25 and 45, the numbers behind many of the tests: level 3 adds 5 * 3
    // + 5 = 20 to 25. They mean three levels to earn, since level 0 costs nothing.
    for (int l = 0; l < levels; ++l) {
        if (l > 0) required += 5 * l + 5;
        config->RequiredProgressPerLevel.push_back(required);
    }
    for (int t = 0; t < 2; ++t) {
        Qor::BattlePass::BattlePassConfig::BattlePassTrackConfig track;
        // Only track 0 is open from the start; track 1 stays locked, so Claim All leaves its gems
        // out of the sums.
        track.IsUnlockedByDefault = t == 0;
        // Level 0 gets an empty reward list so that the indices of RewardsPerLevel and
        // RequiredProgressPerLevel name the same level.
        track.RewardsPerLevel.emplace_back();
        // With four levels the free track gives 100, 200 and 300 coins and the premium track 10,
        // 20 and 30 gems.
        for (int l = 1; l < levels; ++l)
            track.RewardsPerLevel.emplace_back(std::vector<Items::SerializableInventoryItem>{
                {t == 0 ? "soft-currency" : "hard-currency",
                 BigDouble(t == 0 ? 100.0 * l : 10.0 * l)}});
        config->Tracks.push_back(std::move(track));
    }
    config->RepeatableRewards = Items::SerializableInventoryItemCollection(
        std::vector<Items::SerializableInventoryItem>{{"hard-currency", BigDouble(5.0)}});
    // Counted past the last level's requirement: with four levels that is 45, so the first extra
    // reward is earned at 65 and the second at 85.
    config->RepeatableRewardsRequiredProgress = 20;
    return config;
}

// A draw of `weights.size()` slots of coins (slot i: 100 (i + 1) coins, slot 0 a single gem) at
// 10 gems a spin.
inline std::shared_ptr<Qor::LuckyDraw::LuckyDrawConfig> DrawConfig(std::vector<float> weights) {
    auto config = std::make_shared<Qor::LuckyDraw::LuckyDrawConfig>();
    config->Id = "draw-1";
    config->Title = "Lucky draw";
    config->MainRewardItemId = "hard-currency";
    // Slot 1 gives 200 coins, slot 2 gives 300 and so on; the distinct amounts let a test tell
    // which slot an entry came from.
    for (std::size_t i = 0; i < weights.size(); ++i)
        config->Items.push_back({Items::SerializableInventoryItemCollection::Parse(
                                     i == 0 ? std::string("hard-currency:1")
                                            : "soft-currency:" + std::to_string(100 * (i + 1))),
                                 weights[i], Qor::LuckyDraw::LuckyDrawItemConfig::Rarity::Epic});
    config->CostPerSpin.push_back(
        Items::SerializableInventoryItemCollection::Parse("hard-currency:10"));
    return config;
}

// The game stage with the feature holders filled by the test: an event collection, counting
// loaders for every page, a recording rewards pop-up, and helpers to make a pass or a draw whose
// windows run in the collection.
struct FeatureStage {
    explicit FeatureStage(std::shared_ptr<Platform::Render::IRenderBackend> backend)
        : stage(std::move(backend), 0, 3) {
        stage.assets->liveOpsEvents->SetValue(events);
        stage.assets->rewardsPopUp->SetValue(popUp);
        // One loader object goes both into the holder, where the pages find it, and into loaders,
        // where it keeps its concrete type so that LoaderOf can read the counts.
        for (const auto& [id, holder] : stage.assets->pageLoaders) {
            auto loader = std::make_shared<CountingLoader>();
            loaders.emplace_back(id, loader);
            holder->SetValue(loader);
        }
    }

    // The pass holds its holder, which holds the pass: empty the holders so both go.
    ~FeatureStage() {
        stage.assets->battlePass->SetValue(nullptr);
        stage.assets->luckyDraw->SetValue(nullptr);
    }
    FeatureStage(const FeatureStage&) = delete;
    FeatureStage& operator=(const FeatureStage&) = delete;

    CountingLoader& LoaderOf(std::string_view scene) {
        for (auto& [id, loader] : loaders)
            if (id == scene) return *loader;
        throw Platform::InvalidOperationException("No loader for " + std::string(scene));
    }

    // The pass starts with nothing claimed at the given progress. It receives its own holder as an
    // argument, which closes the cycle that the destructor breaks.
    std::shared_ptr<Qor::BattlePass::BattlePassController> MakePass(
        int levels, std::int32_t progress,
        Qor::BattlePass::IBattlePassController::QuestList quests = {}) {
        pass = std::make_shared<Qor::BattlePass::BattlePassController>(
            PassConfig(levels), inventory, std::vector<Qor::BattlePass::ClaimedItem>{},
            std::vector<std::int32_t>{}, progress, 0, stage.assets->battlePass, std::move(quests));
        passWindow = std::make_shared<TestWindow>(pass);
        // The window goes in before the pass is published, so whoever reacts to the holder already
        // finds an event for it.
        events->windows.Set(pass->Config()->Id, passWindow);
        stage.assets->battlePass->SetValue(pass);
        return pass;
    }

    std::shared_ptr<Qor::LuckyDraw::LuckyDrawController> MakeDraw(
        std::vector<float> weights, std::vector<std::int32_t> claimed = {}) {
        // Reads the page loader out of its holder at once, so the constructor must have filled it.
        // It is the same CountingLoader that LoaderOf returns, which lets tests count the page's
        // unloads.
        draw = std::make_shared<Qor::LuckyDraw::LuckyDrawController>(
            DrawConfig(std::move(weights)), stage.assets->luckyDraw, std::move(claimed), inventory,
            startable,
            stage.assets->pageLoaders.At(std::string(SceneIds::Pages::LuckyDrawPage))->Value(),
            drawRandom);
        drawWindow = std::make_shared<TestWindow>(draw);
        events->windows.Set(draw->Config().Id, drawWindow);
        stage.assets->luckyDraw->SetValue(draw);
        return draw;
    }

    // The task is dropped, as the step below gives the engine a frame to act on it and callers
    // look up the page's nodes as soon as this returns. The step has zero length, so no animation
    // time passes.
    void Load(std::string_view scene) {
        Platform::Tasks::Forget(stage.battle.engine.LoadAdditive(std::string(scene)));
        stage.battle.engine.Step(0.0f);
    }
    void Unload(std::string_view scene) {
        Platform::Tasks::Forget(stage.battle.engine.Unload(std::string(scene)));
        stage.battle.engine.Step(0.0f);
    }

    // Goes from a root of the first name down one FindChild per further name, so path must not be
    // empty. Several roots may share a name: when the path breaks off under one, the next is
    // tried. The exception names only the last element of the path.
    Platform::Engine::Node& Find(std::string_view scene, const std::vector<std::string>& path) {
        for (Platform::Engine::Node* root : stage.battle.engine.GetScene(scene).RootNodes()) {
            if (root->Name() != path.front()) continue;
            Platform::Engine::Node* at = root;
            for (std::size_t i = 1; i < path.size() && at != nullptr; ++i)
                at = at->FindChild(path[i]);
            if (at != nullptr) return *at;
        }
        throw Platform::InvalidOperationException("No such node: " + path.back());
    }
    static std::string TextOf(Platform::Engine::Node& node) {
        return node.GetComponent<Platform::UI::Label>()->Text();
    }
    static void Click(Platform::Engine::Node& node) {
        node.GetComponent<Platform::UI::Button>()->InvokeClick();
    }

    GameStage stage;
    std::shared_ptr<TestEvents> events = std::make_shared<TestEvents>();
    std::shared_ptr<RecordingRewardsPopUp> popUp = std::make_shared<RecordingRewardsPopUp>();
    std::vector<std::pair<std::string, std::shared_ptr<CountingLoader>>> loaders;
    std::shared_ptr<Items::Inventory> inventory = std::make_shared<Items::Inventory>();
    std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> startable =
        std::make_shared<Platform::Rx::ReactiveProperty<bool>>(true);
    // Tests queue the next draw's value here before they click Spin: with weights of 1 each, 2.5
    // lands on slot 2.
    std::shared_ptr<Platform::Services::ScriptedRandom> drawRandom =
        std::make_shared<Platform::Services::ScriptedRandom>();
    std::shared_ptr<Qor::BattlePass::BattlePassController> pass;
    std::shared_ptr<TestWindow> passWindow;
    std::shared_ptr<Qor::LuckyDraw::LuckyDrawController> draw;
    std::shared_ptr<TestWindow> drawWindow;
};

}  // namespace Qor::Falvenor::Presentation::Testing
