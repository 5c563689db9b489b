/*
 * Checks the battle pass configuration in two ways: Validate against small hand-built configs, and
 * Import against CSV text. The validation cases supply only level requirements and reward counts,
 * because the rules under test look at numbers and sizes. The import tests read a generated
 * ten-level table, load an asset by id, let it pick out the rows of that id and then inspect its
 * default config. The last test sends the game's own table down the same path, so an edit to that
 * table can fail here too.
 */
#include "common/BattlePass/BattlePassConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/BattlePass/BattlePassConfigReactiveAsset.h"
#include "common/CSVParsing/CSVTableReader.h"
#include "common/CSVParsing/Table.h"
#include "tests/support/Assertions.h"

namespace Qor::BattlePass {
namespace {

using Items::SerializableInventoryItemCollection;

// Builds a config from bare numbers: one track per entry of rewardsPerTrack, each holding that
// many default-made reward collections. An empty rewardsPerTrack gives a config without tracks,
// which the NoTracks case relies on.
BattlePassConfig Config(std::vector<int> required, std::vector<int> rewardsPerTrack) {
    BattlePassConfig config;
    config.RequiredProgressPerLevel.assign(required.begin(), required.end());
    for (int count : rewardsPerTrack) {
        BattlePassConfig::BattlePassTrackConfig track;
        track.RewardsPerLevel.resize(count);
        config.Tracks.push_back(track);
    }
    return config;
}

struct ValidationCase {
    const char* name;
    std::vector<int> required;
    std::vector<int> rewardsPerTrack;
    const char* message;  // "" when valid
};

class BattlePassConfigValidation : public ::testing::TestWithParam<ValidationCase> {};

// An empty message marks a config that must pass. Otherwise the exception type and the message are
// both checked, so a case also pins down which rule fires and which index it names.
TEST_P(BattlePassConfigValidation, RaisesTheFirstFailedRule) {
    const ValidationCase& c = GetParam();
    const BattlePassConfig config = Config(c.required, c.rewardsPerTrack);
    if (std::string(c.message).empty())
        EXPECT_NO_THROW(config.Validate());
    else
        EXPECT_THROW_MESSAGE(config.Validate(), Platform::Exception, c.message);
}

// Tracks and levels are counted from 0 in the messages. {3, 2} blames track 1, and {0, 10, 10}
// blames level 2, whose 10 is not above the 10 of level 1. {-1, 10} blames level 0 although
// nothing precedes it, while the last case shows that a start of 0 passes.
INSTANTIATE_TEST_SUITE_P(
    BattlePass, BattlePassConfigValidation,
    ::testing::Values(
        ValidationCase{"NoTracks", {0, 10}, {}, "BattlePassConfig: tracks is null or empty"},
        ValidationCase{"TrackWithFewerRewards",
                       {0, 10},
                       {3, 2},
                       "BattlePassConfig: track 1 has different number of rewards than the first "
                       "track"},
        ValidationCase{"RequirementsOfAnotherLength",
                       {0, 10},
                       {3, 3},
                       "BattlePassConfig: required progress per level has different length than "
                       "the number of rewards"},
        ValidationCase{"RepeatedRequirement",
                       {0, 10, 10},
                       {3, 3},
                       "BattlePassConfig: level 2 has required progress less than or equal to "
                       "the previous level"},
        ValidationCase{"NegativeStart",
                       {-1, 10},
                       {2},
                       "BattlePassConfig: level 0 has required progress less than or equal to "
                       "the previous level"},
        ValidationCase{"StrictlyIncreasing", {0, 10, 25}, {3, 3}, ""}),
    [](const ::testing::TestParamInfo<ValidationCase>& info) {
        // GoogleTest needs these names to be unique and made of letters and digits, so a new case
        // must not have spaces or punctuation in its name.
        return std::string(info.param.name);
    });

// Makes a record "bp" of ten rows, followed by a record "other". Only the first row of bp carries
// the id and the repeatable reward; the rows after it leave the Id cell empty and so continue the
// record. Row 3, for example, reads ",30,gold:3,,gems:3,,keys:1,,".
std::string TenLevels(const std::string& extraHeader = {}, const std::string& extraCell = {}) {
    std::string text =
        "Id,RequiredProgress,RewardsTrack0.Rewards,RewardsTrack0.Rewards.Int,"
        "RewardsTrack1.Rewards,RewardsTrack1.Rewards.String,RewardsTrack2.Rewards,"
        "RepeatableRewards,RepeatableRewards.RequiredProgress" +
        extraHeader + "\n";
    for (int level = 1; level <= 10; ++level) {
        text += (level == 1 ? "bp," : ",") + std::to_string(level * 10) +
                ",gold:" + std::to_string(level) + ",,gems:" + std::to_string(level) + ",,keys:1," +
                (level == 1 ? "gold:500,20" : ",") + (level == 1 ? extraCell : "") + "\n";
    }
    // A new Id ends the bp record. If this row were taken into it, the level count checked below
    // would be 12 instead of 11.
    text += "other,5,gold:1,,gems:1,,,gold:1,7";  // no line feed after the last row
    return text;
}

TEST(BattlePassConfigImport, TenRowsGiveElevenLevelsAndTracksUpToTheFirstUntypedOne) {
    const Parsing::Table table = Parsing::ReadCSVTable(TenLevels(), "battle-pass.csv");
    auto asset = ReactiveAssets::LoadAsset<BattlePassConfigReactiveAsset>("bp");
    asset->Import(table);
    const auto& config = asset->DefaultConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->Id, "bp");
    // The import puts a level 0 ahead of the rows, with requirement 0 and no rewards, so table row
    // n ends up at index n. Ten rows give 11 entries, and index 10 holds 10 * 10 = 100.
    ASSERT_EQ(config->RequiredProgressPerLevel.size(), 11u);
    EXPECT_EQ(config->RequiredProgressPerLevel[0], 0);
    EXPECT_EQ(config->RequiredProgressPerLevel[10], 100);
    ASSERT_EQ(config->Tracks.size(), 2u);  // track 2 has a rewards column but no typed one
    for (const auto& track : config->Tracks) {
        ASSERT_EQ(track.RewardsPerLevel.size(), 11u);
        EXPECT_TRUE(track.RewardsPerLevel[0].Items().empty());
    }
    EXPECT_EQ(config->Tracks[1].RewardsPerLevel[3].Items().at(0).UniqueId(), "gems");
    EXPECT_EQ(config->Tracks[1].RewardsPerLevel[3].Items().at(0).Amount(), BigDouble(3.0));
    EXPECT_EQ(config->RepeatableRewards.Items().at(0).Amount(), BigDouble(500.0));
    EXPECT_EQ(config->RepeatableRewardsRequiredProgress, 20);
    EXPECT_NO_THROW(config->Validate());
}

// The table has no column for Title, IsUnlockedByDefault or Purchase. The second import must
// therefore refill the existing config and its tracks in place; building fresh ones would lose
// these values.
TEST(BattlePassConfigImport, AReimportKeepsTheHandSetFieldsOfTheTracksThatRemain) {
    auto asset = ReactiveAssets::LoadAsset<BattlePassConfigReactiveAsset>("bp");
    asset->Import(Parsing::ReadCSVTable(TenLevels(), "battle-pass.csv"));
    // Keeps its own pointer to the first config, so the comparison after the second import can
    // tell an updated object from a replacement.
    auto config = asset->DefaultConfig();
    config->Title = "Season 1";
    auto purchase = std::make_shared<InAppPurchases::ConsumableInAppPurchaseReactiveAsset>("p");
    config->Tracks[0].IsUnlockedByDefault = true;
    config->Tracks[1].Purchase = purchase;
    config->Tracks.push_back({});  // a third track the table no longer has
    asset->Import(Parsing::ReadCSVTable(TenLevels(), "battle-pass.csv"));
    EXPECT_EQ(asset->DefaultConfig(), config);
    EXPECT_EQ(config->Title, "Season 1");
    ASSERT_EQ(config->Tracks.size(), 2u);
    EXPECT_TRUE(config->Tracks[0].IsUnlockedByDefault);
    EXPECT_EQ(config->Tracks[1].Purchase, purchase);
}

TEST(BattlePassConfigImport, AFailingTableChangesNothing) {
    auto asset = ReactiveAssets::LoadAsset<BattlePassConfigReactiveAsset>("bp");
    asset->Import(Parsing::ReadCSVTable(TenLevels(), "battle-pass.csv"));
    // A copy of the numbers, taken because a half-finished import would alter the config itself.
    const auto before = asset->DefaultConfig()->RequiredProgressPerLevel;
    std::string broken = TenLevels();
    // Puts text where the first bp row has its required progress. The import has to notice this
    // before it changes the config it already holds.
    broken.replace(broken.find("bp,10"), 5, "bp,xx");
    EXPECT_ANY_THROW(asset->Import(Parsing::ReadCSVTable(broken, "battle-pass.csv")));
    EXPECT_EQ(asset->DefaultConfig()->RequiredProgressPerLevel, before);

    // An id that is in neither record fails the import, and the asset is left without a default
    // config rather than with an empty one.
    auto missing = ReactiveAssets::LoadAsset<BattlePassConfigReactiveAsset>("absent");
    EXPECT_THROW(missing->Import(Parsing::ReadCSVTable(TenLevels(), "battle-pass.csv")),
                 Platform::KeyNotFoundException);
    EXPECT_EQ(missing->DefaultConfig(), nullptr);
}

// The text of the game's battle pass table, without its last line feed (as the import tool
// reads it).
std::string GameBattlePassTable() {
    const char* dir = std::getenv("QOR_SOURCE_DIR");
    // A variable that is unset or empty falls back to the working directory, so the test then has
    // to be started from the source root.
    const std::filesystem::path root = dir && *dir ? dir : ".";
    std::ifstream in(root / "assets" / "tables" / "battle-pass.csv", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string table = text.str();
    if (!table.empty() && table.back() == '\n') table.pop_back();
    return table;
}

TEST(BattlePassConfigImport, TheGamesTableImportsAValidPassOfAFreeAndAPremiumTrack) {
    const std::string text = GameBattlePassTable();
    ASSERT_FALSE(text.empty()) << "assets/tables/battle-pass.csv was not found";
    auto asset = ReactiveAssets::LoadAsset<BattlePassConfigReactiveAsset>("battle-pass");
    asset->Import(Parsing::ReadCSVTable(text, "assets/tables/battle-pass.csv"));
    const auto& config = asset->DefaultConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_NO_THROW(config->Validate());
    EXPECT_EQ(config->RequiredProgressPerLevel.size(), 31u);  // level 0 and 30 claimable levels
    ASSERT_EQ(config->Tracks.size(), 2u);
    const std::set<std::string> gameItems{"soft-currency", "hard-currency", "gear-chest-keys"};
    // Level 0 is skipped because the import leaves it without rewards. Each later level must grant
    // something on both tracks, and only items from the set above.
    for (const auto& track : config->Tracks)
        for (std::size_t level = 1; level < track.RewardsPerLevel.size(); ++level) {
            ASSERT_FALSE(track.RewardsPerLevel[level].Items().empty()) << "level " << level;
            for (const auto& item : track.RewardsPerLevel[level])
                EXPECT_EQ(gameItems.count(item.UniqueId()), 1u) << item.UniqueId();
        }
    ASSERT_EQ(config->RepeatableRewards.Items().size(), 1u);
    EXPECT_EQ(config->RepeatableRewards.Items()[0].UniqueId(), "soft-currency");
    EXPECT_GT(config->RepeatableRewardsRequiredProgress, 0);
}

}  // namespace
}  // namespace Qor::BattlePass
