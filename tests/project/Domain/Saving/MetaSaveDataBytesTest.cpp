#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/DateTimeOffset.h"
#include "platform/serialization/BinarySerializer.h"
#include "project/Domain/Saving/MetaSaveData.h"
#include "project/Domain/Saving/UnvalidatedPurchaseSaveData.h"
#include "tests/platform/serialization/HexBytes.h"

namespace Qor::Falvenor::Saving {
namespace {

namespace S = Platform::Serialization;
using Platform::DateTimeOffset;
using Platform::TimeSpan;
using Tests::Hex;
using Tests::HexText;

// The bytes below are written out by hand from the record layout: a member count, one length
// byte per member, then the members in declaration order. Texts: the complement of the UTF-8
// byte count, the UTF-16 unit count, the bytes ("c" is FE FF FF FF 01 00 00 00 63; absent
// FF FF FF FF). Date-times: UTC ticks (8 bytes), the offset in minutes (2 bytes), 6 zero bytes.
// Every member holds a value that no other member of its type holds, so two members that trade
// places change the bytes.

// "gems", 0.99, "EUR", 2025-02-01 10:30:00 +02:00 (08:30 UTC).
constexpr const char* PurchaseBytes =
    "04 0C 08 0B 10 "
    "FB FF FF FF 04 00 00 00 67 65 6D 73 "              // ProductId "gems"
    "AE 47 E1 7A 14 AE EF 3F "                          // SpentLocalizedCurrency 0.99
    "FC FF FF FF 03 00 00 00 45 55 52 "                 // CurrencyCode "EUR"
    "00 F4 04 9E 9A 42 DD 08 78 00 00 00 00 00 00 00";  // PurchaseTimestamp, offset +120

std::shared_ptr<UnvalidatedPurchaseSaveData> Purchase() {
    auto purchase = std::make_shared<UnvalidatedPurchaseSaveData>();
    purchase->ProductId = "gems";
    purchase->SpentLocalizedCurrency = 0.99;
    purchase->CurrencyCode = "EUR";
    purchase->PurchaseTimestamp = DateTimeOffset(2025, 2, 1, 10, 30, 0, TimeSpan(2, 0, 0));
    return purchase;
}

MetaSaveData FullMeta() {
    MetaSaveData meta;
    meta.CloudUserId = "c";
    meta.SDKUserId = "s";
    meta.OtherPlatformUserId = "\xC3\xB6";  // "ö": two UTF-8 bytes, one UTF-16 unit
    meta.FirstSessionTimestamp = DateTimeOffset(2025, 1, 2, 3, 4, 5, TimeSpan(1, 0, 0));
    meta.LastSessionTimestamp = DateTimeOffset(2025, 2, 3, 4, 5, 6, TimeSpan(-5, -30, 0));
    meta.FirstSessionAppVersion = "0.1";
    meta.LastSaveTimestamp = DateTimeOffset(2025, 2, 3, 5, 0, 0, TimeSpan::Zero);
    meta.LastSaveAppVersion = "0.2";
    meta.SessionCount = 12;
    meta.TotalPlaytimeSeconds = 3600.25;
    meta.UnvalidatedIAPSpend = 0.99;
    meta.UnvalidatedPurchases = {Purchase()};
    meta.TotalAdsWatchedCount = 8;
    return meta;
}

const std::string FullMetaBytes =
    std::string(
        "0D 09 09 0A 10 10 0B 10 0B 04 08 08 38 04 "
        "FE FF FF FF 01 00 00 00 63 "                       // 0 CloudUserId "c"
        "FE FF FF FF 01 00 00 00 73 "                       // 1 SDKUserId "s"
        "FD FF FF FF 01 00 00 00 C3 B6 "                    // 2 OtherPlatformUserId "ö"
        "80 D8 2B BC D1 2A DD 08 3C 00 00 00 00 00 00 00 "  // 3 FirstSessionTimestamp, +60
        "00 C1 00 0B 36 44 DD 08 B6 FE 00 00 00 00 00 00 "  // 4 LastSessionTimestamp, -330
        "FC FF FF FF 03 00 00 00 30 2E 31 "                 // 5 FirstSessionAppVersion "0.1"
        "00 08 A9 9C 0F 44 DD 08 00 00 00 00 00 00 00 00 "  // 6 LastSaveTimestamp, +0
        "FC FF FF FF 03 00 00 00 30 2E 32 "                 // 7 LastSaveAppVersion "0.2"
        "0C 00 00 00 "                                      // 8 SessionCount 12
        "00 00 00 00 80 20 AC 40 "                          // 9 TotalPlaytimeSeconds 3600.25
        "AE 47 E1 7A 14 AE EF 3F "                          // 10 UnvalidatedIAPSpend 0.99
        "01 00 00 00 ") +                                   // 11 UnvalidatedPurchases: one,
    PurchaseBytes +                                         //    the purchase above
    " 08 00 00 00";                                         // 12 TotalAdsWatchedCount 8

// A record of a first start: only the user id is there; the rest is absent, zero or empty.
MetaSaveData BareMeta() {
    MetaSaveData meta;
    meta.SDKUserId = "s";
    return meta;
}

constexpr const char* BareMetaBytes =
    "0D 04 09 04 10 10 04 10 04 04 08 08 04 04 "
    "FF FF FF FF "                 // 0 CloudUserId absent
    "FE FF FF FF 01 00 00 00 73 "  // 1 SDKUserId "s"
    "FF FF FF FF "                 // 2 OtherPlatformUserId absent
    "00*16 "                       // 3 FirstSessionTimestamp never set
    "00*16 "                       // 4 LastSessionTimestamp never set
    "FF FF FF FF "                 // 5 FirstSessionAppVersion absent
    "00*16 "                       // 6 LastSaveTimestamp never set
    "FF FF FF FF "                 // 7 LastSaveAppVersion absent
    "00 00 00 00 "                 // 8 SessionCount 0
    "00*8 "                        // 9 TotalPlaytimeSeconds 0
    "00*8 "                        // 10 UnvalidatedIAPSpend 0
    "00 00 00 00 "                 // 11 UnvalidatedPurchases: none
    "00 00 00 00";                 // 12 TotalAdsWatchedCount 0

struct RecordBytesCase {
    const char* name;
    // The record's bytes as this system writes it.
    std::function<std::vector<std::uint8_t>()> write;
    // The given bytes read into the record, then written again.
    std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>&)> reread;
    std::string bytes;
};

void PrintTo(const RecordBytesCase& c, std::ostream* os) { *os << c.name; }

template <class Record>
std::vector<std::uint8_t> Reread(const std::vector<std::uint8_t>& bytes) {
    return S::Serialize(S::Deserialize<Record>(bytes));
}

class RecordBytes : public ::testing::TestWithParam<RecordBytesCase> {};

TEST_P(RecordBytes, AreWrittenMemberByMemberInFileOrder) {
    EXPECT_EQ(HexText(GetParam().write()), HexText(Hex(GetParam().bytes)));
}

TEST_P(RecordBytes, ReadBackIntoTheSameMembers) {
    const auto bytes = Hex(GetParam().bytes);
    EXPECT_EQ(HexText(GetParam().reread(bytes)), HexText(bytes));
}

INSTANTIATE_TEST_SUITE_P(
    MetaAndPurchase, RecordBytes,
    ::testing::Values(RecordBytesCase{"Purchase", [] { return S::Serialize(*Purchase()); },
                                      &Reread<UnvalidatedPurchaseSaveData>, PurchaseBytes},
                      RecordBytesCase{"FullMeta", [] { return S::Serialize(FullMeta()); },
                                      &Reread<MetaSaveData>, FullMetaBytes},
                      RecordBytesCase{"BareMeta", [] { return S::Serialize(BareMeta()); },
                                      &Reread<MetaSaveData>, BareMetaBytes}),
    [](const ::testing::TestParamInfo<RecordBytesCase>& info) { return info.param.name; });

// The reading side member by member, so a failure names the member that went astray.
TEST(MetaSaveDataBytes, EachMemberIsReadFromItsOwnPlace) {
    const auto meta = S::Deserialize<MetaSaveData>(Hex(FullMetaBytes));
    const MetaSaveData expected = FullMeta();
    EXPECT_EQ(meta.CloudUserId, expected.CloudUserId);
    EXPECT_EQ(meta.SDKUserId, expected.SDKUserId);
    EXPECT_EQ(meta.OtherPlatformUserId, expected.OtherPlatformUserId);
    EXPECT_TRUE(meta.FirstSessionTimestamp.EqualsExact(expected.FirstSessionTimestamp));
    EXPECT_TRUE(meta.LastSessionTimestamp.EqualsExact(expected.LastSessionTimestamp));
    EXPECT_EQ(meta.FirstSessionAppVersion, expected.FirstSessionAppVersion);
    EXPECT_TRUE(meta.LastSaveTimestamp.EqualsExact(expected.LastSaveTimestamp));
    EXPECT_EQ(meta.LastSaveAppVersion, expected.LastSaveAppVersion);
    EXPECT_EQ(meta.SessionCount, 12);
    EXPECT_EQ(meta.TotalPlaytimeSeconds, 3600.25);
    EXPECT_EQ(meta.UnvalidatedIAPSpend, 0.99);
    EXPECT_EQ(meta.TotalAdsWatchedCount, 8);
    ASSERT_EQ(meta.UnvalidatedPurchases.size(), 1u);
    const auto& purchase = *meta.UnvalidatedPurchases[0];
    EXPECT_EQ(purchase.ProductId, "gems");
    EXPECT_EQ(purchase.SpentLocalizedCurrency, 0.99);
    EXPECT_EQ(purchase.CurrencyCode, "EUR");
    EXPECT_TRUE(purchase.PurchaseTimestamp.EqualsExact(Purchase()->PurchaseTimestamp));
    EXPECT_EQ(purchase.PurchaseTimestamp.OffsetMinutes(), 120);
}

}  // namespace
}  // namespace Qor::Falvenor::Saving
