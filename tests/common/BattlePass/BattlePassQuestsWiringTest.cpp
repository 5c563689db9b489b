/*
 * Checks that quests are built from their configurations and a pass's saved entries, that a quest
 * asset holds its configuration, and that quest keys include the pass id. A recording factory
 * given to MakeBattlePassQuests shows the progress handed over, while the returned controllers
 * show their starting state.
 */
#include "common/BattlePass/BattlePassQuests.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "common/BattlePass/BattlePassQuestConfigReactiveAsset.h"
#include "common/BigNumbers/Saving/PackedBigDouble.h"
#include "tests/common/BattlePass/BattlePassTestSupport.h"
#include "tests/common/Quests/QuestTestSupport.h"

namespace Qor::BattlePass::Tests {
namespace {

using Quests::QuestState;

// Records the progress of each Create call in call order and returns a condition with a target of
// 10, so a test sees what was handed over without looking inside the condition.
class CountingFactory final : public Quests::IFulfillableConditionFactory {
public:
    std::shared_ptr<Quests::FulfillableCondition> Create(
        std::shared_ptr<const Quests::IFulfillableConditionConfig> config,
        BigDouble savedProgress) override {
        saved.push_back(savedProgress);
        return std::make_shared<Quests::Tests::CountingCondition>(std::move(config),
                                                                  BigDouble(10.0), savedProgress);
    }
    std::vector<BigDouble> saved;
};

std::shared_ptr<const BattlePassQuestConfig> Quest(std::string id) {
    auto config = std::make_shared<BattlePassQuestConfig>();
    config->Id = std::move(id);
    config->Condition = Quests::Tests::Described("x");
    return config;
}

TEST(BattlePassQuestWiring, QuestsStartFromTheirEntriesOrNewRecords) {
    BattlePassSaveData record;
    auto entry = std::make_shared<Quests::QuestSaveData>();
    entry->State = QuestState::Collectible;
    entry->Progress = BigNumbers::PackedBigNumberExtensions::ToPackedBigNumber(BigDouble(7.0));
    // "stages" gets no entry, so it has to start from a new record: Fulfillable, with zero
    // progress.
    record.QuestSaveData.Add("kills", entry);
    CountingFactory factory;
    auto pass = ReactiveAssets::LoadAsset<BattlePassControllerReactiveAsset>("bp");
    const auto quests =
        MakeBattlePassQuests({Quest("kills"), Quest("stages")}, record, factory, pass);
    ASSERT_EQ(quests.size(), 2u);
    EXPECT_EQ(quests[0]->Id(), "kills");
    EXPECT_EQ(quests[0]->State().Value(), QuestState::Collectible);
    EXPECT_EQ(quests[1]->State().Value(), QuestState::Fulfillable);
    // Comparing the whole vector also pins the number and order of the Create calls: 7 for the
    // saved quest, then zero.
    EXPECT_EQ(factory.saved, (std::vector<BigDouble>{BigDouble(7.0), BigDouble::Zero}));
}

TEST(BattlePassQuestWiring, TheQuestAssetHoldsItsConfigurationAsItsValue) {
    auto config = std::make_shared<BattlePassQuestConfig>();
    config->Id = "kills";
    auto asset = ReactiveAssets::LoadAsset<BattlePassQuestConfigReactiveAsset>("kills", config);
    EXPECT_EQ(asset->Value(), config);
}

// The set would shrink to one element if the key were built from the quest id alone.
TEST(BattlePassQuestWiring, TwoPassesKeyTheSameQuestApart) {
    std::set<std::string> keys{BattlePassQuestKey("spring", "kills"),
                               BattlePassQuestKey("summer", "kills")};
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_EQ(BattlePassQuestKey("spring", "kills"), "spring/kills");
}

}  // namespace
}  // namespace Qor::BattlePass::Tests
