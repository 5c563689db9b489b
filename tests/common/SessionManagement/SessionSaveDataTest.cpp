/*
 * Covers how session data is stored and kept current. The layout tests fix the exact bytes of a
 * record and how records with fewer or more members are read, so that existing saved games stay
 * readable. The controller tests connect a running session provider to a record: Initialize fills
 * the record, later sessions update it with a signal to observers, and Dispose cuts the link.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/SessionManagement/Saving/SessionSaveData.h"
#include "common/SessionManagement/Saving/SessionSaveDataController.h"
#include "common/SessionManagement/SessionProvider.h"
#include "platform/core/Exceptions.h"
#include "platform/serialization/BinarySerializer.h"
#include "tests/common/SessionManagement/SessionTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::SessionManagement {
namespace {

namespace S = Platform::Serialization;
using Platform::DateTimeOffset;
using Platform::TimeSpan;
using Testing::At;
using Testing::EngineWithClocks;

// Lets a test write plain integers, which could not be put in a byte list without narrowing if
// they were variables, and adds a run of zeros for the empty part of a record.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values, std::size_t zeros = 0) {
    std::vector<std::uint8_t> bytes;
    for (const int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
    bytes.insert(bytes.end(), zeros, 0);
    return bytes;
}

TEST(SessionSaveDataLayout, ANewRecordIsFortyBytesOfHeaderAndZeros) {
    // Four header bytes and 36 zeros make the 40 bytes. A change to the order, number or size of
    // the members breaks this comparison.
    EXPECT_EQ(S::Serialize(SessionSaveData{}), Bytes({0x03, 0x04, 0x10, 0x10}, 36));
}

TEST(SessionSaveDataLayout, RoundTripsEveryMember) {
    SessionSaveData record;
    record.SessionCount = 42;
    // The two timestamps differ, so swapping them while writing or reading would be noticed.
    record.LastSessionStartTimestamp = At("2024-05-01T10:00:00Z");
    record.FirstSessionStartTimestamp = At("2023-01-02T03:04:05Z");
    const auto bytes = S::Serialize(record);
    EXPECT_EQ(bytes.size(), 40u);
    // The first byte after the four-byte header is the lowest byte of the count.
    EXPECT_EQ(bytes[4], 42);
    const auto read = S::Deserialize<SessionSaveData>(bytes);
    EXPECT_EQ(read.SessionCount, 42);
    EXPECT_EQ(read.LastSessionStartTimestamp, record.LastSessionStartTimestamp);
    EXPECT_EQ(read.FirstSessionStartTimestamp, record.FirstSessionStartTimestamp);
}

TEST(SessionSaveDataLayout, ReadsShorterAndLongerVersions) {
    // One member: the count alone; the two timestamps keep their defaults.
    const auto one = S::Deserialize<SessionSaveData>(Bytes({0x01, 0x04, 0x07, 0, 0, 0}));
    EXPECT_EQ(one.SessionCount, 7);
    EXPECT_EQ(one.FirstSessionStartTimestamp, DateTimeOffset::MinValue);
    // A zero length keeps the default; a fourth member of two bytes is skipped.
    auto four = Bytes({0x04, 0x00, 0x10, 0x10, 0x02}, 32);
    four.push_back(0xAB);
    four.push_back(0xCD);
    const auto read = S::Deserialize<SessionSaveData>(four);
    EXPECT_EQ(read.SessionCount, 0);
    EXPECT_EQ(read.LastSessionStartTimestamp, DateTimeOffset{});
}

// Starts the provider before the controller is initialized, so the saved 4 has already become 5.
// The frame after it lets the watcher note the real time, from which a test's later gap is
// measured. The subscription is made before the controller's Initialize so that its signal is
// counted too.
class SessionSaveDataControllerTest : public ::testing::Test, protected EngineWithClocks {
protected:
    SessionSaveDataControllerTest() {
        provider->Initialize();
        FrameAfter(0);
        subscription = controller.OnSaveDataChangedAsObservable().Subscribe([this] { ++signals; });
    }

    std::shared_ptr<SessionProvider> provider = std::make_shared<SessionProvider>(
        4, DateTimeOffset{}, TimeSpan::FromMinutes(10), time, engine.Handle());
    std::shared_ptr<SessionSaveData> record = std::make_shared<SessionSaveData>();
    SessionSaveDataController controller{record, provider, time};
    int signals = 0;
    // Declared last and therefore released first, while the controller and the counter that the
    // callback changes still exist.
    Platform::Rx::Disposable subscription;
};

TEST_F(SessionSaveDataControllerTest, InitializeCopiesTheSessionAndSignalsOnce) {
    // The provider's session began in the fixture's constructor, before this change of the clock.
    // The expected 11:00 is thus the time at which the controller is initialized.
    time->SetFakeNow(At("2024-05-01T11:00:00Z"));
    controller.Initialize();
    EXPECT_TRUE(controller.IsInitialized());
    EXPECT_EQ(record->SessionCount, 5);
    EXPECT_EQ(record->LastSessionStartTimestamp, At("2024-05-01T11:00:00Z"));
    EXPECT_EQ(record->FirstSessionStartTimestamp, At("2024-05-01T11:00:00Z"));
    // Several members were filled, yet observers get a single signal for the whole first copy.
    EXPECT_EQ(signals, 1);
}

TEST_F(SessionSaveDataControllerTest, ANewSessionIsSavedAndTheFirstStartIsKept) {
    controller.Initialize();
    const DateTimeOffset first = record->FirstSessionStartTimestamp;
    // Leaves out the signal from Initialize, so that only those of the new session are counted.
    signals = 0;
    time->SetFakeNow(At("2024-05-01T12:00:00Z"));
    FrameAfter(601);
    EXPECT_EQ(record->SessionCount, 6);
    EXPECT_EQ(record->LastSessionStartTimestamp, At("2024-05-01T12:00:00Z"));
    EXPECT_EQ(record->FirstSessionStartTimestamp, first);
    EXPECT_EQ(signals, 2);  // the count and the last start
}

TEST_F(SessionSaveDataControllerTest, AStoredFirstStartIsNotReplaced) {
    // Set before Initialize, as if loaded from a saved game. The controller fills in a first start
    // only where the record has none.
    record->FirstSessionStartTimestamp = At("2020-01-01T00:00:00Z");
    controller.Initialize();
    EXPECT_EQ(record->FirstSessionStartTimestamp, At("2020-01-01T00:00:00Z"));
}

TEST_F(SessionSaveDataControllerTest, AfterDisposeSessionsNoLongerReachTheRecord) {
    controller.Initialize();
    controller.Dispose();
    EXPECT_FALSE(controller.IsInitialized());
    signals = 0;
    FrameAfter(601);
    // Confirms that the gap of 601 seconds did start a session. The unchanged record therefore
    // shows that the controller stopped listening, not that nothing happened.
    EXPECT_EQ(provider->SessionCount().Value(), 6);
    EXPECT_EQ(record->SessionCount, 5);
    EXPECT_EQ(signals, 0);
}

TEST(SessionSaveDataControllerArguments, RefuseMissingInputs) {
    Platform::Engine::Engine engine;
    auto time = std::make_shared<TimeProviders::FakeTimeProvider>();
    auto provider = std::make_shared<SessionProvider>(
        0, DateTimeOffset{}, TimeSpan::FromMinutes(10), time, engine.Handle());
    auto record = std::make_shared<SessionSaveData>();
    // Each call leaves out one argument and passes the others, so the name reported must belong to
    // the missing one.
    EXPECT_EQ(NullArgumentOf([&] { SessionSaveDataController(nullptr, provider, time); }),
              "saveData");
    EXPECT_EQ(NullArgumentOf([&] { SessionSaveDataController(record, nullptr, time); }),
              "sessionProvider");
    EXPECT_EQ(NullArgumentOf([&] { SessionSaveDataController(record, provider, nullptr); }),
              "timeProvider");
}

}  // namespace
}  // namespace Qor::SessionManagement
