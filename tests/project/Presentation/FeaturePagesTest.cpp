/*
 * Checks the battle pass and lucky draw features from their arithmetic up to whole pages. The
 * number helpers are called directly, single displays run on bare nodes made by DisplayNodes, and
 * pages are loaded into a FeatureStage, clicked, and read back through node names, labels and the
 * shared inventory. A page test makes its pass or draw first, then loads the page, then clicks.
 * Reactive changes are expected to show at once, while spins need the engine stepped. The last
 * group renders pages in software and compares them with stored images.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "platform/render/NullRenderBackend.h"
#include "platform/sdl/DesktopWindow.h"
#include "platform/sdl/Png.h"
#include "platform/ui/Slider.h"
#include "project/Presentation/BattlePass/BattlePassPresenters.h"
#include "project/Presentation/LuckyDraw/LuckyDrawPresenters.h"
#include "project/Presentation/UI/UiBuild.h"
#include "tests/project/Presentation/FeaturePagesStage.h"
#include "tests/project/Presentation/GoldenImage.h"

namespace Qor::Falvenor::Presentation {
namespace {

using BattlePass::Presentation::BattlePassNumbers;
using BattlePass::Presentation::BattlePassPagePresenter;
using LuckyDraw::Presentation::LuckyDrawItemEntryPresenter;
using LuckyDraw::Presentation::LuckyDrawUIPresenter;
using Platform::Engine::Node;
using Quests::QuestState;
using Testing::FeatureStage;
using Testing::TestQuest;
using Reset = Qor::BattlePass::BattlePassQuestConfig::ResetMode;

// Tells where the golden images are looked up. A variable that is set but empty counts as unset,
// and then the path compiled into the test is used.
std::string SourceDir() {
    if (const char* dir = std::getenv("QOR_SOURCE_DIR"); dir && *dir) return dir;
    return QOR_TEST_SOURCE_DIR;
}

// A stage whose frames are drawn nowhere, for the tests that read nodes rather than pixels. The
// screenshot tests build theirs on a real window instead.
std::shared_ptr<FeatureStage> Stage() {
    return std::make_shared<FeatureStage>(std::make_shared<Platform::Render::NullRenderBackend>());
}

// --- the battle pass's numbers ---------------------------------------------------------------

struct NextCase {
    // The input; the other fields are what Next must return for it.
    std::int32_t progress;
    std::int32_t level;
    std::int32_t requirement;
    float bar;
    bool max;
};

// Runs once per row of the table below, against the requirements 0, 10 and 25.
class NextLevelDisplay : public ::testing::TestWithParam<NextCase> {};

TEST_P(NextLevelDisplay, ShowsTheNextLevelItsRequirementAndTheBar) {
    const auto next = BattlePassNumbers::Next({0, 10, 25}, GetParam().progress);
    EXPECT_EQ(next.max, GetParam().max);
    // The table rounds 2/15 to 0.133, hence the tolerance instead of an exact comparison.
    EXPECT_NEAR(next.bar, GetParam().bar, 0.0005f);
    // Past the last level there is no next one, so level and requirement are not compared and the
    // zeros in those rows carry no meaning.
    if (!GetParam().max) {
        EXPECT_EQ(next.level, GetParam().level);
        EXPECT_EQ(next.requirement, GetParam().requirement);
    }
}

// At 12 points level 1 is reached and level 2 needs 25, so the bar shows (12 - 10) / (25 - 10) =
// 0.133. Exactly 25 already counts as the maximum, and 400 must not push the bar above 1.
INSTANTIATE_TEST_SUITE_P(BattlePass, NextLevelDisplay,
                         ::testing::Values(NextCase{12, 2, 25, 0.133f, false},
                                           NextCase{25, 0, 0, 1.0f, true},
                                           NextCase{0, 1, 10, 0.0f, false},
                                           NextCase{400, 0, 0, 1.0f, true}));

struct PanelCase {
    std::int32_t progress;
    // Points in one repeatable cycle; 0 means that there is none.
    std::int32_t step;
    std::int32_t current;
    // The panel prints current out of total. Both are relative to the last requirement passed, not
    // the pass's overall points.
    std::int32_t total;
    float bar;
    bool repeatable;
};

class PageProgressPanel : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PageProgressPanel, CountsTowardsTheNextLevelThenTheRepeatableCycle) {
    const auto& c = GetParam();
    const auto panel = BattlePassNumbers::PagePanel({0, 10, 25, 45}, c.step, c.progress);
    EXPECT_EQ(panel.current, c.current);
    EXPECT_EQ(panel.total, c.total);
    EXPECT_FLOAT_EQ(panel.bar, c.bar);
    EXPECT_EQ(panel.repeatable, c.repeatable);
}

// 53 is 8 points past the last requirement of 45, so 8 / 20 = 0.4 of a repeatable cycle. 30 is
// still between 25 and 45: 5 of 20 points, a quarter, and not repeatable. 45 itself already
// belongs to the first cycle, at 0 of 20.
INSTANTIATE_TEST_SUITE_P(
    BattlePass, PageProgressPanel,
    ::testing::Values(PanelCase{53, 20, 8, 20, 0.4f, true}, PanelCase{30, 20, 5, 20, 0.25f, false},
                      PanelCase{45, 20, 0, 20, 0.0f, true},
                      // No repeatable cycle: nothing to count, the panel is full.
                      PanelCase{53, 0, 0, 0, 1.0f, true}));

TEST(BattlePassNumbers, TheRepeatableBarCountsTheCurrentCycleOnly) {
    // Last requirement 45, a cycle of 20, one reward claimed: 75 is half-way to the next at 85.
    EXPECT_FLOAT_EQ(BattlePassNumbers::RepeatableBar({0, 10, 25, 45}, 20, 1, 75, false), 0.5f);
    // One point short of the next reward: (84 - 65) / 20 = 0.95, where 65 is 45 plus the one cycle
    // already claimed.
    EXPECT_FLOAT_EQ(BattlePassNumbers::RepeatableBar({0, 10, 25, 45}, 20, 1, 84, false), 0.95f);
    // The last argument says that a reward is waiting, and the bar is then full.
    EXPECT_FLOAT_EQ(BattlePassNumbers::RepeatableBar({0, 10, 25, 45}, 20, 1, 85, true), 1.0f);
    // Below the last requirement the plain formula would give (30 - 45) / 20, a negative value;
    // the bar has to stay at 0.
    EXPECT_FLOAT_EQ(BattlePassNumbers::RepeatableBar({0, 10, 25, 45}, 20, 0, 30, false), 0.0f);
    // A cycle of 0 points earns nothing: an empty bar, and no division by 0.
    EXPECT_FLOAT_EQ(BattlePassNumbers::RepeatableBar({0, 10, 25, 45}, 0, 0, 90, false), 0.0f);
}

// The arguments after the requirements are the level whose bar is drawn, the level reached and the
// progress. For level 3 at 30 points that is (30 - 25) / (45 - 25) = 0.25, for level 1 at 5 points
// 5 / 10, and a level already reached has a full bar.
TEST(BattlePassNumbers, TheLevelBarFillsBetweenTheTwoRequirements) {
    EXPECT_FLOAT_EQ(BattlePassNumbers::LevelBar({0, 10, 25, 45}, 3, 2, 30), 0.25f);
    EXPECT_FLOAT_EQ(BattlePassNumbers::LevelBar({0, 10, 25, 45}, 1, 0, 5), 0.5f);
    EXPECT_FLOAT_EQ(BattlePassNumbers::LevelBar({0, 10, 25, 45}, 2, 2, 25), 1.0f);
}

TEST(BattlePassNumbers, PointsInFlightAreNotShownYet) {
    EXPECT_EQ(BattlePass::Presentation::DisplayedProgress(30, 10.0f), 20);
    // With 9.9 points still flying 20.1 have landed, and the display shows 21: a point that has
    // partly arrived counts as whole. Rounding down would show 20 here.
    EXPECT_EQ(BattlePass::Presentation::DisplayedProgress(30, 9.9f), 21);
    EXPECT_EQ(BattlePass::Presentation::DisplayedProgress(30, 0.0f), 30);
}

// --- the battle pass page --------------------------------------------------------------------

BattlePassPagePresenter& PageOf(FeatureStage& s) {
    // Needs the page loaded first: Find throws when the node is not there. The reference is good
    // only while that scene stays loaded.
    return *s.Find(SceneIds::Pages::BattlePassPage, {"Battle Pass Page"})
                .GetComponent<BattlePassPagePresenter>();
}

TEST(BattlePassPage, ListsEveryLevelAndClaimsOneLevelFromItsButton) {
    auto s = Stage();
    s->MakePass(4, 30);  // requirements 0, 10, 25, 45: level 2 reached
    s->Load(SceneIds::Pages::BattlePassPage);
    auto entries = PageOf(*s).levelEntryPresenters.FilledActiveComponents();
    // Three rows for four levels: level 0 has no reward and gets no row, so entries[0] is level 1.
    ASSERT_EQ(entries.size(), 3u);
    Node& first = entries[0]->GetNode();
    EXPECT_EQ(FeatureStage::TextOf(*first.FindChild("Level Disc")->FindChild("Number")), "1");
    Node& free = *first.FindChild("Free");
    Node& premium = *first.FindChild("Premium");
    // Level 1 is reached on both tracks, but the premium track is not unlocked, so it shows its
    // lock where the free track offers the claim.
    EXPECT_TRUE(free.FindChild("Claim")->ActiveSelf());
    EXPECT_FALSE(premium.FindChild("Claim")->ActiveSelf());
    EXPECT_TRUE(premium.FindChild("Locked")->ActiveSelf());
    EXPECT_EQ(FeatureStage::TextOf(*free.FindChild("Reward")->FindChild("Amount")), "100");
    // Level 3 is not reached: locked on both tracks, its bar a quarter full.
    Node& third = entries[2]->GetNode();
    EXPECT_TRUE(third.FindChild("Free")->FindChild("Locked")->ActiveSelf());
    // 30 points lie 5 past level 2's 25, out of the 20 that lead to level 3.
    EXPECT_FLOAT_EQ(third.FindChild("Progress")->GetComponent<Platform::UI::Slider>()->Value(),
                    0.25f);

    // The node references taken above are used again after the click, so the row has to update in
    // place for these checks to hold.
    FeatureStage::Click(*free.FindChild("Claim"));
    EXPECT_EQ(s->inventory->GetItemAmount("soft-currency").Value(), BigDouble(100.0));
    EXPECT_TRUE(free.FindChild("Claimed")->ActiveSelf());
    EXPECT_FALSE(free.FindChild("Claim")->ActiveSelf());
    // A second click finds nothing to claim and changes nothing.
    entries[0]->Claim(0);
    EXPECT_EQ(s->inventory->GetItemAmount("soft-currency").Value(), BigDouble(100.0));
}

TEST(BattlePassPage, ClaimAllShowsTheSameItemOnceWithTheSumOfItsAmounts) {
    auto s = Stage();
    // Progress 30 reaches levels 1 and 2 but no repeatable cycle, so coins are all there is to
    // claim.
    auto pass = s->MakePass(4, 30);
    s->Load(SceneIds::Pages::BattlePassPage);
    // The free levels 1 and 2 give 100 and 200 coins.
    Node& claimAll = s->Find(SceneIds::Pages::BattlePassPage,
                             {"Battle Pass Page", "Column", "Main", "Claim All"});
    // The presenter is fetched beside the button because it keeps the merged list of its last
    // claim, which is compared with what the pop-up received.
    auto& button = *claimAll.GetComponent<BattlePass::Presentation::BattlePassPageClaimAllButton>();
    FeatureStage::Click(claimAll);
    ASSERT_EQ(s->popUp->shows, 1);
    // Two levels pay the same item, 100 + 200, and the pop-up must get one entry of 300 rather
    // than two.
    ASSERT_EQ(s->popUp->rewards.size(), 1u);
    EXPECT_EQ(s->popUp->rewards[0]->UniqueId(), "soft-currency");
    EXPECT_EQ(s->popUp->rewards[0]->Amount(), BigDouble(300.0));
    EXPECT_EQ(button.LastMerged().size(), 1u);
    // Nothing left to claim: no pop-up.
    FeatureStage::Click(claimAll);
    EXPECT_EQ(s->popUp->shows, 1);
    // The premium rewards of levels 1 and 2 are still unclaimed, but a locked track does not count
    // as claimable.
    EXPECT_FALSE(pass->IsAnyRewardClaimable().Value());
}

TEST(BattlePassPage, ClaimAllMergesTwoLevelsOf100And50Into150) {
    auto s = Stage();
    // MakePass has no way to change the config, so this test edits one and builds the controller
    // itself. It also adds no event window and leaves s->pass null.
    auto config = Testing::PassConfig(3);
    config->Tracks[0].RewardsPerLevel[1] =
        Items::SerializableInventoryItemCollection::Parse("soft-currency:100");
    config->Tracks[0].RewardsPerLevel[2] =
        Items::SerializableInventoryItemCollection::Parse("soft-currency:50");
    // Three levels need 0, 10 and 25, so 30 points reach both edited levels and are 5 into the
    // first cycle of 20, too few for a repeatable reward that would add gems to the pop-up.
    auto pass = std::make_shared<Qor::BattlePass::BattlePassController>(
        config, s->inventory, std::vector<Qor::BattlePass::ClaimedItem>{},
        std::vector<std::int32_t>{}, 30, 0, s->stage.assets->battlePass,
        Qor::BattlePass::IBattlePassController::QuestList{});
    // Goes into the same holder that the stage's destructor empties, so the cycle between pass and
    // holder is broken for this pass as well.
    s->stage.assets->battlePass->SetValue(pass);
    s->Load(SceneIds::Pages::BattlePassPage);
    FeatureStage::Click(s->Find(SceneIds::Pages::BattlePassPage,
                                {"Battle Pass Page", "Column", "Main", "Claim All"}));
    ASSERT_EQ(s->popUp->rewards.size(), 1u);
    EXPECT_EQ(s->popUp->rewards[0]->Amount(), BigDouble(150.0));
    // The inventory is checked beside the pop-up, since a merge must change only what is shown and
    // not what is paid.
    EXPECT_EQ(s->inventory->GetItemAmount("soft-currency").Value(), BigDouble(150.0));
}

TEST(BattlePassPage, ClaimAllTakesTheRepeatableRewardsFirst) {
    auto s = Stage();
    // 85 - 45 = 40 points past the last level make two full cycles of 20.
    s->MakePass(4, 45 + 40);  // two repeatable rewards of 5 gems past the last level
    s->Load(SceneIds::Pages::BattlePassPage);
    FeatureStage::Click(s->Find(SceneIds::Pages::BattlePassPage,
                                {"Battle Pass Page", "Column", "Main", "Claim All"}));
    // The order matters here: gems from the cycles, 2 * 5 = 10, come before the coins of the
    // levels, 100 + 200 + 300 = 600. Gems of the locked premium track would raise the first amount
    // above 10.
    ASSERT_EQ(s->popUp->rewards.size(), 2u);
    EXPECT_EQ(s->popUp->rewards[0]->UniqueId(), "hard-currency");
    EXPECT_EQ(s->popUp->rewards[0]->Amount(), BigDouble(10.0));
    EXPECT_EQ(s->popUp->rewards[1]->UniqueId(), "soft-currency");
    EXPECT_EQ(s->popUp->rewards[1]->Amount(), BigDouble(600.0));
    EXPECT_EQ(s->pass->RepeatableRewardsClaimedCount().Value(), 2);
}

TEST(BattlePassPage, ShowsTheProgressPanelAndTheReachedLevel) {
    auto s = Stage();
    // All levels are reached and 8 points of the next cycle are in, so the panel has to switch
    // from the next level to the bonus display.
    s->MakePass(4, 53);
    s->Load(SceneIds::Pages::BattlePassPage);
    Node& face = s->Find(SceneIds::Pages::BattlePassPage,
                         {"Battle Pass Page", "Column", "Progress Panel", "Face"});
    EXPECT_EQ(FeatureStage::TextOf(*face.FindChild("Count")), "8 / 20");
    EXPECT_FALSE(face.FindChild("Next Level")->ActiveSelf());
    EXPECT_TRUE(face.FindChild("Bonus")->ActiveSelf());
    EXPECT_EQ(FeatureStage::TextOf(s->Find(SceneIds::Pages::BattlePassPage,
                                           {"Battle Pass Page", "Column", "Level"})),
              "Level 3");
    // The text comes from the test window's fixed 26 hours and 5 minutes; the page shows days and
    // hours only.
    EXPECT_EQ(FeatureStage::TextOf(
                  s->Find(SceneIds::Pages::BattlePassPage, {"Battle Pass Page", "Column", "Ends"})),
              "Ends in 1d 2h");
}

struct TabCase {
    std::int32_t progress;  // 10 and more: level 1's reward is claimable
    // The tab the page should start on; BattlePass stands for the reward list and Daily for the
    // daily quests.
    Reset opened;
};

class BattlePassFirstTab : public ::testing::TestWithParam<TabCase> {};

TEST_P(BattlePassFirstTab, OpensOnTheQuestsOnlyWithoutAClaimableReward) {
    auto s = Stage();
    // Collectible in both cases, so the quest alone cannot explain which tab opens; only the
    // pass's progress differs.
    auto daily = std::make_shared<TestQuest>("d1", Reset::Daily, QuestState::Collectible, 10, 10);
    s->MakePass(4, GetParam().progress, {daily});
    s->Load(SceneIds::Pages::BattlePassPage);
    auto& page = PageOf(*s);
    const bool quests = GetParam().opened == Reset::Daily;
    EXPECT_EQ(s->Find(SceneIds::Pages::BattlePassPage, {"Battle Pass Page", "Column", "Quests"})
                  .ActiveSelf(),
              quests);
    // The quest list is filled only when its tab is open, so on the reward tab it has no entries
    // at all rather than hidden ones.
    EXPECT_EQ(page.questsPresenters.FilledCount(), quests ? 1u : 0u);
    // The daily marker shows on either tab, which is how a player on the reward tab learns of the
    // waiting quest.
    EXPECT_TRUE(page.isAnyDailyQuestClaimableIndicator.Get()->ActiveSelf());
}

// 12 points pass level 1's requirement of 10, so its free reward waits and the reward tab wins. 5
// points reach nothing, which leaves the collectible quest.
INSTANTIATE_TEST_SUITE_P(BattlePass, BattlePassFirstTab,
                         ::testing::Values(TabCase{12, Reset::BattlePass},
                                           TabCase{5, Reset::Daily}));

TEST(BattlePassPage, ACollectedQuestSendsItsPointsAndTheListFollowsItsState) {
    auto s = Stage();
    auto daily = std::make_shared<TestQuest>("d1", Reset::Daily, QuestState::Collectible, 10, 10);
    auto weekly = std::make_shared<TestQuest>("w1", Reset::Weekly, QuestState::Fulfillable, 3, 10);
    // With 0 points no reward is claimable, so the page opens on the daily quests and needs no
    // click on a tab.
    s->MakePass(4, 0, {daily, weekly});
    s->Load(SceneIds::Pages::BattlePassPage);
    auto& page = PageOf(*s);
    ASSERT_EQ(page.CurrentQuestResetMode(), Reset::Daily);
    auto shown = page.questsPresenters.FilledActiveComponents();
    // The weekly quest is on the same pass but must not appear under the daily tab.
    ASSERT_EQ(shown.size(), 1u);
    Node& entry = shown[0]->GetNode();
    EXPECT_EQ(FeatureStage::TextOf(*entry.FindChild("Count")), "10/10");
    EXPECT_EQ(FeatureStage::TextOf(*entry.FindChild("Points")), "+15 points");
    FeatureStage::Click(*entry.FindChild("Collect"));
    EXPECT_EQ(daily->collects, 1);
    // Asks the list for its first entry again instead of reusing the reference from above, so the
    // check also holds if the change of state made the page fill its list anew.
    EXPECT_TRUE(page.questsPresenters.FilledActiveComponents()[0]
                    ->GetNode()
                    .FindChild("Done")
                    ->ActiveSelf());
    // Changing tabs replaces the shown quests: still one entry, but now the weekly one with 3 of
    // 10.
    FeatureStage::Click(
        s->Find(SceneIds::Pages::BattlePassPage, {"Battle Pass Page", "Column", "Tabs", "Weekly"}));
    ASSERT_EQ(page.questsPresenters.FilledCount(), 1u);
    EXPECT_EQ(FeatureStage::TextOf(
                  *page.questsPresenters.FilledActiveComponents()[0]->GetNode().FindChild("Count")),
              "3/10");
}

using QuestList = std::vector<std::shared_ptr<Qor::BattlePass::IBattlePassQuestController>>;

// Turns a selection into its ids, in order, so that a failed comparison prints names instead of
// pointers.
std::vector<std::string> Ids(const QuestList& quests) {
    std::vector<std::string> ids;
    for (const auto& quest : quests) ids.push_back(quest->Id());
    return ids;
}

// The three quests share the group "g" and form a chain. With a already collected, b is the first
// still open and hides c, although c is open as well.
TEST(BattlePassQuestSelection, AGroupShowsItsFirstOpenQuestOrElseItsLast) {
    auto a = std::make_shared<TestQuest>("a", Reset::Daily, QuestState::Collected, 10, 10, "g");
    auto b = std::make_shared<TestQuest>("b", Reset::Daily, QuestState::Fulfillable, 2, 10, "g");
    auto c = std::make_shared<TestQuest>("c", Reset::Daily, QuestState::Fulfillable, 0, 10, "g");
    EXPECT_EQ(Ids(BattlePassPagePresenter::SelectQuests({a, b, c})),
              (std::vector<std::string>{"b"}));
    // Once the whole chain is collected the group still keeps one row, its last quest, instead of
    // vanishing from the page.
    b->state.Set(QuestState::Collected);
    c->state.Set(QuestState::Collected);
    EXPECT_EQ(Ids(BattlePassPagePresenter::SelectQuests({a, b, c})),
              (std::vector<std::string>{"c"}));
}

// low and high have the same progress, 2 of 10, and differ only in show order, 9 against 1; the
// expected result puts the larger number first. near follows ready because 8 of 10 is further
// along, and done comes last although its progress is full.
TEST(BattlePassQuestSelection, SortsCollectibleFirstThenByProgressThenByShowOrder) {
    auto low =
        std::make_shared<TestQuest>("low", Reset::Daily, QuestState::Fulfillable, 2, 10, "", 9);
    auto high =
        std::make_shared<TestQuest>("high", Reset::Daily, QuestState::Fulfillable, 2, 10, "", 1);
    auto near = std::make_shared<TestQuest>("near", Reset::Daily, QuestState::Fulfillable, 8, 10);
    auto ready =
        std::make_shared<TestQuest>("ready", Reset::Daily, QuestState::Collectible, 10, 10);
    auto done = std::make_shared<TestQuest>("done", Reset::Daily, QuestState::Collected, 10, 10);
    // The input has high before low and done in front, so a selection that merely kept its input
    // order would fail.
    EXPECT_EQ(Ids(BattlePassPagePresenter::SelectQuests({done, high, low, near, ready})),
              (std::vector<std::string>{"ready", "near", "low", "high", "done"}));
}

// --- the progress displays on their own ------------------------------------------------------

// Nodes for a display under a persistent root of the stage's engine.
struct DisplayNodes {
    // The root goes into the persistent scene, so a display can be tried without loading any page.
    // It belongs to the engine and not to this struct, so the stage has to outlive the
    // DisplayNodes.
    explicit DisplayNodes(FeatureStage& s)
        : root(s.stage.battle.engine.CreateNode("Displays",
                                                s.stage.battle.engine.PersistentScene())) {
        Platform::UI::RectTransform::Of(root);
        // Inactive until Show, so that components added in between do not start before the test
        // has set their views and model.
        root.SetActive(false);
    }
    // Shows the display, once its settings are made.
    void Show(FeatureStage& s) {
        root.SetActive(true);
        s.stage.battle.engine.Step(0.0f);
    }
    // Like the two helpers below, it places its node at the root's top left corner. The nodes
    // overlap, which does no harm as these tests read values and not pixels.
    Qor::UI::TextView& Text(const std::string& name, const std::string& format) {
        return UiBuild::AddTextView(
            UiBuild::PlaceTopLeft(root, name, {0.0f, 0.0f}, {200.0f, 20.0f}), format, 12.0f);
    }
    Platform::UI::Slider& Slider(const std::string& name) {
        return UiBuild::PlaceTopLeft(root, name, {0.0f, 0.0f}, {200.0f, 20.0f})
            .GetNode()
            .AddComponent<Platform::UI::Slider>();
    }
    Node& Object(const std::string& name) {
        return UiBuild::PlaceTopLeft(root, name, {0.0f, 0.0f}, {20.0f, 20.0f}).GetNode();
    }
    // A reference, so the struct cannot be pointed at another root later; tests also add the
    // display under test directly to this node.
    Node& root;
};

TEST(BattlePassDisplays, TheNextLevelDisplayHoldsBackThePointsStillInFlight) {
    auto s = Stage();
    s->MakePass(4, 30);  // requirements 0, 10, 25, 45
    DisplayNodes nodes(*s);
    auto& level = nodes.Text("Next", "Level {0}");
    auto& count = nodes.Text("Count", "{0} of {1}");
    auto& bar = nodes.Slider("Bar");
    // Ten of the 30 points start out as still flying towards the bar, so the display should act as
    // if the pass had 20.
    auto flying = std::make_shared<Platform::Rx::ReactiveProperty<float>>(10.0f);
    auto& display =
        nodes.root.AddComponent<BattlePass::Presentation::BattlePassNextLevelProgressPresenter>();
    display.nextLevelView = level;
    display.progressText = count;
    display.progressToNextLevelSlider = bar;
    display.inFlight = flying;
    display.Model().AssignAsset(s->stage.assets->battlePass);
    nodes.Show(*s);
    EXPECT_EQ(FeatureStage::TextOf(level.GetNode()), "Level 2");
    EXPECT_EQ(FeatureStage::TextOf(count.GetNode()), "20 of 25");
    // (20 - 10) / (25 - 10), level 2's share of the points that have landed.
    EXPECT_NEAR(bar.Value(), 10.0f / 15.0f, 1e-6f);
    // No engine step follows: the display has to react inside Set. All 30 points now count, which
    // passes 25 and makes level 3 the next one.
    flying->Set(0.0f);
    EXPECT_EQ(FeatureStage::TextOf(level.GetNode()), "Level 3");
    EXPECT_EQ(FeatureStage::TextOf(count.GetNode()), "30 of 45");
    // 30 + 15 = 45 meets the last requirement, so there is no next level: the count is hidden and
    // the bar stays full.
    s->pass->AddProgress(15);
    EXPECT_EQ(FeatureStage::TextOf(level.GetNode()), "Level MAX");
    EXPECT_FALSE(count.GetNode().ActiveSelf());
    EXPECT_FLOAT_EQ(bar.Value(), 1.0f);
}

TEST(BattlePassDisplays, TheRepeatableRewardIsClaimedFromItsButtonWhileEarned) {
    auto s = Stage();
    // 40 points past 45 cover two cycles of 20, so the button has two rewards to give, one per
    // click.
    s->MakePass(4, 45 + 40);  // two repeatable rewards earned
    DisplayNodes nodes(*s);
    auto& bar = nodes.Slider("Bar");
    auto& required = nodes.Text("Required", "Every {0} points");
    Node& locked = nodes.Object("Locked");
    Node& claimable = nodes.Object("Claimable");
    Node& claim = nodes.Object("Claim");
    auto& button = claim.AddComponent<Platform::UI::Button>();
    auto& display =
        nodes.root.AddComponent<BattlePass::Presentation::BattlePassRepeatableRewardsPresenter>();
    display.progressSlider = bar;
    display.requiredProgressText = required;
    display.lockedIndicator = locked;
    display.claimableIndicator = claimable;
    display.claimButton = button;
    display.Model().AssignAsset(s->stage.assets->battlePass);
    nodes.Show(*s);
    EXPECT_EQ(FeatureStage::TextOf(required.GetNode()), "Every 20 points");
    EXPECT_TRUE(claimable.ActiveSelf());
    EXPECT_FALSE(locked.ActiveSelf());
    // Full because a reward is waiting, whatever the position within the cycle.
    EXPECT_FLOAT_EQ(bar.Value(), 1.0f);
    button.InvokeClick();
    button.InvokeClick();
    EXPECT_EQ(s->pass->RepeatableRewardsClaimedCount().Value(), 2);
    EXPECT_EQ(s->inventory->GetItemAmount("hard-currency").Value(), BigDouble(10.0));
    EXPECT_TRUE(locked.ActiveSelf());
    EXPECT_FALSE(claimable.ActiveSelf());
    // Both cycles are claimed, so counting restarts at 45 + 2 * 20 = 85, exactly the current
    // progress.
    EXPECT_FLOAT_EQ(bar.Value(), 0.0f);
    button.InvokeClick();  // nothing earned: ignored
    EXPECT_EQ(s->pass->RepeatableRewardsClaimedCount().Value(), 2);
    // 95 points are 10 into the third cycle of 20, so the bar stands at half.
    s->pass->AddProgress(10);
    EXPECT_FLOAT_EQ(bar.Value(), 0.5f);
}

TEST(BattlePassDisplays, ThePageButtonWaitsForItsFlowAndADisabledHandlerLeavesItAsItIs) {
    auto s = Stage();
    s->MakePass(4, 0);
    DisplayNodes nodes(*s);
    Node& button = nodes.Object("Button");
    auto completed = std::make_shared<Platform::Rx::ReactiveProperty<bool>>(false);
    // The handler sits on a node of its own, so it can be switched off below without touching the
    // button's own active flag.
    Node& holder = nodes.Object("Handler");
    auto& handler =
        holder.AddComponent<BattlePass::Presentation::OpenBattlePassButtonActiveHandler>();
    handler.liveOpsEventCollectionController = s->stage.assets->liveOpsEvents;
    handler.battlePassController = s->stage.assets->battlePass;
    handler.flowCompleted = completed;
    handler.battlePassButtonPresenter = button;
    nodes.Show(*s);
    // Pass and event are both there, so only the unfinished flow can be what hides the button.
    EXPECT_FALSE(button.ActiveSelf());
    completed->Set(true);
    EXPECT_TRUE(button.ActiveSelf());
    holder.SetActive(false);
    // An ended event would normally hide the button. The handler is disabled by now and must no
    // longer react, so the button keeps its last state.
    s->passWindow->active.Set(false);
    EXPECT_TRUE(button.ActiveSelf());
}

TEST(BattlePassDisplays, ThePremiumOfferListsEveryLevelsFirstRewardOfItsTrack) {
    auto s = Stage();
    s->MakePass(4, 0);
    DisplayNodes nodes(*s);
    // A separate node outside the inactive root, used as the parent of the entries.
    Node& list =
        s->stage.battle.engine.CreateNode("Offer Levels", s->stage.battle.engine.PersistentScene());
    const auto assets = s->stage.assets;
    // Only gems get a look, as the premium track pays nothing else.
    const auto looks = std::make_shared<Items::InventoryItemPresentationProvider>(
        std::vector<std::shared_ptr<Items::InventoryItemPresentationConfig>>{
            Items::InventoryItemPresentationConfig::Builder().SetTypeId("hard-currency").Build()});
    // Builds one row per level when the list asks for it. The captures are shared pointers held by
    // value, so the template can run after this test's locals would be gone.
    Platform::Engine::Template entry("Offer Level", [assets, looks](Node& root) {
        auto& reward =
            root.AddComponent<BattlePass::Presentation::BattlePassLevelRewardPresenter>();
        reward.battlePassController = assets->battlePass;
        // Track 1 is the premium track, the one the offer is about; track 0 would list coins here.
        reward.trackIndex = 1;
        auto& item = root.AddComponent<Items::InventoryItemPresenter>();
        item.Presenter().presentationProvider = looks;
        reward.rewardPresenter = item;
    });
    using Entries = BattlePass::Presentation::PremiumBattlePassOfferPopUpPresenter::Entries;
    Entries::Template made(std::move(entry));
    // The template itself must not count as a shown row; the rows made from it are what the test
    // reads.
    made.SetActive(false);
    auto& offer =
        nodes.root.AddComponent<BattlePass::Presentation::PremiumBattlePassOfferPopUpPresenter>();
    offer.entries = Entries(assets->pooledComponents, std::move(made), list);
    offer.Model().AssignAsset(assets->battlePass);
    nodes.Show(*s);
    const auto shown = offer.entries.FilledActiveComponents();
    // Levels 1 to 3: level 0 has no reward and adds no row, just as on the page.
    EXPECT_EQ(offer.entries.FilledCount(), 3u);
    ASSERT_EQ(shown.size(), 3u);
    std::vector<std::string> rewards;
    for (auto* level : shown) {
        const auto& item = level->rewardPresenter.Get()->Model().Value();
        // A row without an item is recorded as "none", so the comparison below shows which level
        // failed instead of crashing on a null item.
        rewards.push_back(item ? item->UniqueId() + ":" + item->Amount().ToString() : "none");
    }
    EXPECT_EQ(rewards, (std::vector<std::string>{"hard-currency:10", "hard-currency:20",
                                                 "hard-currency:30"}));
    // Taking the pass away must clear the list at once, without an engine step.
    s->stage.assets->battlePass->SetValue(nullptr);
    EXPECT_EQ(offer.entries.FilledCount(), 0u);
}

// --- the game page's feature buttons ---------------------------------------------------------

TEST(FeatureNavigation, NeitherButtonShowsWithoutItsFeature) {
    auto s = Stage();
    // The Game page comes with the stage, so it is found without a call to Load.
    Node& features = s->Find(SceneIds::Pages::Game, {"Game Page", "Column", "Features"});
    EXPECT_FALSE(features.FindChild("Battle Pass")->ActiveSelf());
    EXPECT_FALSE(features.FindChild("Lucky Draw")->ActiveSelf());
}

TEST(FeatureNavigation, TheBattlePassButtonFollowsTheEventAndOpensThePage) {
    auto s = Stage();
    auto daily = std::make_shared<TestQuest>("d1", Reset::Daily, QuestState::Fulfillable, 1, 10);
    // No points and a quest still in progress: nothing to claim, so the marker has to start
    // hidden.
    s->MakePass(4, 0, {daily});
    Node& button = *s->Find(SceneIds::Pages::Game, {"Game Page", "Column", "Features"})
                        .FindChild("Battle Pass");
    EXPECT_TRUE(button.ActiveSelf());
    EXPECT_FALSE(button.FindChild("Marker")->ActiveSelf());
    // The marker follows the quest's state directly, with no reload of the page and no engine
    // step.
    daily->state.Set(QuestState::Collectible);
    EXPECT_TRUE(button.FindChild("Marker")->ActiveSelf());
    FeatureStage::Click(button);
    // The click goes to the page's counting loader, so the scene itself is not loaded and the Game
    // page stays as it was.
    EXPECT_EQ(s->LoaderOf(SceneIds::Pages::BattlePassPage).loads, 1);
    s->passWindow->active.Set(false);
    EXPECT_FALSE(button.ActiveSelf());
    s->passWindow->active.Set(true);
    EXPECT_TRUE(button.ActiveSelf());
    // The event window is still open here, so this shows that the button needs the pass as well as
    // a running event.
    s->stage.assets->battlePass->SetValue(nullptr);
    EXPECT_FALSE(button.ActiveSelf());
}

TEST(FeatureNavigation, TheLuckyDrawButtonFollowsTheEventAndOpensTheDraw) {
    auto s = Stage();
    s->MakeDraw({1, 1, 1});
    Node& button = *s->Find(SceneIds::Pages::Game, {"Game Page", "Column", "Features"})
                        .FindChild("Lucky Draw");
    EXPECT_TRUE(button.ActiveSelf());
    FeatureStage::Click(button);
    EXPECT_EQ(s->LoaderOf(SceneIds::Pages::LuckyDrawPage).loads, 1);
    // The draw is still in its holder; the closed window alone has to hide the button.
    s->drawWindow->active.Set(false);
    EXPECT_FALSE(button.ActiveSelf());
}

// --- the lucky draw page ---------------------------------------------------------------------

LuckyDrawUIPresenter& DrawPageOf(FeatureStage& s) {
    // Like PageOf, it needs its page loaded first, and must be called again after the page has
    // been unloaded and reloaded.
    return *s.Find(SceneIds::Pages::LuckyDrawPage, {"Lucky Draw Page"})
                .GetComponent<LuckyDrawUIPresenter>();
}

TEST(LuckyDrawProbabilities, AddUpToOneHighestFirstWithWonAndWeightlessSlotsAtZero) {
    auto s = Stage();
    // Slot 1 is already won and slot 3 weighs nothing, which leaves weights 1 and 2, a total of 3:
    // slot 2 gets 2/3 and slot 0 gets 1/3.
    auto draw = s->MakeDraw({1, 1, 2, 0}, {1});
    const auto shown = LuckyDraw::Presentation::LuckyDrawProbabilities(*draw);
    ASSERT_EQ(shown.size(), 4u);
    std::vector<float> chances;
    for (const auto& entry : shown) chances.push_back(entry->probability);
    EXPECT_NEAR(chances[0], 2.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(chances[1], 1.0f / 3.0f, 1e-6f);
    EXPECT_EQ(chances[2], 0.0f);
    EXPECT_EQ(chances[3], 0.0f);
    EXPECT_NEAR(std::accumulate(chances.begin(), chances.end(), 0.0f), 1.0f, 1e-6f);
    // Equal chances keep slot order: the won slot 1 before the weightless slot 3.
    EXPECT_EQ(shown[2]->item->Amount(), BigDouble(200.0));
    EXPECT_EQ(shown[3]->item->Amount(), BigDouble(400.0));
}

TEST(LuckyDrawProbabilities, NothingLeftToDrawShowsZeroEverywhereInsteadOfDividingByZero) {
    auto s = Stage();
    // Both slots are free but weigh nothing, so the total to divide by is 0.
    auto draw = s->MakeDraw({0, 0});
    for (const auto& entry : LuckyDraw::Presentation::LuckyDrawProbabilities(*draw))
        EXPECT_EQ(entry->probability, 0.0f);
}

TEST(LuckyDrawPage, TheOddsPopUpListsEveryChance) {
    auto s = Stage();
    s->MakeDraw({1, 1, 2});
    s->Load(SceneIds::Pages::LuckyDrawPage);
    Node& popUp = s->Find(SceneIds::Pages::LuckyDrawPage, {"Lucky Draw Page", "Odds Pop-Up"});
    EXPECT_FALSE(popUp.ActiveSelf());
    FeatureStage::Click(
        s->Find(SceneIds::Pages::LuckyDrawPage, {"Lucky Draw Page", "Column", "Controls", "Odds"}));
    ASSERT_TRUE(popUp.ActiveSelf());
    Node& rows = *popUp.FindChild("Panel")->FindChild("Face")->FindChild("Rows");
    std::vector<std::string> texts;
    for (Node* row : rows.Children())
        if (row->ActiveSelf())
            texts.push_back(FeatureStage::TextOf(*row->FindChild("Amount")) + " " +
                            FeatureStage::TextOf(*row->FindChild("Name")) + " " +
                            FeatureStage::TextOf(*row->FindChild("Chance")));
    // Of a total weight of 4, slot 2 has 2 and the others 1 each, hence 50 % and twice 25 %. The
    // two equal rows stay in slot order, and the single gem reads "Gem" and not "Gems".
    EXPECT_EQ(texts, (std::vector<std::string>{"300 Coins 50 %", "1 Gem 25 %", "200 Coins 25 %"}));
}

TEST(LuckyDrawPage, ShowsTheBoardAndHidesTheSpinOnceEverySlotIsWon) {
    auto s = Stage();
    // All three slots are won from the start, so the page must show its end state when it opens
    // and not only after a last spin.
    s->MakeDraw({1, 1, 1}, {0, 1, 2});
    s->Load(SceneIds::Pages::LuckyDrawPage);
    Node& controls =
        s->Find(SceneIds::Pages::LuckyDrawPage, {"Lucky Draw Page", "Column", "Controls"});
    EXPECT_FALSE(controls.FindChild("Spin")->ActiveSelf());
    EXPECT_FALSE(controls.FindChild("Odds")->ActiveSelf());
    EXPECT_TRUE(controls.FindChild("All Won")->ActiveSelf());
    Node& board = s->Find(SceneIds::Pages::LuckyDrawPage, {"Lucky Draw Page", "Column", "Board"});
    // Slot nodes are named from 1 while slots are counted from 0, so "Slot 1" is slot 0.
    EXPECT_TRUE(board.FindChild("Slot 1")->FindChild("Won")->ActiveSelf());
    EXPECT_FALSE(board.FindChild("Slot 4")->ActiveSelf());  // the board has three slots
}

// Steps the engine in frames of `dt` until `done` holds, for at most `limit` seconds; returns
// the time that took.
template <class F>
double StepUntil(FeatureStage& s, F done, double dt = 0.01, double limit = 10.0) {
    double elapsed = 0.0;
    while (!done() && elapsed < limit) {
        // The engine takes the step as a float, while the sum is kept in double so that hundreds
        // of small steps do not add up a visible rounding error.
        s.stage.battle.engine.Step(static_cast<float>(dt));
        elapsed += dt;
    }
    return elapsed;
}

TEST(LuckyDrawPage, TheSpinsAnimationRunsOnItsTimings) {
    auto s = Stage();
    s->inventory->Add("hard-currency", BigDouble(50.0));
    auto draw = s->MakeDraw({1, 1, 1, 1});
    s->Load(SceneIds::Pages::LuckyDrawPage);
    auto& page = DrawPageOf(*s);
    // Must be queued before the click, since the draw is made when the spin starts. With four
    // weights of 1, slot 2 covers the values from 2 to 3.
    s->drawRandom->Enqueue(2.5f);  // the draw picks slot 2
    FeatureStage::Click(
        s->Find(SceneIds::Pages::LuckyDrawPage, {"Lucky Draw Page", "Column", "Controls", "Spin"}));
    ASSERT_TRUE(page.IsSpinning());
    // The 10 gems are paid at the click, before any frame has run.
    EXPECT_EQ(s->inventory->GetItemAmount("hard-currency").Value(), BigDouble(40.0));
    LuckyDrawItemEntryPresenter& won = *page.itemEntries[2].Get();
    // The walk, then the pulse on the won slot, raised over the others.
    StepUntil(*s, [&] { return won.SortingRaise() == 5; });
    ASSERT_EQ(won.SortingRaise(), 5);
    ASSERT_TRUE(won.IsHighlighted());
    // The walk has highlighted slots too, so the pulse's changes are counted from this number and
    // not from 0.
    const int start = won.HighlightChanges();
    // One frame of 0.01 s plus a little rounding: StepUntil cannot place an event more finely than
    // that.
    constexpr double Tolerance = 0.0101;
    const auto changesAt = [&](int changes) {
        return StepUntil(*s, [&] { return won.HighlightChanges() >= start + changes; });
    };
    double at = changesAt(1);
    EXPECT_NEAR(at, 0.3, Tolerance);
    EXPECT_FALSE(won.IsHighlighted());
    // changesAt counts from start but times from its call, so the results are added up to get the
    // time since the pulse began.
    at += changesAt(2);
    EXPECT_NEAR(at, 0.6, Tolerance);
    EXPECT_TRUE(won.IsHighlighted());
    at += changesAt(3);
    EXPECT_NEAR(at, 0.9, Tolerance);
    // Off and on again in the same frame: the pulse ends on.
    EXPECT_EQ(won.HighlightChanges(), start + 4);
    EXPECT_TRUE(won.IsHighlighted());
    at += StepUntil(*s, [&] { return won.GetNode().LocalScale().x > 1.3f; });
    EXPECT_GT(at, 0.8);
    at += StepUntil(*s, [&] { return won.IsClaimedShown(); });
    // The highlight is switched off and the won mark shown 2.05 s after the start of the pulse.
    EXPECT_NEAR(at, 2.05, Tolerance);
    EXPECT_FALSE(won.IsHighlighted());
    // 0.15 s later the other slots punch together, which slots 0 and 3 stand for, while the won
    // slot keeps still. The spin ends another 0.15 s after that.
    at += StepUntil(*s, [&] { return page.itemEntries[0].Get()->IsPunching(); });
    EXPECT_NEAR(at, 2.2, Tolerance);
    EXPECT_TRUE(page.itemEntries[3].Get()->IsPunching());
    EXPECT_FALSE(won.IsPunching());
    at += StepUntil(*s, [&] { return !page.IsSpinning(); });
    EXPECT_NEAR(at, 2.35, Tolerance);
    // The raise has to be taken back, or the won slot would stay drawn above its neighbours.
    EXPECT_EQ(won.SortingRaise(), 0);
    // One more frame for the work that follows the end of the page's spin, before the draw and the
    // inventory are read.
    s->stage.battle.engine.Step(0.01f);
    EXPECT_EQ(draw->ClaimedSlots().Items(), (std::vector<std::int32_t>{2}));
    // Slot 2 pays 100 * (2 + 1) coins.
    EXPECT_EQ(s->inventory->GetItemAmount("soft-currency").Value(), BigDouble(300.0));
}

TEST(LuckyDrawPage, WithOneSlotLeftThePulseStartsAtOnce) {
    auto s = Stage();
    s->inventory->Add("hard-currency", BigDouble(50.0));
    s->MakeDraw({1, 1}, {0});
    s->Load(SceneIds::Pages::LuckyDrawPage);
    auto& page = DrawPageOf(*s);
    // Slot 0 is already won, so the only weight left is slot 1's, and 0.5 falls into it.
    s->drawRandom->Enqueue(0.5f);
    FeatureStage::Click(
        s->Find(SceneIds::Pages::LuckyDrawPage, {"Lucky Draw Page", "Column", "Controls", "Spin"}));
    // Read right after the click with no frame in between: with a single slot there is nothing to
    // walk over, so the pulse is already on.
    EXPECT_EQ(page.itemEntries[1].Get()->SortingRaise(), 5);
    StepUntil(*s, [&] { return !page.IsSpinning(); });
    s->stage.battle.engine.Step(0.01f);
    // That spin won the last slot, so the page has to switch to its end state by itself.
    EXPECT_TRUE(s->Find(SceneIds::Pages::LuckyDrawPage,
                        {"Lucky Draw Page", "Column", "Controls", "All Won"})
                    .ActiveSelf());
}

TEST(LuckyDrawPage, TheBackButtonWaitsForTheSpinAndAnEndedEventClosesThePageAfterIt) {
    auto s = Stage();
    s->inventory->Add("hard-currency", BigDouble(50.0));
    s->MakeDraw({1, 1, 1});
    s->Load(SceneIds::Pages::LuckyDrawPage);
    auto& page = DrawPageOf(*s);
    // The same object the draw was given in MakeDraw. It only counts, so the page's scene stays in
    // the engine and can still be checked after an unload.
    auto& loader = s->LoaderOf(SceneIds::Pages::LuckyDrawPage);
    s->drawRandom->Enqueue(0.5f);
    Node& back =
        s->Find(SceneIds::Pages::LuckyDrawPage, {"Lucky Draw Page", "Column", "Header", "Back"});
    FeatureStage::Click(
        s->Find(SceneIds::Pages::LuckyDrawPage, {"Lucky Draw Page", "Column", "Controls", "Spin"}));
    // The click comes during the spin and must have no effect, or the page would close before the
    // win has been shown.
    FeatureStage::Click(back);
    EXPECT_EQ(loader.unloads, 0);
    // The event ends during the spin, which must also wait for the animation.
    s->drawWindow->active.Set(false);
    s->stage.battle.engine.Step(0.01f);
    EXPECT_EQ(loader.unloads, 0);
    StepUntil(*s, [&] { return !page.IsSpinning(); });
    s->stage.battle.engine.Step(0.01f);
    // Exactly one unload, although both the back button and the ended event came up during the
    // spin.
    EXPECT_EQ(loader.unloads, 1);
}

TEST(LuckyDrawPage, OpeningOnAnEndedEventClosesThePageAtOnce) {
    auto s = Stage();
    s->MakeDraw({1, 1, 1});
    // Closed before the page is loaded, so the page never sees a change of the window and has to
    // check its state on opening.
    s->drawWindow->active.Set(false);
    s->Load(SceneIds::Pages::LuckyDrawPage);
    EXPECT_EQ(s->LoaderOf(SceneIds::Pages::LuckyDrawPage).unloads, 1);
}

TEST(LuckyDrawPage, APageThatGoesAwayMidSpinLeavesTheDrawIdleAndTheSlotWon) {
    auto s = Stage();
    s->inventory->Add("hard-currency", BigDouble(50.0));
    auto draw = s->MakeDraw({1, 1, 1});
    s->Load(SceneIds::Pages::LuckyDrawPage);
    s->drawRandom->Enqueue(0.5f);
    FeatureStage::Click(
        s->Find(SceneIds::Pages::LuckyDrawPage, {"Lucky Draw Page", "Column", "Controls", "Spin"}));
    // 20 frames of 0.01 s, far less than a spin takes, so the page is removed in the middle of the
    // animation.
    for (int frame = 0; frame < 20; ++frame) s->stage.battle.engine.Step(0.01f);
    ASSERT_TRUE(draw->IsSpinning());
    // Takes the scene out of the engine for real, unlike the counting loader. The frames after it
    // give the interrupted spin time to wind up.
    s->Unload(SceneIds::Pages::LuckyDrawPage);
    for (int frame = 0; frame < 5; ++frame) s->stage.battle.engine.Step(0.01f);
    EXPECT_FALSE(draw->IsSpinning());
    // The player has paid, so the slot drawn by 0.5, slot 0, stays won even though its animation
    // was never finished.
    EXPECT_EQ(draw->ClaimedSlots().Items(), (std::vector<std::int32_t>{0}));
    // The page opens again ready to spin.
    s->Load(SceneIds::Pages::LuckyDrawPage);
    // The old page is gone, so the presenter is looked up again. A draw left in its spinning state
    // would show up here as a page that cannot spin.
    EXPECT_FALSE(DrawPageOf(*s).IsSpinning());
}

// --- screenshots -----------------------------------------------------------------------------

class FeaturePageScreenshots : public ::testing::Test {
protected:
    void SetUp() override {
        // The drivers must be chosen before the window is made, because SDL reads these variables
        // when it starts. The dummy drivers need no display or sound device, so the tests also run
        // on a machine without them.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Platform::Sdl::WindowOptions options;
        options.visible = false;
        // Software rendering keeps the pixels independent of the graphics card and its driver,
        // which a comparison with stored images needs.
        options.renderer = Platform::Sdl::RendererKind::Software;
        options.vsync = false;
        window = std::make_shared<Platform::Sdl::DesktopWindow>(options);
        // A fatal failure in SetUp keeps the test body from running, so no image from another
        // renderer is ever compared.
        ASSERT_TRUE(window->IsSoftwareRenderer());
    }
    void Check(FeatureStage& s, const std::string& name) {
        // Gives the page a few frames to settle its layout before the picture is taken.
        s.stage.battle.engine.RunFrames(10);
        const Platform::Render::Image actual = window->RenderToImage(s.stage.ui.FrameDrawList());
        // Saved before the comparison and whatever its outcome, so the actual picture is at hand
        // when the test fails. Without the variable, or with an empty one, nothing is written.
        if (const char* dir = std::getenv("QOR_SHOTS_DIR"); dir && *dir)
            Platform::Sdl::SavePng(actual, (std::filesystem::path(dir) / (name + ".png")).string());
        ExpectMatchesGolden(actual, SourceDir(), name, 8);
    }
    std::shared_ptr<Platform::Sdl::DesktopWindow> window;
};

TEST_F(FeaturePageScreenshots, TheBattlePassPageLooksAsItsGolden) {
    FeatureStage s(window);
    // Eight levels need 0, 10, 25, 45, 70, 100, 135 and 175 points, so at 30 the picture has
    // levels that are reached as well as levels that are not.
    s.MakePass(8, 30);
    // Claimed before the page is loaded, so the page starts from a pass with a claim already made.
    s.pass->ClaimReward(0, 1);
    s.Load(SceneIds::Pages::BattlePassPage);
    // The Game page is always on the stage and would otherwise be drawn into the same picture.
    s.Find(SceneIds::Pages::Game, {"Game Page"}).SetActive(false);
    Check(s, "battle-pass-page");
}

TEST_F(FeaturePageScreenshots, TheLuckyDrawPageLooksAsItsGolden) {
    FeatureStage s(window);
    // Nine slots with slot 4 already won, so won and open slots appear side by side.
    s.MakeDraw({1, 1, 2, 1, 1, 1, 3, 1, 1}, {4});
    s.Load(SceneIds::Pages::LuckyDrawPage);
    s.Find(SceneIds::Pages::Game, {"Game Page"}).SetActive(false);
    Check(s, "lucky-draw-page");
}

TEST_F(FeaturePageScreenshots, TheLuckyDrawOddsPopUpLooksAsItsGolden) {
    FeatureStage s(window);
    // Without the won slot 4 the weights add up to 11: slot 6 comes first with 3/11, slot 2
    // follows with 2/11, and the other open slots have 1/11 each.
    s.MakeDraw({1, 1, 2, 1, 1, 1, 3, 1, 1}, {4});
    s.Load(SceneIds::Pages::LuckyDrawPage);
    s.Find(SceneIds::Pages::Game, {"Game Page"}).SetActive(false);
    // The pop-up is hidden when the page opens, so it has to be opened before the picture is
    // taken.
    FeatureStage::Click(
        s.Find(SceneIds::Pages::LuckyDrawPage, {"Lucky Draw Page", "Column", "Controls", "Odds"}));
    Check(s, "lucky-draw-odds");
}

TEST_F(FeaturePageScreenshots, TheGamePageWithBothFeaturesLooksAsItsGolden) {
    FeatureStage s(window);
    // Neither feature page is loaded here: having a pass and a draw with open windows is enough to
    // bring up both buttons. 12 points also leave level 1's free reward to claim.
    s.MakePass(4, 12);
    s.MakeDraw({1, 1, 1});
    Check(s, "game-page-features");
}

}  // namespace
}  // namespace Qor::Falvenor::Presentation
