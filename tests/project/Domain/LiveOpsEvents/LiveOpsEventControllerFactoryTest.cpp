/*
 * Checks a live event factory that refuses the event types it is asked for, first directly and
 * then through the collection controller that uses it. In the second test a fake request handler
 * reports one server event with no local counterpart. The collection turns to the factory, the
 * refusal is logged as an exception and the polling ends.
 */
#include "project/Domain/LiveOpsEvents/LiveOpsEventControllerFactory.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineHandle.h"
#include "platform/tasks/CompletionSource.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::LiveOpsEvents {
namespace {

using Qor::LiveOpsEvents::GetActiveLiveOpsEvents;

TEST(LiveOpsEventControllerFactory, KnowsNoEventType) {
    LiveOpsEventControllerFactory factory;
    // The type alone leads to the refusal, so missing data gives the same error as an empty
    // dictionary does below. An empty type leaves the message ending after the colon.
    EXPECT_THROW_MESSAGE(factory.Create("quest", nullptr), Platform::ArgumentException,
                         "Unknown event type: quest");
    EXPECT_THROW_MESSAGE(factory.Create("", std::make_shared<Requests::ObjectDictionary>()),
                         Platform::ArgumentException, "Unknown event type: ");
}

// A handler answering one fixed response at once.
class OneEventHandler final : public Qor::LiveOpsEvents::GetActiveLiveOpsEventsRequestHandler {
public:
    GetActiveLiveOpsEvents::RequestData& Request() override { return request; }
    Platform::Tasks::Task<GetActiveLiveOpsEvents::ResponseData> Run() override {
        ++runs;
        // Builds the nested answer that Parse reads: a list under "activeEvents" whose single
        // entry holds the event's id and type, an empty config and the seconds left.
        auto list = std::make_shared<std::vector<AnyValue>>();
        auto active = std::make_shared<Requests::ObjectDictionary>();
        active->Add(Key(std::string("id")), AnyValue::FromValue(std::string("server-1")));
        active->Add(Key(std::string("type")), AnyValue::FromValue(std::string("tournament")));
        auto entry = std::make_shared<Requests::ObjectDictionary>();
        entry->Add(Key(std::string("activeEvent")), AnyValue::FromReference(active));
        entry->Add(Key(std::string("config")), AnyValue());
        entry->Add(Key(std::string("secondsLeft")), AnyValue::FromValue(60.0));
        list->push_back(AnyValue::FromReference(entry));
        Requests::ObjectDictionary result;
        result.Add(Key(std::string("activeEvents")), AnyValue::FromReference(list));
        response.Parse(result);
        // The result is set before the task is handed out, so the caller gets a completed task and
        // needs no engine frame to go on.
        Platform::Tasks::CompletionSource<GetActiveLiveOpsEvents::ResponseData> done;
        done.SetResult(response);
        return done.Task();
    }
    int runs = 0;

private:
    GetActiveLiveOpsEvents::RequestData request;
    GetActiveLiveOpsEvents::ResponseData response;
};

TEST(LiveOpsEventControllerFactory, ANewServerEventEndsThePollWithTheUnknownType) {
    Platform::Engine::Engine engine;
    Platform::LogCapture log;
    auto handler = std::make_shared<OneEventHandler>();
    auto collection = std::make_shared<Qor::LiveOpsEvents::LiveOpsEventCollectionController>(
        std::vector<std::shared_ptr<Qor::LiveOpsEvents::LiveOpsEventLocalActiveController>>{},
        handler, std::make_shared<LiveOpsEventControllerFactory>(), engine.Handle());
    collection->Initialize();
    // The error is logged during Initialize itself, before any frame has run, because the handler
    // answers at once.
    EXPECT_EQ(log.Messages(Platform::LogLevel::Exception),
              (std::vector<std::string>{"Unknown event type: tournament"}));
    EXPECT_EQ(collection->EventActiveControllers().Count(), 0);
    // Gives the polling ample time to ask again; the count of 1 shows that the failed first run
    // was the last.
    engine.RunFrames(700, 1.0f);
    EXPECT_EQ(handler->runs, 1);
}

}  // namespace
}  // namespace Qor::Falvenor::LiveOpsEvents
