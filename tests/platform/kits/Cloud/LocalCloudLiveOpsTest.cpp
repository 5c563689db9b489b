/*
 * Calls the kit's function for active events through its callable and compares the whole answer at
 * chosen moments of a server clock that the test controls.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/LocalCloudFixture.h"

namespace Qor::Platform::Kits::Cloud {
namespace {

using Testing::LocalCloudFixture;

CloudValue ActiveEvents(LocalCloudFixture& fixture) {
    return GetHttpsCallable(fixture.cloud->Functions(),
                            std::string(LocalCloud::ActiveEventsFunctionName))
        .CallAsync(CloudFields{})
        .Result();
}

TEST(LocalCloudLiveOps, AnswersTheEventsRunningAtTheServerClock) {
    LocalCloudFixture fixture;
    double now = 99.5;
    // The clock reads now by reference, so assigning a new value below moves the server's time
    // without setting the clock again.
    fixture.cloud->SetServerClock([&now] { return now; });
    // The windows meet at 100: "early" runs from 0 to 100 and has 0.5 seconds left at 99.5, while
    // "late" takes over at 100 with 160 - 100 = 60 seconds left.
    fixture.cloud->SetLiveOpsEventSchedule(
        {{"early", "quest", CloudFields{{"goal", 5}}, 0, 100}, {"late", "race", {}, 100, 160}});
    EXPECT_EQ(
        ActiveEvents(fixture),
        CloudValue(CloudFields{
            {"activeEvents", CloudArray{CloudFields{
                                 {"activeEvent", CloudFields{{"id", "early"}, {"type", "quest"}}},
                                 {"config", CloudFields{{"goal", 5}}},
                                 {"secondsLeft", 0.5}}}}}));
    // A window includes its start and ends at its end.
    now = 100;
    EXPECT_EQ(
        ActiveEvents(fixture),
        CloudValue(CloudFields{
            {"activeEvents",
             CloudArray{CloudFields{{"activeEvent", CloudFields{{"id", "late"}, {"type", "race"}}},
                                    {"config", CloudFields{}},
                                    {"secondsLeft", 60.0}}}}}));
    // Both windows are over, and the answer still holds the list, now empty.
    now = 160;
    EXPECT_EQ(ActiveEvents(fixture), CloudValue(CloudFields{{"activeEvents", CloudArray{}}}));
}

}  // namespace
}  // namespace Qor::Platform::Kits::Cloud
