/*
 * Checks an inventory that joins amounts from a cloud document with an ordinary local inventory. A
 * test writes an "items" array to the signed-in user's document with server access, runs frames of
 * the loop so that the fetch and the listener can deliver, and reads the amounts back through the
 * controller. The controller keeps the ids "gems" and "tickets" itself and hands another id, such
 * as "gold", to the inner inventory. Cloud reading needs Initialize as well as a document store
 * and a user id, which may be set before or after that call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/Inventory/Inventory.h"
#include "common/ServerInventory/ServerInventoryController.h"
#include "platform/core/Log.h"
#include "platform/kits/Cloud/CloudValue.h"
#include "tests/support/LocalCloudFixture.h"

namespace Qor::ServerInventory {
namespace {

namespace Cloud = Platform::Kits::Cloud;
using Cloud::CloudArray;
using Cloud::CloudFields;

// Takes the amount as a CloudValue rather than a number, so that a test can also store a wrong
// type such as the text "many".
CloudFields Entry(const char* id, Cloud::CloudValue amount) {
    return CloudFields{{"id", id}, {"amount", std::move(amount)}};
}

class ServerInventoryTest : public ::testing::Test {
protected:
    ServerInventoryTest() { user = fixture.SignInAnonymously(); }

    // The write is finished when this returns, yet the controller learns of it only in later
    // frames. A failed ASSERT_TRUE leaves just this helper, not the calling test.
    void Write(CloudArray items) {
        auto written = fixture.cloud->ServerDocuments()
                           .Collection("server-inventories")
                           .Document(user)
                           .SetAsync(CloudFields{{"items", std::move(items)}});
        ASSERT_TRUE(written.IsCompletedSuccessfully());
    }
    void Frames(int count = 3) { fixture.loop.RunFrames(count); }
    void Ready() {
        store->Set(std::make_shared<Cloud::DocumentStore>(fixture.cloud->Documents()));
        userId->Set(user);
    }

    Platform::LogCapture log;
    Testing::LocalCloudFixture fixture;
    std::string user;
    std::shared_ptr<Items::Inventory> inner = std::make_shared<Items::Inventory>();
    std::shared_ptr<Platform::Rx::ReactiveProperty<std::shared_ptr<Cloud::DocumentStore>>> store =
        std::make_shared<Platform::Rx::ReactiveProperty<std::shared_ptr<Cloud::DocumentStore>>>();
    std::shared_ptr<Platform::Rx::ReactiveProperty<std::string>> userId =
        std::make_shared<Platform::Rx::ReactiveProperty<std::string>>();
    // Declared last because members are built in declaration order and this one takes inner, store
    // and userId. Both properties are still unset at this point; Ready fills them.
    ServerInventoryController inventory{inner, store, userId, {"gems", "tickets"}};
};

TEST_F(ServerInventoryTest, ReadsTheDocumentOnceTheUserAndStoreAreThere) {
    Write(CloudArray{Entry("gems", 5)});
    inventory.Initialize();
    Frames();
    EXPECT_FALSE(inventory.Contains("gems"));
    Ready();
    Frames();
    EXPECT_TRUE(inventory.CanAfford("gems", BigDouble(5)));
    EXPECT_FALSE(inventory.CanAfford("gems", BigDouble(6)));
    EXPECT_EQ(inventory.GetItem("gems")->Amount(), BigDouble(5));
    EXPECT_TRUE(inventory.Items().empty());
}

TEST_F(ServerInventoryTest, FollowsLaterChangesOfTheDocumentOnTheMainThread) {
    Write(CloudArray{Entry("gems", 5)});
    Ready();
    inventory.Initialize();
    Frames();
    // The reference is kept across the next write, so the controller has to update this property
    // in place instead of replacing it.
    auto& gems = inventory.GetItemAmount("gems");
    Write(CloudArray{Entry("gems", 7.5), Entry("tickets", 2)});
    EXPECT_EQ(gems.Value(), BigDouble(5));
    Frames();
    // Halves go to the even neighbour: 7.5 becomes 8 here, and 2.5 becomes 2 in the test of
    // fractional amounts.
    EXPECT_EQ(gems.Value(), BigDouble(8));
    EXPECT_EQ(inventory.GetItem("tickets")->Amount(), BigDouble(2));
    inventory.Dispose();
    Write(CloudArray{Entry("gems", 1)});
    Frames();
    EXPECT_EQ(gems.Value(), BigDouble(8));
}

TEST_F(ServerInventoryTest, ForeignIdsAreLoggedAndEntriesWithoutIdOrAmountSkipped) {
    // Entry 3 is no map and is passed over without an error message. Entry 4 must still be read
    // after the bad ones before it.
    Write(CloudArray{CloudFields{{"amount", 3}}, Entry("coins", 4), CloudFields{{"id", "gems"}},
                     "not a map", Entry("tickets", 1)});
    Ready();
    inventory.Initialize();
    Frames();
    const std::vector<std::string> once{
        "Server inventory entry 0 has no \"id\" and is skipped.",
        "Item coins is not a server item but was found in the server inventory.",
        "Server inventory entry 2 has no \"amount\" and is skipped."};
    // Once for the fetch, once for the listener's first snapshot.
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(log.Messages(Platform::LogLevel::Error), twice);
    EXPECT_EQ(inventory.GetItem("tickets")->Amount(), BigDouble(1));
    EXPECT_FALSE(inventory.Contains("gems"));
}

TEST_F(ServerInventoryTest, AnAmountThatIsNoWholeNumberStopsTheSnapshotAtItsEntry) {
    // The first entry sets gems to 2, then the text amount throws and ends the reading. Had it
    // gone on, the last entry would have raised gems to 9.
    Write(CloudArray{Entry("gems", 2.5), Entry("tickets", "many"), Entry("gems", 9)});
    Ready();
    inventory.Initialize();
    Frames();
    EXPECT_EQ(inventory.GetItem("gems")->Amount(), BigDouble(2));
    EXPECT_FALSE(inventory.Contains("tickets"));
    EXPECT_FALSE(log.Messages(Platform::LogLevel::Exception).empty());
}

TEST_F(ServerInventoryTest, LocalChangesOfServerItemsStayLocal) {
    std::vector<std::string> events;
    auto adds = inventory.ObserveAdd().Subscribe([&](const Items::InventoryItemEvent& e) {
        events.push_back("add " + e.item->UniqueId() + "@" + e.faucetOrSink);
    });
    auto removes = inventory.ObserveRemove().Subscribe([&](const Items::InventoryItemEvent& e) {
        events.push_back("remove " + e.item->UniqueId() + "@" + e.faucetOrSink);
    });
    auto& holding = inventory.ContainsAsReactiveProperty("gems");
    EXPECT_FALSE(holding.Value());
    EXPECT_FALSE(inventory.TryRemove("gems", BigDouble(1)));
    inventory.Add("gems", BigDouble(3), "gift");
    EXPECT_TRUE(holding.Value());
    EXPECT_TRUE(inventory.TryRemove("gems", BigDouble(3), "shop"));
    // Removing 3 of 3 leaves an entry with amount zero, which still counts as contained; Clear is
    // what takes it away.
    EXPECT_TRUE(inventory.Contains("gems"));
    inventory.Add("gold", BigDouble(2), "quest");
    EXPECT_EQ(inner->GetItemAmount("gold").Value(), BigDouble(2));
    // The failed TryRemove on an absent item raised no event, and the add of gold arrives through
    // the controller although the inner inventory holds it.
    EXPECT_EQ(events,
              (std::vector<std::string>{"add gems@gift", "remove gems@shop", "add gold@quest"}));
    inventory.Clear();
    EXPECT_FALSE(inventory.Contains("gems"));
    EXPECT_FALSE(inner->Contains("gold"));
}

}  // namespace
}  // namespace Qor::ServerInventory
