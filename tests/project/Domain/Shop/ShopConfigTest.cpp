/*
 * Checks the reading of the shop's configuration, first from the game's own asset file and then
 * from small JSON texts. The asset test guards values that other parts must agree with, such as
 * the ad-free product id in the saved shop record. The refused cases run through one parameterised
 * test, which compares the whole error message, so the file name, the path to the field and the
 * problem are all fixed by it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "platform/core/Exceptions.h"
#include "project/Domain/Shop/ShopConfig.h"
#include "project/Domain/Shop/ShopSaveData.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Shop {
namespace {

// An unset or empty variable falls back to the working directory, in which case the tests must be
// started from the folder that contains assets.
std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("QOR_SOURCE_DIR"); dir && *dir) return dir;
    return std::filesystem::current_path();
}

TEST(ShopConfig, TheGamesShopSharesTheAdFreeProductIdWithTheSavedShopRecord) {
    const ShopConfig config = ShopConfig::Load(Platform::Services::Files(),
                                               SourceDir() / "assets/shop" / ShopConfig::FileName);
    EXPECT_EQ(config.NoAdsOffer.Id, ShopSaveData::AdFreeOfferProductId);
    EXPECT_EQ(config.NoAdsOffer.Price, "$2.99");
    // Stops the test on a wrong count, because the lines below index up to the third offer.
    ASSERT_EQ(config.HardCurrencyOffers.size(), 3u);
    EXPECT_EQ(config.HardCurrencyOffers[0].Id, "com.qor.falvenor.gems1");
    EXPECT_EQ(config.HardCurrencyOffers[0].Price, "$0.99");
    EXPECT_EQ(config.HardCurrencyOffers[2].Rewards.size(), 2u);
    EXPECT_EQ(config.HardCurrencyOffers[2].Rewards[1].UniqueId(), "gear-chest-keys");
    EXPECT_EQ(config.HardCurrencyOffers[2].Rewards[1].Amount().ToDouble(), 3.0);
    // The premium track of the battle pass (assets/tables/battle-pass.csv) is sold as this one.
    ASSERT_TRUE(config.BattlePassOffer.has_value());
    EXPECT_EQ(config.BattlePassOffer->Id, "com.qor.falvenor.battlepass");
    EXPECT_EQ(config.BattlePassOffer->Price, "$4.99");
}

TEST(ShopConfig, AShopWithoutTheBattlePassOfferHasNone) {
    // The battle pass offer is optional and its absence is not an error. The ad-free offer here
    // has no price and is accepted too, whereas a hard currency offer without one is refused in
    // the cases below.
    const ShopConfig config = ShopConfig::Parse(
        R"({"NoAdsOffer": {"Title": "", "Id": "a"}, "HardCurrencyOffers": []})", "shop.json");
    EXPECT_FALSE(config.BattlePassOffer.has_value());
}

struct RefusedCase {
    const char* name;
    const char* json;
    const char* message;
};
// Found by the test framework through the type's namespace, so a failing case is shown by its name
// instead of by its raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedShopConfigs : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedShopConfigs, NameTheFieldAndTheProblem) {
    EXPECT_THROW_MESSAGE(ShopConfig::Parse(GetParam().json, "shop.json"), Platform::FormatException,
                         GetParam().message);
}

// Each case has a single defect. For a repeated id the message blames the later user of it, in the
// order ad-free offer, battle pass offer, hard currency offers: a pack that reuses the battle pass
// id 'p' is reported at HardCurrencyOffers[0].Id. List positions in the messages count from 0, so
// a new check should report its field in the same way.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedShopConfigs,
    ::testing::Values(
        RefusedCase{"no ad-free offer", R"({"HardCurrencyOffers": []})",
                    "shop.json: NoAdsOffer: missing"},
        RefusedCase{"repeated id",
                    R"({"NoAdsOffer": {"Title": "", "Id": "a"}, "HardCurrencyOffers": [
                        {"Id": "a", "Price": "1", "Rewards": []}]})",
                    "shop.json: HardCurrencyOffers[0].Id: the offer id 'a' is used twice"},
        RefusedCase{"negative amount",
                    R"({"NoAdsOffer": {"Title": "", "Id": "a"}, "HardCurrencyOffers": [
                        {"Id": "b", "Price": "1", "Rewards": [{"UniqueId": "gem", "Amount": -1}]}]})",
                    "shop.json: HardCurrencyOffers[0].Rewards[0].Amount: negative"},
        RefusedCase{"price missing",
                    R"({"NoAdsOffer": {"Title": "", "Id": "a"}, "HardCurrencyOffers": [
                        {"Id": "b", "Rewards": []}]})",
                    "shop.json: HardCurrencyOffers[0].Price: missing"},
        RefusedCase{"battle pass offer sharing the ad-free id",
                    R"({"NoAdsOffer": {"Title": "", "Id": "a"},
                        "BattlePassOffer": {"Title": "", "Id": "a"}, "HardCurrencyOffers": []})",
                    "shop.json: BattlePassOffer.Id: the offer id 'a' is used twice"},
        RefusedCase{"battle pass offer without id",
                    R"({"NoAdsOffer": {"Title": "", "Id": "a"},
                        "BattlePassOffer": {"Title": ""}, "HardCurrencyOffers": []})",
                    "shop.json: BattlePassOffer.Id: missing"},
        RefusedCase{"pack sharing the battle pass id",
                    R"({"NoAdsOffer": {"Title": "", "Id": "a"},
                        "BattlePassOffer": {"Title": "", "Id": "p"}, "HardCurrencyOffers": [
                        {"Id": "p", "Price": "1", "Rewards": []}]})",
                    "shop.json: HardCurrencyOffers[0].Id: the offer id 'p' is used twice"}));

}  // namespace
}  // namespace Qor::Falvenor::Shop
