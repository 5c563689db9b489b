/*
 * Tests a controller that polls a server for running events, creates a feature for each new one
 * and counts its time down. A scripted handler holds requests open until the test replies, and a
 * factory makes features that write their calls to a shared journal, so most tests compare the
 * journal with an expected order. Two clocks matter: the wait between polls follows scaled frame
 * time, while countdowns follow the real-time clock. A reply is needed before the next request can
 * be scheduled, and a failed reply ends the polling. The last test replaces the script with a
 * local cloud.
 */
#include "common/LiveOpsEvents/LiveOpsEventCollectionController.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/CloudPlatform/CloudValueConversion.h"
#include "common/CloudPlatform/RemoteFunctionRequestHandler.h"
#include "common/FeatureUnlockCondition/UnlockedByDefaultFeatureUnlockCondition.h"
#include "common/LiveOpsEvents/LiveOpsEventRemoteActiveController.h"
#include "platform/core/Culture.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineHandle.h"
#include "platform/kits/Cloud/LocalCloud.h"
#include "platform/kits/CrashReporting/ICrashReporter.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "tests/common/LiveOpsEvents/LiveOpsTestSupport.h"

namespace Qor::LiveOpsEvents::Tests {
namespace {

using Platform::Kits::Cloud::CloudArray;
using Platform::Kits::Cloud::CloudFields;
using Platform::Kits::Cloud::CloudValue;
using Response = GetActiveLiveOpsEvents::ResponseData;

// A request handler whose replies the test gives; like the cloud's handler it keeps one response
// object for all its runs.
class ScriptedHandler final : public GetActiveLiveOpsEventsRequestHandler {
public:
    GetActiveLiveOpsEvents::RequestData& Request() override { return request; }
    // Queues an open promise and returns at once, so the number of pending entries is the number
    // of unanswered requests.
    Platform::Tasks::Task<Response> Run() override {
        pending.emplace_back();
        return Answer(pending.back().Task(), response);
    }
    // Answers the oldest request. One must be pending, since front() on an empty deque is
    // undefined; tests therefore reach the next poll with frames before replying again.
    void Reply(CloudFields fields) {
        auto source = std::move(pending.front());
        pending.pop_front();
        source.SetResult(std::move(fields));
    }

    int runs() const { return static_cast<int>(pending.size()) + replied; }
    std::deque<Platform::Tasks::CompletionSource<CloudFields>> pending;
    int replied = 0;

private:
    // Static, with the response passed by value, so the coroutine frame keeps what it needs alive
    // without relying on the handler. A throw from Parse leaves through the returned task, which
    // is how the failing replies reach the poll.
    static Platform::Tasks::Task<Response> Answer(Platform::Tasks::Task<CloudFields> reply,
                                                  std::shared_ptr<Response> response) {
        const CloudFields fields = co_await std::move(reply);
        response->Parse(CloudHelpers::ToObjectDictionary(fields));
        co_return *response;
    }

    GetActiveLiveOpsEvents::RequestData request;
    // Reused by successive runs, so entries left from an earlier parse would show up in the next
    // result; EachParseStartsFromNoEntries depends on this.
    std::shared_ptr<Response> response = std::make_shared<Response>();
};

// The seconds are a CloudValue rather than a number so that a test can also send text, such as
// "1.5" or "soon".
CloudFields Entry(const std::string& id, const std::string& type, CloudValue secondsLeft,
                  CloudValue config = CloudFields{}) {
    return CloudFields{{"activeEvent", CloudFields{{"id", id}, {"type", type}}},
                       {"config", std::move(config)},
                       {"secondsLeft", std::move(secondsLeft)}};
}

CloudFields Events(CloudArray entries) { return CloudFields{{"activeEvents", std::move(entries)}}; }

// Makes journal features; with `initializable` each also has an initialisation phase.
class JournalFactory final : public ILiveOpsEventControllerFactory {
public:
    explicit JournalFactory(std::vector<std::string>& journal) : journal(journal) {}
    // Records whether a config arrived: a map with one field gives "config=1", an empty map
    // "config=0", and a null pointer "no config".
    std::shared_ptr<ILiveOpsEventController> Create(
        std::string typeId, std::shared_ptr<Requests::ObjectDictionary> config) override {
        journal.push_back("create " + typeId +
                          (config ? " config=" + std::to_string(config->Count()) : " no config"));
        auto made = std::make_shared<InitializableFeature>(journal, typeId);
        // Copied at creation, so a test has to set the factory's probe before the reply that
        // creates the feature.
        made->feature.probe = probe;
        features.push_back(made);
        return made;
    }

    // Forwards the event calls to a JournalFeature and adds Initialize and Dispose, so the journal
    // shows where those two phases fall among the others.
    class InitializableFeature final : public ILiveOpsEventController,
                                       public IInitializable,
                                       public Platform::Rx::IDisposable {
    public:
        // The feature is declared before the name and so is initialised first; it copies the
        // parameter before the last initialiser moves it away.
        InitializableFeature(std::vector<std::string>& journal, std::string name)
            : feature(journal, name), journal(journal), name(std::move(name)) {}
        Platform::Rx::IReadOnlyReactiveProperty<bool>& IsNotificationActive() override {
            return feature.IsNotificationActive();
        }
        bool ShowInDefaultEventsUI() const override { return false; }
        const std::string& Title() const override { return feature.Title(); }
        const Platform::UI::Sprite& Icon() const override { return feature.Icon(); }
        void OnEventEnable() override { feature.OnEventEnable(); }
        void OnEventRestarted() override { feature.OnEventRestarted(); }
        void OnEventDisable() override { feature.OnEventDisable(); }
        void OpenEvent() override {}
        void Initialize() override { journal.push_back(name + " initialize"); }
        void Dispose() override { feature.Dispose(); }
        JournalFeature feature;

    private:
        std::vector<std::string>& journal;
        std::string name;
    };

    // When set, its text appears in the feature's journal lines, which shows the state at the
    // moment of the call, as in "quest enable active=true".
    std::function<std::string()> probe;
    std::vector<std::shared_ptr<InitializableFeature>> features;

private:
    std::vector<std::string>& journal;
};

// Begins with a collection without local events; a test that needs other parts assigns the result
// of another Make to it before Initialize.
class LiveOpsCollectionTest : public ::testing::Test {
protected:
    LiveOpsCollectionTest() { collection = Make(); }

    // Null arguments stand for the fixture's scripted handler and journal factory.
    std::shared_ptr<LiveOpsEventCollectionController> Make(
        std::vector<std::shared_ptr<LiveOpsEventLocalActiveController>> locals = {},
        std::shared_ptr<GetActiveLiveOpsEventsRequestHandler> requests = nullptr,
        std::shared_ptr<ILiveOpsEventControllerFactory> creates = nullptr) {
        auto made = std::make_shared<LiveOpsEventCollectionController>(
            locals, requests ? requests : handler,
            creates ? creates : std::shared_ptr<ILiveOpsEventControllerFactory>(factory),
            engine.Handle());
        // Subscribed once the controller is built, so local events added by its constructor leave
        // no "added" line. The assignment also moves the fixture's one subscription to the newest
        // controller.
        adds = made->EventActiveControllers().ObserveAdd().Subscribe(
            [this](const auto& added) { journal.push_back("added " + added.key); });
        return made;
    }
    // Looks in the current collection and gives null when the held controller is not a remote one.
    std::shared_ptr<LiveOpsEventRemoteActiveController> Remote(const std::string& id) {
        return std::dynamic_pointer_cast<LiveOpsEventRemoteActiveController>(
            collection->EventActiveControllers().At(id));
    }
    // Real time moves first, so that the step already sees the new time. The two amounts are
    // independent: a test can let 9.5 real seconds pass in a frame of length zero.
    void Frame(double realSeconds, float dt = 0.1f) {
        realClock->Advance(realSeconds);
        engine.Step(dt);
    }

    // Declared before the engine, which is constructed with it.
    std::shared_ptr<Platform::Tasks::ManualRealTimeClock> realClock =
        std::make_shared<Platform::Tasks::ManualRealTimeClock>();
    Platform::Engine::Engine engine{realClock};
    std::vector<std::string> journal;
    std::shared_ptr<ScriptedHandler> handler = std::make_shared<ScriptedHandler>();
    std::shared_ptr<JournalFactory> factory = std::make_shared<JournalFactory>(journal);
    Platform::Rx::Disposable adds;
    // Declared last, so the fixture lets go of it first, while the engine, handler and journal are
    // still there.
    std::shared_ptr<LiveOpsEventCollectionController> collection;
};

TEST_F(LiveOpsCollectionTest, ANewServerEventIsCreatedAddedInitialisedThenStarted) {
    // Runs inside the feature's own calls. Remote can find "e1" there only because the event is
    // added to the collection before it is started.
    factory->probe = [this] {
        auto remote = Remote("e1");
        return std::string("active=") + (remote->IsActive().Value() ? "true" : "false");
    };
    collection->Initialize();
    ASSERT_EQ(handler->pending.size(), 1u);
    handler->Reply(Events({Entry("e1", "quest", 90.5, CloudFields{{"goal", 3}})}));
    EXPECT_EQ(journal, (std::vector<std::string>{"create quest config=1", "added e1",
                                                 "quest initialize", "quest enable active=true"}));
    auto remote = Remote("e1");
    EXPECT_TRUE(remote->IsActive().Value());
    EXPECT_TRUE(remote->FeatureUnlockCondition()->IsFeatureUnlocked().Value());
    // 90.4 of the 90.5 seconds pass, leaving 0.1, so the event is still active; the next frame
    // uses up the rest.
    Frame(90.4);
    EXPECT_TRUE(remote->IsActive().Value());
    journal.clear();
    Frame(0.1);
    // The probe reads false here, so the active flag changes before the feature hears of the
    // disable.
    EXPECT_EQ(journal, (std::vector<std::string>{"quest disable active=false"}));
    EXPECT_FALSE(remote->IsActive().Value());
    // At most zero rather than exactly zero, since the fractional steps need not sum to 90.5
    // precisely.
    EXPECT_LE(remote->GetTimeUntilInActive(), Platform::TimeSpan::Zero);
}

TEST_F(LiveOpsCollectionTest, TheNextRequestFollowsAtSixHundredSecondsOfScaledTime) {
    engine.Loop().SetTimeScale(2.0f);
    collection->Initialize();
    handler->Reply(Events({}));
    EXPECT_TRUE(journal.empty());
    // 0.05 s a frame at scale 2: 5999 frames are 599.9 s of scaled time, 6000 frames 600 s.
    engine.RunFrames(5999, 0.05f);
    // Reply has emptied the queue, so an entry here could only be a new request.
    EXPECT_TRUE(handler->pending.empty());
    engine.Step(0.05f);
    EXPECT_EQ(handler->pending.size(), 1u);
}

TEST_F(LiveOpsCollectionTest, LaterResponsesRefreshTheTimeOfHeldEvents) {
    collection->Initialize();
    handler->Reply(Events({Entry("e1", "quest", 30)}));
    // 6000 frames of 0.1 s make the 600 s after which the next request is due; without it the
    // second Reply would have nothing to answer.
    engine.RunFrames(6000, 0.1f);
    journal.clear();
    // The known event returns with no time left and gets no enable line. The new one has the
    // number 7 as its config, which is not a map, so the factory receives null.
    handler->Reply(Events({Entry("e1", "quest", 0), Entry("e2", "race", 5.25, CloudValue(7))}));
    auto first = Remote("e1");
    EXPECT_FALSE(first->IsActive().Value());
    EXPECT_EQ(journal, (std::vector<std::string>{"create race no config", "added e2",
                                                 "race initialize", "race enable"}));
    engine.RunFrames(6000, 0.1f);
    journal.clear();
    // Both ids are held already, so new time enables the same features again without another
    // create, add or initialise, and the count stays at 2.
    handler->Reply(Events({Entry("e1", "quest", 12), Entry("e2", "race", 8)}));
    EXPECT_EQ(journal, (std::vector<std::string>{"quest enable", "race enable"}));
    EXPECT_TRUE(first->IsActive().Value());
    EXPECT_EQ(collection->EventActiveControllers().Count(), 2);
}

TEST_F(LiveOpsCollectionTest, ACountdownRunsOnRealTimeWhateverTheTimeScale) {
    collection->Initialize();
    handler->Reply(Events({Entry("e1", "quest", 10)}));
    // With a scale of 0 no scaled time passes, yet the countdown goes from 10 to 0.5 and then
    // ends.
    engine.Loop().SetTimeScale(0.0f);
    Frame(9.5, 0.0f);
    EXPECT_TRUE(Remote("e1")->IsActive().Value());
    EXPECT_FLOAT_EQ(Remote("e1")->SecondsLeft(), 0.5f);
    Frame(0.5, 0.0f);
    EXPECT_FALSE(Remote("e1")->IsActive().Value());
}

TEST_F(LiveOpsCollectionTest, AResponseAfterDisposalIsDropped) {
    collection->Initialize();
    // Disposed while the first request is still open, so the reply arrives at a controller that
    // has already stopped.
    collection->Dispose();
    handler->Reply(Events({Entry("e1", "quest", 30)}));
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(collection->EventActiveControllers().Count(), 0);
    // 700 s of frames, past the 600 s interval, so a poll that was still alive would have asked
    // again.
    engine.RunFrames(7000, 0.1f);
    EXPECT_TRUE(handler->pending.empty());
}

// A disposed event goes inactive and its feature is disposed without a disable call first. The
// events stay in the collection, which is why Remote still finds them.
TEST_F(LiveOpsCollectionTest, DisposalStopsServerEventsWithoutDisablingThem) {
    collection->Initialize();
    handler->Reply(Events({Entry("e1", "quest", 30), Entry("e2", "race", 40)}));
    journal.clear();
    collection->Dispose();
    EXPECT_EQ(journal, (std::vector<std::string>{"quest dispose", "race dispose"}));
    EXPECT_FALSE(Remote("e1")->IsActive().Value());
    EXPECT_FALSE(Remote("e2")->IsActive().Value());
    // Longer than both countdowns of 30 and 40 s; a countdown still running would add a disable
    // line.
    Frame(100);
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(LiveOpsCollectionTest, EachParseStartsFromNoEntries) {
    collection->Initialize();
    handler->Reply(Events({Entry("e1", "quest", 30)}));
    engine.RunFrames(6000, 0.1f);
    journal.clear();
    // An empty list is a valid reply, unlike a missing one, which ends the poll.
    handler->Reply(Events({}));
    // Had the first response's entry stayed, e1 would have been enabled again.
    EXPECT_TRUE(journal.empty());
}

TEST_F(LiveOpsCollectionTest, SecondsSentAsTextReadInvariantlyWhateverTheCulture) {
    const Platform::Culture previous = Platform::Culture::Current();
    // German number format uses a comma for decimals, so reading "1.5" by the current culture
    // would not give one and a half.
    Platform::Culture::SetCurrent(Platform::Culture::Named("de-DE"));
    collection->Initialize();
    handler->Reply(Events({Entry("e1", "quest", "1.5"), Entry("e2", "race", 2.25)}));
    // Put back before the checks, so that the changed culture does not carry over into later
    // tests.
    Platform::Culture::SetCurrent(previous);
    EXPECT_FLOAT_EQ(Remote("e1")->SecondsLeft(), 1.5f);
    EXPECT_FLOAT_EQ(Remote("e2")->SecondsLeft(), 2.25f);
}

TEST_F(LiveOpsCollectionTest, AnIdOfALocalEventIsSkipped) {
    auto clock = std::make_shared<TimeProviders::FakeTimeProvider>();
    auto local = std::make_shared<LiveOpsEventLocalActiveController>(
        LiveOpsEventLocalConfig{"wheel", 0, 10, false, 0},
        std::make_shared<JournalFeature>(journal), clock,
        std::make_shared<FeatureUnlockConditions::UnlockedByDefaultFeatureUnlockCondition>(), 0);
    // Replaces the fixture's collection before Initialize, so the scripted handler only sees
    // requests from the new one.
    collection = Make({local});
    EXPECT_EQ(collection->EventActiveControllers().At("wheel"), local);
    Platform::LogCapture log;
    collection->Initialize();
    handler->Reply(Events({Entry("wheel", "quest", 30)}));
    // The id is checked before the factory is asked, so not even a create line appears, and the
    // local event keeps its place.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(log.Messages(Platform::LogLevel::Warning),
              (std::vector<std::string>{
                  "The server event 'wheel' has the id of a local event; it is skipped"}));
}

// Replies that end the poll for good; what was handled before the failing entry stays.
struct FailingReplyCase {
    // Becomes the suffix of the test name, so it must be unique among the cases and hold only
    // characters GoogleTest allows there.
    const char* name;
    CloudFields reply;
    // The whole text of the one logged exception, compared exactly.
    const char* error;
};

class FailingReplyTest : public LiveOpsCollectionTest,
                         public ::testing::WithParamInterface<FailingReplyCase> {};

TEST_P(FailingReplyTest, EndsThePollWithTheError) {
    // Set up before the poll starts, so that the error logged during Reply is captured.
    Platform::LogCapture log;
    collection->Initialize();
    handler->Reply(GetParam().reply);
    EXPECT_EQ(log.Messages(Platform::LogLevel::Exception),
              (std::vector<std::string>{GetParam().error}));
    // 700 s is more than one poll interval, so the empty queue shows that no further request was
    // made.
    engine.RunFrames(7000, 0.1f);
    EXPECT_TRUE(handler->pending.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Replies, FailingReplyTest,
    ::testing::Values(
        FailingReplyCase{"NoList", CloudFields{},
                         "The given key 'activeEvents' was not present in the dictionary."},
        FailingReplyCase{"NotAList", CloudFields{{"activeEvents", 3}},
                         "The value under 'activeEvents' is not a list."},
        FailingReplyCase{"NotAMap", Events({CloudValue("e1")}),
                         "The value under 'activeEvents' is not a map."},
        FailingReplyCase{
            "NoSeconds",
            Events({CloudFields{{"activeEvent", CloudFields{{"id", "e"}, {"type", "t"}}},
                                {"config", CloudFields{}}}}),
            "The given key 'secondsLeft' was not present in the dictionary."},
        FailingReplyCase{"SecondsNotANumber", Events({Entry("e1", "quest", "soon")}),
                         "The input string 'soon' was not in a correct format."}),
    [](const ::testing::TestParamInfo<FailingReplyCase>& info) { return info.param.name; });

// Creation comes before the add, so an event whose factory call throws never enters the
// collection, and the exception's own message is what gets logged.
TEST_F(LiveOpsCollectionTest, AFactoryFailureEndsThePollAfterTheEntriesBeforeIt) {
    class Refusing final : public ILiveOpsEventControllerFactory {
    public:
        std::shared_ptr<ILiveOpsEventController> Create(
            std::string typeId, std::shared_ptr<Requests::ObjectDictionary>) override {
            throw Platform::ArgumentException("Unknown event type: " + typeId);
        }
    };
    Platform::LogCapture log;
    collection = Make({}, nullptr, std::make_shared<Refusing>());
    collection->Initialize();
    handler->Reply(Events({Entry("e1", "race", 30)}));
    EXPECT_EQ(log.Messages(Platform::LogLevel::Exception),
              (std::vector<std::string>{"Unknown event type: race"}));
    EXPECT_EQ(collection->EventActiveControllers().Count(), 0);
}

// The local cloud's function answers from the server's schedule.
TEST_F(LiveOpsCollectionTest, TheLocalCloudAnswersTheRunningEventsOfItsSchedule) {
    // mkdtemp replaces the X characters in place, so the string must be writable and afterwards
    // holds the real directory name, which the cleanup uses.
    std::string pattern = (std::filesystem::temp_directory_path() / "qor-liveops-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    {
        auto cloud = std::make_shared<Platform::Kits::Cloud::LocalCloud>(
            std::filesystem::path(pattern) / "cloud.db", engine.Loop().Dispatcher());
        // A fixed server time makes the running events and their remaining seconds predictable.
        cloud->SetServerClock([] { return 1000.0; });
        // At time 1000 the end is exclusive, so "past", ending at 1000, is over, and "later"
        // starts a second too late. Only "now" runs, with 1090 - 1000 = 90 seconds left.
        cloud->SetLiveOpsEventSchedule({{"past", "quest", {}, 0, 1000},
                                        {"now", "race", CloudFields{{"laps", 3}}, 900, 1090},
                                        {"later", "quest", {}, 1001, 2000}});
        auto remote = std::make_shared<CloudHelpers::RemoteFunctionRequestHandler<
            GetActiveLiveOpsEvents::RequestData, GetActiveLiveOpsEvents::ResponseData>>(
            std::string(Platform::Kits::Cloud::LocalCloud::ActiveEventsFunctionName),
            cloud->Functions(), "1.0",
            std::make_shared<Platform::Kits::CrashReporting::RecordingCrashReporter>());
        collection = Make({}, remote);
        collection->Initialize();
        // Unlike the scripted reply, the cloud's answer needs frames to arrive, so the engine runs
        // until the event is held.
        engine.RunUntil([&] { return collection->EventActiveControllers().Count() > 0; });
        EXPECT_EQ(journal, (std::vector<std::string>{"create race config=1", "added now",
                                                     "race initialize", "race enable"}));
        EXPECT_FLOAT_EQ(Remote("now")->SecondsLeft(), 90.0f);
        // Stops the polling before the test releases its cloud and removes the directory with the
        // database.
        collection->Dispose();
    }
    std::filesystem::remove_all(pattern);
}

}  // namespace
}  // namespace Qor::LiveOpsEvents::Tests
