/*
 * Steps a frame loop phase by phase to check how save requests are gathered during a frame and
 * handed to an inner serializer at its end. A typical test opens a frame at Update, queues
 * objects, runs the late phases, and then runs LastPostLateUpdate by itself, because that is the
 * phase in which the writes happen. The inner serializer turns each write into one line of text,
 * so content, path and order are compared together.
 */
#include "common/Saving/ThrottledSerializerToPath.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/serialization/JsonCodec.h"
#include "platform/tasks/FrameLoop.h"
#include "tests/common/Saving/TestRecords.h"
#include "tests/support/Assertions.h"

namespace Qor::Saving {
namespace {

using Platform::Tasks::FrameLoop;
using Platform::Tasks::FramePhase;
using Qor::Tests::Saving::Progress;

// Records each write as "<json> -> <path>"; fails on the paths it is told to.
class RecordingSerializer final : public ISerializerToPath {
public:
    void SerializeObjectTo(const Platform::Serialization::SerializableObject& obj,
                           const std::string& path) override {
        // Throws before anything is recorded, so a failed write leaves no line in writes.
        if (path == failingPath) throw Platform::IOException("disk full");
        writes.push_back(Platform::Serialization::ToJson(obj).dump() + " -> " + path);
    }
    std::vector<std::string> writes;
    std::string failingPath;
};

class ThrottledWrites : public ::testing::Test {
protected:
    // Runs the current frame's phases from LateUpdate up to, not including, the end of frame.
    void RunUpToEndOfFrame() {
        loop.RunPhase(FramePhase::LateUpdate);
        loop.RunPhase(FramePhase::PostLateUpdate);
    }
    void BeginFrameAtUpdate() {
        loop.BeginFrame(1.0f / 60.0f);
        loop.RunPhase(FramePhase::EarlyUpdate);
        loop.RunPhase(FramePhase::Update);
    }

    FrameLoop loop;
    std::shared_ptr<RecordingSerializer> inner = std::make_shared<RecordingSerializer>();
    // Follows the loop and the inner serializer, so it is destroyed before both of them.
    ThrottledSerializerToPath throttled{inner};
    std::shared_ptr<Progress> first = std::make_shared<Progress>(Progress{1, std::nullopt});
    std::shared_ptr<Progress> second = std::make_shared<Progress>(Progress{2, std::nullopt});
};

TEST_F(ThrottledWrites, ThreeCallsForOneObjectWriteItOnceToTheLastPathAtTheEndOfTheFrame) {
    BeginFrameAtUpdate();
    throttled.SerializeTo(first, "a");
    throttled.SerializeTo(first, "b");
    throttled.SerializeTo(first, "c");
    // The three calls name the same object and share one entry. Each call replaces the path, so
    // "c" is the one used.
    EXPECT_EQ(throttled.PendingCount(), 1u);

    RunUpToEndOfFrame();
    EXPECT_TRUE(inner->writes.empty());
    loop.RunPhase(FramePhase::LastPostLateUpdate);
    EXPECT_EQ(inner->writes, std::vector<std::string>{R"({"Level":1,"Name":null} -> c)"});
    EXPECT_FALSE(throttled.IsScheduledForEndOfFrame());
    EXPECT_EQ(throttled.PendingCount(), 0u);

    // Two further frames show that a finished pass does not run again without a new request.
    loop.RunFrames(2);
    EXPECT_EQ(inner->writes.size(), 1u);
}

TEST_F(ThrottledWrites, TwoObjectsAreWrittenInTheOrderOfTheirFirstCall) {
    BeginFrameAtUpdate();
    throttled.SerializeTo(second, "s");
    throttled.SerializeTo(first, "f");
    // Repeating a queued object changes its path but keeps its place: "s" becomes "t", still ahead
    // of "f".
    throttled.SerializeTo(second, "t");
    RunUpToEndOfFrame();
    loop.RunPhase(FramePhase::LastPostLateUpdate);
    EXPECT_EQ(inner->writes, (std::vector<std::string>{R"({"Level":2,"Name":null} -> t)",
                                                       R"({"Level":1,"Name":null} -> f)"}));
}

TEST_F(ThrottledWrites, TheObjectIsWrittenAsItIsAtTheEndOfTheFrame) {
    BeginFrameAtUpdate();
    throttled.SerializeTo(first, "a");
    // The queue holds the object, not its JSON, so this later change is what gets written: Level
    // 5, not 1.
    first->Level = 5;
    RunUpToEndOfFrame();
    loop.RunPhase(FramePhase::LastPostLateUpdate);
    EXPECT_EQ(inner->writes, std::vector<std::string>{R"({"Level":5,"Name":null} -> a)"});
}

TEST_F(ThrottledWrites, EqualCopiedValuesAreOneEntry) {
    BeginFrameAtUpdate();
    throttled.SerializeTo(std::string("x"), "a");
    // A separate string with equal content still meets the first entry, so strings match by value.
    // Its path moves from "a" to "b", and "y" gets an entry of its own.
    throttled.SerializeTo(std::string("x"), "b");
    throttled.SerializeTo(std::string("y"), "c");
    RunUpToEndOfFrame();
    loop.RunPhase(FramePhase::LastPostLateUpdate);
    EXPECT_EQ(inner->writes, (std::vector<std::string>{R"("x" -> b)", R"("y" -> c)"}));
}

TEST_F(ThrottledWrites, AFailedWriteIsLoggedAndTheRestAreWrittenNextFrame) {
    Platform::LogCapture log;
    inner->failingPath = "bad";
    BeginFrameAtUpdate();
    throttled.SerializeTo(first, "bad");
    throttled.SerializeTo(second, "good");
    RunUpToEndOfFrame();
    loop.RunPhase(FramePhase::LastPostLateUpdate);
    // The failure ends the pass for this frame, so "good" has to wait although its own write would
    // succeed.
    EXPECT_TRUE(inner->writes.empty());
    EXPECT_EQ(log.Messages(Platform::LogLevel::Exception), std::vector<std::string>{"disk full"});

    // The failed entry is dropped, not retried: the next frame writes the second object alone.
    loop.RunFrames(1);
    EXPECT_EQ(inner->writes, std::vector<std::string>{R"({"Level":2,"Name":null} -> good)"});

    // Still usable afterwards.
    inner->failingPath.clear();
    throttled.SerializeTo(first, "again");
    loop.RunFrames(1);
    EXPECT_EQ(inner->writes.back(), R"({"Level":1,"Name":null} -> again)");
}

TEST_F(ThrottledWrites, DestroyingTheSerializerCancelsThePendingPass) {
    Platform::LogCapture log;
    {
        ThrottledSerializerToPath shortLived{inner};
        BeginFrameAtUpdate();
        // The block ends with this request still queued. Destruction discards it instead of
        // writing it early, and the later phase finds nothing to call.
        shortLived.SerializeTo(first, "a");
    }
    RunUpToEndOfFrame();
    loop.RunPhase(FramePhase::LastPostLateUpdate);
    EXPECT_TRUE(inner->writes.empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ThrottledWrites, ANullRecordIsRefusedAtOnce) {
    // The exception comes from the call itself, not from the end of the frame, and no entry stays
    // behind.
    EXPECT_THROW(throttled.SerializeTo(std::shared_ptr<Progress>(), "a"),
                 Platform::NullReferenceException);
    EXPECT_EQ(throttled.PendingCount(), 0u);
}

}  // namespace
}  // namespace Qor::Saving
