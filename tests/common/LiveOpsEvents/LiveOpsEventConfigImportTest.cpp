/*
 * Checks how a live-ops event asset takes in a CSV table of schedules. Each test sends rows
 * through `Imported` into its own asset and compares the whole resulting list, so order counts as
 * well as values. Importing twice into one asset shows how a new table merges with the earlier
 * list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/CSVParsing/CSVTableReader.h"
#include "common/CSVParsing/Table.h"
#include "common/LiveOpsEvents/LiveOpsEventConfigCollectionReactiveAsset.h"

namespace Qor::LiveOpsEvents::Tests {
namespace {

constexpr const char* Header =
    "Id,StartTimestampInSeconds,EndTimestampInSeconds,RestartWhenOver,RestartWaitTimeInSeconds\n";

// Returns the list by value, so an earlier result does not change with a later import.
std::vector<LiveOpsEventLocalConfig> Imported(LiveOpsEventConfigCollectionReactiveAsset& asset,
                                              const std::string& rows) {
    asset.Import(Parsing::ReadCSVTable(std::string(Header) + rows, "live-ops-events.csv"));
    return *asset.DefaultList();
}

TEST(LiveOpsEventConfigImport, ReadsEveryColumnOfEachSchedule) {
    LiveOpsEventConfigCollectionReactiveAsset asset;
    EXPECT_EQ(Imported(asset,
                       "wheel,1700000000,1700086400,true,3600\n"
                       "draw,1700000000,1700600000,false,0"),
              (std::vector<LiveOpsEventLocalConfig>{{"wheel", 1700000000, 1700086400, true, 3600},
                                                    {"draw", 1700000000, 1700600000, false, 0}}));
}

TEST(LiveOpsEventConfigImport, KeepsTheListedOrderAppendsNewIdsAndDropsMissingOnes) {
    LiveOpsEventConfigCollectionReactiveAsset asset;
    Imported(asset, "wheel,1,2,true,3\ndraw,4,5,false,6\nshop,7,8,true,9");
    // The order wheel, draw, shop outranks the new table's order: wheel and shop keep their
    // places, draw goes, and pass lands last although its row comes first.
    EXPECT_EQ(
        Imported(asset, "pass,10,20,false,0\nshop,70,80,false,90\nwheel,1,2,true,30"),
        (std::vector<LiveOpsEventLocalConfig>{
            {"wheel", 1, 2, true, 30}, {"shop", 70, 80, false, 90}, {"pass", 10, 20, false, 0}}));
}

TEST(LiveOpsEventConfigImport, ACellThatDoesNotConvertLeavesTheListAsItWas) {
    LiveOpsEventConfigCollectionReactiveAsset asset;
    Imported(asset, "wheel,1,2,true,3");
    // The wheel row converts before `soon` fails, so this also covers a table that is partly
    // readable.
    EXPECT_ANY_THROW(Imported(asset, "wheel,1,2,true,3\ndraw,soon,5,false,6"));
    EXPECT_EQ(*asset.DefaultList(),
              (std::vector<LiveOpsEventLocalConfig>{{"wheel", 1, 2, true, 3}}));
}

}  // namespace
}  // namespace Qor::LiveOpsEvents::Tests
