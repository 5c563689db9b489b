/*
 * Pins the text of the game's id constants and the rules for ids built at run time. One table
 * compares each listed constant with a literal. The separate tests cover what a table of pairs
 * cannot show: two constants that share a name but not a text, the list of income sources, and the
 * pipeline keys made from a prefix and a source id.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "project/Domain/Constants/AdIds.h"
#include "project/Domain/Constants/IncomeGeneratorIds.h"
#include "project/Domain/Constants/InjectionIds.h"
#include "project/Domain/Constants/ItemIds.h"
#include "project/Domain/Constants/ProcessingPipelineIds.h"
#include "project/Domain/Constants/SceneIds.h"
#include "project/Domain/Constants/ShopIds.h"

namespace Qor::Falvenor {
namespace {

struct IdCase {
    // Taken from the code under test, while the text below is written out by hand; deriving one
    // from the other would make the check meaningless.
    std::string_view constant;
    std::string_view text;
};

class GameIds : public ::testing::TestWithParam<IdCase> {};

// Saved games, container keys and advertisement placements are keyed by these texts: a changed
// text loses data or breaks a look-up, so each one is pinned.
TEST_P(GameIds, HoldTheirFixedText) { EXPECT_EQ(GetParam().constant, GetParam().text); }

// Changing a constant's text fails its row here, which is the moment to think of data already
// stored under the old text. A new constant is not picked up by itself: it needs its own row.
INSTANTIATE_TEST_SUITE_P(
    AllIds, GameIds,
    ::testing::Values(
        IdCase{AdIds::InstantIncome, "InstantIncome"}, IdCase{AdIds::IncomeBuff, "IncomeBuff"},
        IdCase{AdIds::DoubleIdleIncome, "DoubleIdleIncome"},
        IdCase{AdIds::RandomShopReroll, "RandomShopReroll"},
        IdCase{ItemIds::GearChestKeys, "gear-chest-keys"}, IdCase{ItemIds::Energy, "energy"},
        IdCase{ItemIds::InfiniteEnergyPrefix, "infinite-energy-"},
        IdCase{ItemIds::Currencies::SoftCurrency, "soft-currency"},
        IdCase{ItemIds::Currencies::HardCurrency, "hard-currency"},
        IdCase{ItemIds::Inventories::MatchInventory, "match-inventory"},
        IdCase{ItemIds::Match::MatchCurrency, "match-currency"},
        IdCase{SceneIds::PopUpBackground, "s_PopUpBackground"},
        IdCase{SceneIds::OverlayText, "s_OverlayText"},
        IdCase{SceneIds::OnboardingOverlay, "s_OnboardingOverlay"},
        IdCase{SceneIds::NavigationBar, "s_NavigationBar"},
        IdCase{SceneIds::OfferHUD, "s_OfferHUD"}, IdCase{SceneIds::TopBar, "s_TopBar"},
        IdCase{SceneIds::IapRequestOverlay, "s_IapRequestOverlay"},
        IdCase{SceneIds::ScreenEffectsOverlay, "s_ScreenEffectsOverlay"},
        IdCase{SceneIds::DebugMenu, "s_DebugMenu"}, IdCase{SceneIds::Game, "s_Game"},
        IdCase{SceneIds::TooltipOverlay, "s_TooltipOverlay"},
        IdCase{SceneIds::GameHud, "s_GameHud"}, IdCase{SceneIds::Loading, "s_Loading"},
        IdCase{SceneIds::Pages::Game, "s_GamePage"}, IdCase{SceneIds::Pages::Shop, "s_ShopPage"},
        IdCase{SceneIds::Pages::LuckyDrawPage, "s_LuckyDrawPage"},
        IdCase{SceneIds::Pages::BattlePassPage, "s_BattlePassPage"},
        IdCase{SceneIds::PopUps::SettingsPopUp, "s_SettingsPopUp"},
        IdCase{SceneIds::PopUps::IdlePopUp, "s_IdlePopUp"},
        IdCase{SceneIds::PopUps::RewardsPopUp, "s_RewardsPopUp"},
        IdCase{SceneIds::PopUps::CloudSaveOverwritePopUp, "s_CloudSaveOverwritePopUp"},
        IdCase{SceneIds::PopUps::NoAdsOfferPopUp, "s_NoAdsOfferPopUp"},
        IdCase{SceneIds::PopUps::LuckyWheelPopUp, "s_LuckyWheelPopUp"},
        IdCase{SceneIds::PopUps::GearChestPopUp, "s_GearChestPopUp"},
        IdCase{ShopIds::OfferCategories::SpecialOffersCategoryId, "SpecialOffers"},
        IdCase{ShopIds::OfferCategories::HardCurrencyOffersCategoryId, "HardCurrencyOffers"},
        IdCase{InjectionIds::SDKUserId, "SDKUserId"},
        IdCase{IncomeGeneratorIds::LemonadeStand, "LemonadeStand"},
        IdCase{ProcessingPipelineIds::GlobalIncome, "GlobalIncome"}));

// Both constants are called Game and differ only by the nested Pages scope, so they are easy to
// mix up: one is "s_Game", the other "s_GamePage".
TEST(GameIdsEdges, TheBattleSceneAndTheGamePageAreDifferentScenes) {
    EXPECT_NE(SceneIds::Game, SceneIds::Pages::Game);
}

TEST(GameIdsEdges, EveryIncomeSourceIsLemonadeStandAlone) {
    // The list is read twice from fresh iterators to show that going through All does not use it
    // up: both passes must give the same ids.
    std::vector<std::string_view> first(IncomeGeneratorIds::All.begin(),
                                        IncomeGeneratorIds::All.end());
    std::vector<std::string_view> second(IncomeGeneratorIds::All.begin(),
                                         IncomeGeneratorIds::All.end());
    // The whole list is compared, so adding an income source to All fails here until this
    // expectation is extended.
    EXPECT_EQ(first, std::vector<std::string_view>{"LemonadeStand"});
    EXPECT_EQ(first, second);
}

// A key is a fixed prefix, a hyphen and the source id, so one source gets separate keys for its
// income and its frequency.
TEST(GameIdsEdges, IncomePipelineKeysAreDistinctPrefixedIds) {
    const std::string income = ProcessingPipelineIds::GetIncomeFromIncomeSourceId("LemonadeStand");
    const std::string frequency =
        ProcessingPipelineIds::GetIncomeFrequencyFromIncomeSourceId("LemonadeStand");
    EXPECT_EQ(income, "Income-LemonadeStand");
    EXPECT_EQ(frequency, "IncomeFrequency-LemonadeStand");
    // Neither key may equal the global one, or a processor meant for a single source would be
    // looked up under the key for all income.
    EXPECT_NE(income, ProcessingPipelineIds::GlobalIncome);
    EXPECT_NE(frequency, ProcessingPipelineIds::GlobalIncome);
    // An empty id is not refused: the result is the bare prefix with its hyphen, so callers have
    // to pass a real id to get a key that names a source.
    EXPECT_EQ(ProcessingPipelineIds::GetIncomeFromIncomeSourceId(""), "Income-");
    EXPECT_EQ(ProcessingPipelineIds::GetIncomeFrequencyFromIncomeSourceId(""), "IncomeFrequency-");
}

}  // namespace
}  // namespace Qor::Falvenor
