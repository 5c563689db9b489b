/*
 * Checks the controller that keeps bought counts per offer id in a shared save record. Making the
 * controller rewrites the stored keys in place, turning dots into "DOT" and merging keys that
 * become equal. After Initialize, each id sent through the fake shop's subject raises a count in
 * that same record and sends a change signal, until Dispose ends it. The tests keep their own
 * pointer to the record and read the results straight from it.
 */
#include "project/Domain/Shop/ShopSaveDataController.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/rx/Subject.h"
#include "platform/serialization/BinarySerializer.h"

namespace Qor::Falvenor::Shop {
namespace {

namespace S = Platform::Serialization;

// Lets a test act as the shop: an id passed to purchases.OnNext reaches the controller as a
// purchased offer.
class FakeShop final : public IShopOfferPurchases {
public:
    Platform::Rx::Observable<std::string> OnShopOfferPurchased() override { return purchases; }
    Platform::Rx::Subject<std::string> purchases;
};

using Entries = std::vector<std::pair<std::string, std::int32_t>>;

// Copies the map in its own iteration order, so a comparison with a written list also fails when
// an entry changes place, not just when a count differs.
Entries EntriesOf(const ShopSaveData& record) {
    Entries entries;
    for (const auto& [key, count] : record.BoughtCountByOfferId) entries.emplace_back(key, count);
    return entries;
}

struct ConversionCase {
    const char* name;
    Entries stored;
    Entries loaded;
};

class StoredKeys : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(StoredKeys, AreConvertedWhenTheControllerIsMade) {
    auto record = std::make_shared<ShopSaveData>();
    for (const auto& [key, count] : GetParam().stored) record->BoughtCountByOfferId.Add(key, count);
    // Conversion is done by the constructor on the shared record, so the result can be read
    // without calling Initialize.
    ShopSaveDataController controller(std::make_shared<FakeShop>(), record);
    EXPECT_EQ(EntriesOf(*record), GetParam().loaded);
}

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

// In the meeting case 2 + 5 gives 7 and the merged entry keeps the place of a.b, ahead of q. In
// the last case Max + 1 would overflow an int32, so the count stays at Max.
INSTANTIATE_TEST_SUITE_P(
    Keys, StoredKeys,
    ::testing::Values(
        ConversionCase{"Empty", {}, {}},
        ConversionCase{"DotsBecomeDOT", {{"x.y", 2}, {"z", 1}}, {{"xDOTy", 2}, {"z", 1}}},
        ConversionCase{"EveryDot", {{"a.b.c", 3}}, {{"aDOTbDOTc", 3}}},
        // Two stored keys that meet after conversion add up instead of failing every start-up.
        ConversionCase{
            "MeetingKeysAddUp", {{"a.b", 2}, {"q", 1}, {"aDOTb", 5}}, {{"aDOTb", 7}, {"q", 1}}},
        ConversionCase{
            "SumsAreHeldAtTheLargestCount", {{"a.b", Max}, {"aDOTb", 1}}, {{"aDOTb", Max}}}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) {
        return std::string(info.param.name);
    });

class ShopPurchases : public ::testing::Test {
protected:
    ShopPurchases() {
        // The controller already exists here, so signals counts what is sent after construction.
        subscription = controller.OnSaveDataChangedAsObservable().Subscribe([this] { ++signals; });
    }

    static std::shared_ptr<ShopSaveData> Stored() {
        auto stored = std::make_shared<ShopSaveData>();
        stored->BoughtCountByOfferId.Add("x.y", 2);
        stored->BoughtCountByOfferId.Add("z", 1);
        return stored;
    }

    // Members are built in this order and destroyed in reverse: the controller needs shop and
    // record first, and the subscription goes before the counter its callback writes to.
    std::shared_ptr<FakeShop> shop = std::make_shared<FakeShop>();
    std::shared_ptr<ShopSaveData> record = Stored();
    ShopSaveDataController controller{shop, record};
    int signals = 0;
    Platform::Rx::Disposable subscription;
};

TEST_F(ShopPurchases, EachPurchaseCountsUnderTheConvertedKeyAndSignals) {
    controller.Initialize();
    EXPECT_EQ(signals, 1);
    shop->purchases.OnNext("x.y");
    shop->purchases.OnNext("new.offer");
    // x.y goes from 2 to 3 under its converted key, while new.offer had no entry and is added last
    // with 1. The signals are one from Initialize and one from each purchase.
    EXPECT_EQ(EntriesOf(*record), (Entries{{"xDOTy", 3}, {"z", 1}, {"newDOToffer", 1}}));
    EXPECT_EQ(signals, 3);
}

TEST_F(ShopPurchases, NothingIsCountedBeforeInitializeOrAfterDispose) {
    // Sent before the controller listens, and not replayed later: z keeps its stored 1.
    shop->purchases.OnNext("z");
    controller.Initialize();
    controller.Dispose();
    EXPECT_FALSE(controller.IsInitialized());
    shop->purchases.OnNext("z");
    EXPECT_EQ(record->BoughtCountByOfferId.At("z"), 1);
    EXPECT_EQ(signals, 1);
}

TEST_F(ShopPurchases, AStoredDottedAdFreeCountLoadsUnderItsKeyAlone) {
    ShopSaveData stored;
    stored.BoughtCountByOfferId.Add(std::string(ShopSaveData::AdFreeOfferProductId), 1);
    // Reading the record back already moves the dotted key, so the controller must find one
    // converted entry and leave its count at 1 rather than add to it.
    auto loaded =
        std::make_shared<ShopSaveData>(S::Deserialize<ShopSaveData>(S::Serialize(stored)));
    ShopSaveDataController loadedController(shop, loaded);
    EXPECT_EQ(
        EntriesOf(*loaded),
        (Entries{{ShopSaveData::StripDotsFromOfferId(ShopSaveData::AdFreeOfferProductId), 1}}));
}

TEST(ShopSaveDataControllerArguments, RefuseMissingInputs) {
    EXPECT_THROW(ShopSaveDataController(nullptr, std::make_shared<ShopSaveData>()),
                 Platform::ArgumentNullException);
    EXPECT_THROW(ShopSaveDataController(std::make_shared<FakeShop>(), nullptr),
                 Platform::ArgumentNullException);
}

}  // namespace
}  // namespace Qor::Falvenor::Shop
