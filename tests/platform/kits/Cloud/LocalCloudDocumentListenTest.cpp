/*
 * Checks listening to one single document through the client store, which is held to the access
 * rules, while the test data is written through the server store. Snapshots and refusals reach the
 * callbacks while the fixture's frame loop runs, so each test registers its listener, runs some
 * frames and then looks at what the callbacks recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kits/Cloud/LocalCloud.h"
#include "tests/support/LocalCloudFixture.h"

namespace Qor::Platform::Kits::Cloud {
namespace {

TEST(LocalCloudDocumentListen, AUserFollowsItsOwnDocumentInACollectionItMayNotList) {
    Testing::LocalCloudFixture fixture;
    const std::string user = fixture.SignInAnonymously();
    auto server = fixture.cloud->ServerDocuments().Collection("grants");
    ASSERT_TRUE(server.Document("someone-else").SetAsync({{"n", 1}}).IsCompletedSuccessfully());
    ASSERT_TRUE(server.Document(user).SetAsync({{"n", 2}}).IsCompletedSuccessfully());

    std::vector<std::string> seen;
    auto registration = fixture.cloud->Documents().Collection("grants").Document(user).Listen(
        [&](const QuerySnapshot& snapshot) {
            for (const auto& change : snapshot.Changes)
                seen.push_back(change.Document.Id() + "=" + *change.Document.GetText("n"));
        });
    fixture.loop.RunFrames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{user + "=2"}));
    // The neighbour's write must leave no trace: a listener that followed the collection would
    // also have recorded someone-else=3 before the user's own value 4.
    ASSERT_TRUE(server.Document("someone-else").SetAsync({{"n", 3}}).IsCompletedSuccessfully());
    ASSERT_TRUE(server.Document(user).SetAsync({{"n", 4}}).IsCompletedSuccessfully());
    fixture.loop.RunFrames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{user + "=2", user + "=4"}));
    registration.Stop();
}

TEST(LocalCloudDocumentListen, AnotherUsersDocumentIsRefused) {
    Testing::LocalCloudFixture fixture;
    fixture.SignInAnonymously();
    bool refused = false;
    bool delivered = false;
    // Listen still returns a registration here; the refusal comes through the second callback,
    // which is why the flags are read only after the frames have run.
    auto registration = fixture.cloud->Documents()
                            .Collection("grants")
                            .Document("someone-else")
                            .Listen([&](const QuerySnapshot&) { delivered = true; },
                                    [&](std::exception_ptr) { refused = true; });
    fixture.loop.RunFrames(2);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(delivered);
}

}  // namespace
}  // namespace Qor::Platform::Kits::Cloud
