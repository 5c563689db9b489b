/*
 * Checks the optional live-ops files of the configuration: lucky wheels, lucky draws, the battle
 * pass and its quests. Each kind is loaded from the shipped data, written by
 * GameConfigurationWriter to a second, empty folder and loaded again from there, so the reader and
 * the writer have to agree on the format. Further tests remove the files and expect absent assets,
 * and for the battle pass and quests also that the writer creates no file for them. The refusal
 * table replaces one whole file with a small text and expects an error with the file, the field
 * and the problem.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Exceptions.h"
#include "project/Configuration/GameConfigurationLoader.h"
#include "project/Configuration/GameConfigurationWriter.h"
#include "project/Domain/Quests/GameQuestCondition.h"
#include "tests/platform/services/TempFolder.h"
#include "tests/support/Assertions.h"
#include "tests/support/GameConfigFolder.h"

namespace Qor::Falvenor::Configuration {
namespace {

using Platform::Services::Testing::TempFolder;

// A copy of the imported configuration of the game in a temporary folder.
struct ConfigCopy {
    // Takes every .json file it finds, so a file added to the configuration is copied without a
    // change here. The unnamed namespace keeps this struct apart from the one of the same name in
    // GameConfigurationLoaderTest.cpp, which copies a fixed list.
    ConfigCopy() {
        for (const auto& entry :
             std::filesystem::directory_iterator(Qor::Testing::GameConfigFolder()))
            if (entry.path().extension() == ".json")
                std::filesystem::copy_file(entry.path(), folder.Path() / entry.path().filename());
    }
    // Replaces the whole file, or creates it if absent. It can be const because only the disk
    // changes, not the folder member, so tests can hold their copy as const.
    void Write(const std::string& file, const std::string& text) const {
        std::ofstream(folder.Path() / file, std::ios::trunc) << text;
    }
    TempFolder folder;
};

TEST(LiveOpsConfiguration, TheImportedWheelsAndDrawsLoad) {
    const GameConfigurationAssets assets =
        GameConfigurationLoader().Load(Qor::Testing::GameConfigFolder());
    // These assets are null when their file is absent, so they are checked before anything is read
    // through them.
    ASSERT_NE(assets.luckyWheels, nullptr);
    ASSERT_NE(assets.luckyDraws, nullptr);
    const auto& wheel = *assets.luckyWheels->Value()->front();
    EXPECT_EQ(wheel.Id, "lucky-wheel");
    EXPECT_EQ(wheel.Rewards.size(), 8u);
    EXPECT_TRUE(wheel.Rewards.back().IsHighlighted);
    // The draws are one record with a list of configs inside, while the wheels are a list of
    // records; hence the different way in.
    const auto& draw = assets.luckyDraws->Value()->Configs.front();
    EXPECT_EQ(draw.Id, "lucky-draw");
    EXPECT_EQ(draw.CostPerSpin.size(), 5u);
    EXPECT_EQ(draw.Items.front().ItemRarity, LuckyDraw::LuckyDrawItemConfig::Rarity::Legendary);
}

TEST(LiveOpsConfiguration, WrittenFilesLoadBackEqual) {
    const ConfigCopy copy;
    const GameConfigurationAssets first = GameConfigurationLoader().Load(copy.folder.Path());
    // A separate, empty folder: the second load can see only what the writer produced, so the
    // writer must also write every file that the loader requires, not just the wheels.
    const TempFolder again;
    GameConfigurationWriter().Write(first, again.Path());
    const GameConfigurationAssets second = GameConfigurationLoader().Load(again.Path());
    const auto& a = *first.luckyWheels->Value()->front();
    const auto& b = *second.luckyWheels->Value()->front();
    EXPECT_EQ(a.Id, b.Id);
    EXPECT_EQ(a.CostPerSpin.Amount(), b.CostPerSpin.Amount());
    // Stops on different lengths, because the loop indexes both lists with the length of the
    // first.
    ASSERT_EQ(a.Rewards.size(), b.Rewards.size());
    for (std::size_t i = 0; i < a.Rewards.size(); ++i)
        EXPECT_EQ(a.Rewards[i].Weight, b.Rewards[i].Weight);
    // For the draws only the number of items in the first config is compared, not their content.
    EXPECT_EQ(first.luckyDraws->Value()->Configs.front().Items.size(),
              second.luckyDraws->Value()->Configs.front().Items.size());
}

TEST(LiveOpsConfiguration, AFolderWithoutTheFilesHasNoWheelsOrDraws) {
    const ConfigCopy copy;
    std::filesystem::remove(copy.folder.Path() / "lucky-wheels.json");
    std::filesystem::remove(copy.folder.Path() / "lucky-draws.json");
    const GameConfigurationAssets assets = GameConfigurationLoader().Load(copy.folder.Path());
    // Null, not an empty list: code using these assets must test the pointer first.
    EXPECT_EQ(assets.luckyWheels, nullptr);
    EXPECT_EQ(assets.luckyDraws, nullptr);
}

TEST(LiveOpsConfiguration, TheImportedBattlePassLoadsAndWritesBackEqual) {
    const ConfigCopy copy;
    const GameConfigurationAssets first = GameConfigurationLoader().Load(copy.folder.Path());
    ASSERT_NE(first.battlePass, nullptr);
    // The id is kept twice, on the asset and in the record it holds, and both must match.
    EXPECT_EQ(first.battlePass->Id(), "battle-pass");
    const auto& pass = *first.battlePass->Value();
    EXPECT_EQ(pass.Id, "battle-pass");
    // The index is the level number and begins at 0, so 31 entries cover levels 0 to 30.
    EXPECT_EQ(pass.RequiredProgressPerLevel.size(), 31u);
    ASSERT_EQ(pass.Tracks.size(), 2u);
    EXPECT_TRUE(pass.Tracks[0].IsUnlockedByDefault);
    EXPECT_EQ(pass.Tracks[0].Purchase, nullptr);
    EXPECT_FALSE(pass.Tracks[1].IsUnlockedByDefault);
    // Only the track that is locked by default has a product to buy; the one that is open from the
    // start has a null Purchase, as checked above.
    ASSERT_NE(pass.Tracks[1].Purchase, nullptr);
    EXPECT_EQ(pass.Tracks[1].Purchase->Id(), "com.qor.falvenor.battlepass");
    EXPECT_FALSE(pass.Tracks[1].Purchase->HasDefaultValue());  // the store makes the product

    const TempFolder again;
    GameConfigurationWriter().Write(first, again.Path());
    const GameConfigurationAssets second = GameConfigurationLoader().Load(again.Path());
    ASSERT_NE(second.battlePass, nullptr);
    const auto& back = *second.battlePass->Value();
    EXPECT_EQ(back.Title, pass.Title);
    EXPECT_EQ(back.RequiredProgressPerLevel, pass.RequiredProgressPerLevel);
    EXPECT_EQ(back.RepeatableRewardsRequiredProgress, pass.RepeatableRewardsRequiredProgress);
    EXPECT_EQ(back.RepeatableRewards.Items().at(0).UniqueId(),
              pass.RepeatableRewards.Items().at(0).UniqueId());
    ASSERT_EQ(back.Tracks.size(), pass.Tracks.size());
    for (std::size_t t = 0; t < pass.Tracks.size(); ++t) {
        EXPECT_EQ(back.Tracks[t].IsUnlockedByDefault, pass.Tracks[t].IsUnlockedByDefault);
        // Each ASSERT on a size protects the loop below it, which indexes both passes with the
        // length of the first.
        ASSERT_EQ(back.Tracks[t].RewardsPerLevel.size(), pass.Tracks[t].RewardsPerLevel.size());
        for (std::size_t l = 0; l < pass.Tracks[t].RewardsPerLevel.size(); ++l) {
            const auto& a = pass.Tracks[t].RewardsPerLevel[l].Items();
            const auto& b = back.Tracks[t].RewardsPerLevel[l].Items();
            ASSERT_EQ(a.size(), b.size());
            // Items are compared by position, so the writer must keep the order of rewards within
            // a level as well as their ids and amounts.
            for (std::size_t i = 0; i < a.size(); ++i) {
                EXPECT_EQ(a[i].UniqueId(), b[i].UniqueId());
                EXPECT_EQ(a[i].Amount(), b[i].Amount());
            }
        }
    }
}

TEST(LiveOpsConfiguration, AFolderWithoutTheBattlePassFileHasNoBattlePass) {
    const ConfigCopy copy;
    std::filesystem::remove(copy.folder.Path() / "battle-pass.json");
    const GameConfigurationAssets assets = GameConfigurationLoader().Load(copy.folder.Path());
    EXPECT_EQ(assets.battlePass, nullptr);
    const TempFolder again;
    GameConfigurationWriter().Write(assets, again.Path());
    // A null pass must leave no file behind. An empty one would not do, because the loader refuses
    // a pass without tracks.
    EXPECT_FALSE(std::filesystem::exists(again.Path() / "battle-pass.json"));
}

TEST(LiveOpsConfiguration, TheImportedBattlePassQuestsLoadAndWriteBackEqual) {
    const ConfigCopy copy;
    const GameConfigurationAssets first = GameConfigurationLoader().Load(copy.folder.Path());
    // The quests are a list of separate assets held directly by GameConfigurationAssets, so having
    // none shows as an empty list and not as null.
    ASSERT_EQ(first.battlePassQuests.size(), 8u);
    const auto& quest = *first.battlePassQuests.front()->Value();
    EXPECT_EQ(first.battlePassQuests.front()->Id(), "daily-defeat-enemies");
    EXPECT_EQ(quest.Id, "daily-defeat-enemies");
    EXPECT_EQ(quest.Reset, BattlePass::BattlePassQuestConfig::ResetMode::Daily);
    EXPECT_EQ(quest.RewardedBattlePassProgress, 40);
    // Condition is held by a base type. The cast gives null for any other kind of condition, which
    // the ASSERT catches before the fields are read.
    const auto condition =
        std::dynamic_pointer_cast<const Quests::GameQuestConditionConfig>(quest.Condition);
    ASSERT_NE(condition, nullptr);
    EXPECT_EQ(condition->Event(), Quests::GameQuestEvent::EnemyDefeated);
    EXPECT_EQ(condition->RequiredAmount(), BigDouble(30));
    // The {0} is kept as written: loading doesn't put the required amount of 30 into the text.
    EXPECT_EQ(condition->Description(), "Defeat {0} enemies");
    EXPECT_EQ(first.battlePassQuests.back()->Value()->Reset,
              BattlePass::BattlePassQuestConfig::ResetMode::Weekly);

    const TempFolder again;
    GameConfigurationWriter().Write(first, again.Path());
    const GameConfigurationAssets second = GameConfigurationLoader().Load(again.Path());
    ASSERT_EQ(second.battlePassQuests.size(), first.battlePassQuests.size());
    // Quests are paired by position, so the round trip must also keep their order in the file.
    for (std::size_t i = 0; i < first.battlePassQuests.size(); ++i) {
        const auto& a = *first.battlePassQuests[i]->Value();
        const auto& b = *second.battlePassQuests[i]->Value();
        EXPECT_EQ(a.Id, b.Id);
        EXPECT_EQ(a.GroupId, b.GroupId);
        EXPECT_EQ(a.Reset, b.Reset);
        EXPECT_EQ(a.ShowOrder, b.ShowOrder);
        EXPECT_EQ(a.RewardedBattlePassProgress, b.RewardedBattlePassProgress);
        // Casting to a reference throws when the type doesn't match, so a condition that came back
        // as another kind ends the test here instead of being read wrongly.
        const auto& ca = dynamic_cast<const Quests::GameQuestConditionConfig&>(*a.Condition);
        const auto& cb = dynamic_cast<const Quests::GameQuestConditionConfig&>(*b.Condition);
        EXPECT_EQ(ca.Event(), cb.Event());
        EXPECT_EQ(ca.RequiredAmount(), cb.RequiredAmount());
        EXPECT_EQ(ca.Description(), cb.Description());
    }
}

TEST(LiveOpsConfiguration, AFolderWithoutTheQuestsFileHasNoQuests) {
    const ConfigCopy copy;
    std::filesystem::remove(copy.folder.Path() / "battle-pass-quests.json");
    const GameConfigurationAssets assets = GameConfigurationLoader().Load(copy.folder.Path());
    EXPECT_TRUE(assets.battlePassQuests.empty());
    const TempFolder again;
    GameConfigurationWriter().Write(assets, again.Path());
    EXPECT_FALSE(std::filesystem::exists(again.Path() / "battle-pass-quests.json"));
}

// One row of the refusal table. The text is the complete content of the file, unlike SpoilCase,
// where one value of the shipped file is changed.
struct Refusal {
    // Used as the end of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    const char* file;
    std::string text;
    // What follows the path and ": " in the message; it begins with the field, or with "(top
    // level)" when the problem concerns the document as a whole.
    std::string problem;
};

class LiveOpsConfigurationRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(LiveOpsConfigurationRefusal, NamesTheFileAndTheField) {
    const auto& c = GetParam();
    const ConfigCopy copy;
    // The other files stay as shipped, so the only damage the loader can meet is in this one.
    copy.Write(c.file, c.text);
    EXPECT_THROW_MESSAGE(GameConfigurationLoader().Load(copy.folder.Path()),
                         Platform::FormatException,
                         (copy.folder.Path() / c.file).generic_string() + ": " + c.problem);
}

// One complete wheel in two adjacent literals that the compiler joins. The row on repeated ids
// puts it into an array twice, which leaves the shared id "w" as the only problem, reported at the
// second entry.
constexpr const char* Wheel =
    R"({"Id": "w", "CostPerSpin": {"UniqueId": "gems", "Amount": 5}, "AdSpinAmount": 1, )"
    R"("FreeSpinAmount": 1, "Rewards": [{"RewardItems": [], "Weight": 1, "IsHighlighted": false}]})";

// A battle pass of two levels with the given requirements and track 0's rewards per level.
std::string Pass(const std::string& required, const std::string& rewards,
                 const std::string& repeatable = "10") {
    // The arguments go into the text unchanged and must be JSON themselves. The requirements need
    // one reward list per entry: "[0, 10]" fits "[[], []]", while "[[]]" gives two entries against
    // one and is refused. The requirements must also rise: in "[0, 10, 10]" level 2 asks for no
    // more than level 1.
    return R"({"Id": "bp", "Title": "", "RequiredProgressPerLevel": )" + required +
           R"(, "Tracks": [{"IsUnlockedByDefault": true, "ProductId": "", "RewardsPerLevel": )" +
           rewards + R"(}], "RepeatableRewards": [], "RepeatableRewardsRequiredProgress": )" +
           repeatable + "}";
}

// A quests file of one quest of id `id` with the given reset, event, progress and amount.
std::string Quest(const std::string& id, const std::string& reset = "\"Daily\"",
                  const std::string& event = "\"StageCleared\"", const std::string& progress = "10",
                  const std::string& amount = "3") {
    // Only the id gets its quotes here. The other arguments are inserted as they are, so names
    // bring their own quotes and numbers go without: "\"Daily\"" but "10". The defaults make a
    // valid quest; a row that spoils a later argument repeats the earlier defaults to reach it.
    return R"({"Id": ")" + id + R"(", "GroupId": "", "Reset": )" + reset +
           R"(, "ShowOrder": 1, "RewardedBattlePassProgress": )" + progress + R"(, "Event": )" +
           event + R"(, "RequiredAmount": )" + amount + R"(, "Description": "Clear {0} stages"})";
}

// Takes the quests as already joined text, so a caller with two of them adds the comma itself.
std::string QuestsFile(const std::string& quests) { return R"({"Quests": [)" + quests + "]}"; }

// Most limits are tried one step outside: -1 for spin amounts, weights and repeatable progress,
// where 0 is still allowed, but 0 for a quest's required amount, which must be above 0. Rules that
// span several fields of the battle pass, such as rising requirements or matching lengths, are
// reported at the top level because no single field is at fault, while a bad single value is
// reported with its own path.
INSTANTIATE_TEST_SUITE_P(
    Files, LiveOpsConfigurationRefusal,
    ::testing::Values(
        Refusal{"TwoWheelsOfOneId", "lucky-wheels.json",
                "[" + std::string(Wheel) + ", " + Wheel + "]", "[1].Id: the id 'w' is used twice"},
        Refusal{
            "ANegativeWeight", "lucky-wheels.json",
            R"([{"Id": "w", "CostPerSpin": {"UniqueId": "gems", "Amount": 5}, "AdSpinAmount": 1, "FreeSpinAmount": 1, "Rewards": [{"RewardItems": [], "Weight": -1, "IsHighlighted": false}]}])",
            "[0].Rewards[0].Weight: expected a weight of at least 0"},
        Refusal{
            "ANegativeSpinAmount", "lucky-wheels.json",
            R"([{"Id": "w", "CostPerSpin": {"UniqueId": "gems", "Amount": 5}, "AdSpinAmount": -1, "FreeSpinAmount": 1, "Rewards": []}])",
            "[0].AdSpinAmount: expected a whole number from 0 to 2147483647, found -1"},
        Refusal{
            "ADrawWithoutCosts", "lucky-draws.json",
            R"({"configs": [{"Id": "d", "Title": "", "MainRewardItemId": "", "CostPerSpin": [], "Items": []}]})",
            "configs[0].CostPerSpin: expected at least one cost per spin"},
        Refusal{
            "AnUnknownRarity", "lucky-draws.json",
            R"({"configs": [{"Id": "d", "Title": "", "MainRewardItemId": "", "CostPerSpin": [[{"UniqueId": "gems", "Amount": 1}]], "Items": [{"Rewards": [], "Weight": 1, "ItemRarity": "Mythic"}]}]})",
            "configs[0].Items[0].ItemRarity: expected Rare, Epic or Legendary (or its number, 0 "
            "to 2), found \"Mythic\""},
        Refusal{"APassWithoutTracks", "battle-pass.json",
                R"({"Id": "bp", "Title": "", "RequiredProgressPerLevel": [0], "Tracks": [], )"
                R"("RepeatableRewards": [], "RepeatableRewardsRequiredProgress": 1})",
                "(top level): BattlePassConfig: tracks is null or empty"},
        Refusal{"ARequirementThatDoesNotIncrease", "battle-pass.json",
                Pass("[0, 10, 10]", "[[], [], []]"),
                "(top level): BattlePassConfig: level 2 has required progress less than or "
                "equal to the "
                "previous level"},
        Refusal{"LevelsWithoutRewards", "battle-pass.json", Pass("[0, 10]", "[[]]"),
                "(top level): BattlePassConfig: required progress per level has different "
                "length than the "
                "number of rewards"},
        Refusal{"ANegativeRepeatableProgress", "battle-pass.json",
                Pass("[0, 10]", "[[], []]", "-1"),
                "RepeatableRewardsRequiredProgress: expected a whole number from 0 to "
                "2147483647, found -1"},
        Refusal{"TwoQuestsOfOneId", "battle-pass-quests.json",
                QuestsFile(Quest("q") + ", " + Quest("q")),
                "Quests[1].Id: the id 'q' is used twice"},
        Refusal{"AnUnknownReset", "battle-pass-quests.json", QuestsFile(Quest("q", "\"Monthly\"")),
                "Quests[0].Reset: expected BattlePass, Daily or Weekly (or its number, 0 to 2), "
                "found \"Monthly\""},
        Refusal{"AnUnknownEvent", "battle-pass-quests.json",
                QuestsFile(Quest("q", "\"Daily\"", "\"BossDefeated\"")),
                "Quests[0].Event: expected EnemyDefeated, StageCleared, ChestOpened or "
                "LevelGained (or its number, 0 to 3), found \"BossDefeated\""},
        Refusal{"ANegativeProgressReward", "battle-pass-quests.json",
                QuestsFile(Quest("q", "\"Daily\"", "\"StageCleared\"", "-5")),
                "Quests[0].RewardedBattlePassProgress: expected a whole number from 0 to "
                "2147483647, found -5"},
        Refusal{"ANothingToCount", "battle-pass-quests.json",
                QuestsFile(Quest("q", "\"Daily\"", "\"StageCleared\"", "10", "0")),
                "Quests[0].RequiredAmount: expected an amount above 0"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Qor::Falvenor::Configuration
