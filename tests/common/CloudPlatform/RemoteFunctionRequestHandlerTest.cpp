/*
 * Drives a RemoteFunctionRequestHandler against a local cloud and checks what is sent, parsed,
 * retried, logged and reported. The fixture registers a function "f" that records its data as
 * JSON, then throws while a failure budget lasts or else returns a preset answer. A test fills the
 * request or sets that budget or answer first, since they are read during Run, and then compares
 * the response with the recorded calls, the captured log and the crash reports.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/CloudPlatform/RemoteFunctionRequestHandler.h"
#include "common/CloudPlatform/RemoteFunctionsReactiveAsset.h"
#include "platform/core/Log.h"
#include "tests/support/Assertions.h"
#include "tests/support/LocalCloudFixture.h"

namespace Qor::CloudHelpers {
namespace {

using namespace Platform::Kits::Cloud;

struct TestRequest final : Requests::IParseableToDictionary {
    std::vector<std::pair<std::string, int>> entries;
    void PopulateDictionary(Requests::ObjectDictionary& dictionary) const override {
        for (const auto& [key, value] : entries)
            dictionary.Set(Key(key), AnyValue::FromValue(value));
    }
};

struct TestResponse final : Requests::IParseableFromDictionary {
    using IParseableFromDictionary::Parse;
    // Counts parses so that a test can show a run failed before its response was ever touched.
    int parses = 0;
    // "none" means never parsed, while "absent" means parsed from a dictionary without the key, so
    // the two outcomes cannot be confused.
    std::string answer = "none";
    void Parse(const Requests::ObjectDictionary& dictionary) override {
        ++parses;
        const auto* value = dictionary.Find(Key("answer"));
        answer = value ? value->As<std::string>() : "absent";
    }
};

class RemoteFunctionRequests : public ::testing::Test {
protected:
    RemoteFunctionRequests() {
        fixture.cloud->RegisterFunction(
            "f", [this](const CloudValue& data, const std::optional<std::string>&) {
                // Counting and recording come before the throw, so failed attempts show up in
                // calls and received too.
                ++calls;
                received.push_back(ToJson(data));
                // With failures = 1 the first call throws and the second answers.
                if (failures > 0) {
                    --failures;
                    throw std::runtime_error("m");
                }
                return answer;
            });
    }

    // Declaration order matters: the handler's initializer reads the fixture and the crash
    // reporter, so both must be declared before it.
    Testing::LocalCloudFixture fixture;
    std::shared_ptr<Platform::Kits::CrashReporting::RecordingCrashReporter> crashReporter =
        std::make_shared<Platform::Kits::CrashReporting::RecordingCrashReporter>();
    RemoteFunctionRequestHandler<TestRequest, TestResponse> handler{"f", fixture.cloud->Functions(),
                                                                    "1.4.2", crashReporter};
    Platform::LogCapture log;
    int calls = 0;
    int failures = 0;
    std::vector<std::string> received;
    CloudValue answer = CloudFields{{"answer", "yes"}};
};

TEST_F(RemoteFunctionRequests, AnAnswerFillsTheResponseAndEveryCallCarriesTheVersion) {
    // The request supplies its own clientVersion of 9, yet "1.4.2" arrives in its place, so the
    // handler's version wins over an entry with the same key.
    handler.Request().entries = {{"level", 3}, {"clientVersion", 9}};
    auto run = handler.Run();
    EXPECT_EQ(run.Result().answer, "yes");
    EXPECT_EQ(received, std::vector<std::string>{R"({"level":3,"clientVersion":"1.4.2"})"});
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(RemoteFunctionRequests, OneFailureThenAnAnswerLogsOneRetry) {
    failures = 1;
    EXPECT_EQ(handler.Run().Result().answer, "yes");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(log.Messages(Platform::LogLevel::Error),
              std::vector<std::string>{"Remote function call f failed: m. Retrying... (1/2)"});
    EXPECT_TRUE(crashReporter->Exceptions().empty());
}

TEST_F(RemoteFunctionRequests, AFunctionThatAlwaysFailsIsCalledThreeTimesAndReportedOnce) {
    // 100 exceeds the number of attempts, so the budget never runs out. The three calls are the
    // first one plus two retries, and the final message counts only the retries, hence "after 2
    // attempts".
    failures = 100;
    auto run = handler.Run();
    ASSERT_TRUE(run.IsFaulted());
    // The function throws a std::runtime_error, but the caller sees a FunctionsException that
    // keeps the message "m".
    EXPECT_TRUE(Platform::HoldsError<FunctionsException>(run.Exception()));
    EXPECT_EQ(Platform::MessageOf(run.Exception()), "m");
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(log.Messages(Platform::LogLevel::Error),
              (std::vector<std::string>{"Remote function call f failed: m. Retrying... (1/2)",
                                        "Remote function call f failed: m. Retrying... (2/2)",
                                        "Remote function call f failed after 2 attempts: m"}));
    EXPECT_EQ(crashReporter->Exceptions(),
              std::vector<std::string>{"Remote function call f failed after 2 attempts: m"});
    EXPECT_EQ(handler.Response().parses, 0);
}

TEST_F(RemoteFunctionRequests, EachAttemptStartsFromAnEmptyRequestMap) {
    // Both runs use the same handler. If its map survived between them, "first" would show up in
    // the second call's JSON.
    handler.Request().entries = {{"first", 1}, {"shared", 1}};
    (void)handler.Run().Result();
    handler.Request().entries = {{"shared", 2}};
    (void)handler.Run().Result();
    EXPECT_EQ(received[1], R"({"shared":2,"clientVersion":"1.4.2"})")
        << "no entry of the earlier request";
}

TEST_F(RemoteFunctionRequests, AParseFailureIsRetriedLikeACallFailure) {
    // The response's parse fails on the first attempt only.
    struct FlakyResponse final : Requests::IParseableFromDictionary {
        using IParseableFromDictionary::Parse;
        int parses = 0;
        void Parse(const Requests::ObjectDictionary&) override {
            // The counter reaches 2 only because both attempts parse into the same response
            // object; a fresh one for each attempt would throw every time.
            if (++parses == 1) throw Platform::FormatException("bad answer");
        }
    };
    RemoteFunctionRequestHandler<TestRequest, FlakyResponse> flaky{"f", fixture.cloud->Functions(),
                                                                   "1.4.2", crashReporter};
    EXPECT_EQ(flaky.Run().Result().parses, 2);
    // The function succeeded the first time, yet it is called again: a retry repeats the whole
    // remote call, not just the parse.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(
        log.Messages(Platform::LogLevel::Error),
        std::vector<std::string>{"Remote function call f failed: bad answer. Retrying... (1/2)"});
}

TEST_F(RemoteFunctionRequests, AnAnswerThatIsNotAMapIsParsedAsAnEmptyMap) {
    answer = CloudArray{1, 2};
    // "absent" rather than "none" proves that Parse did run, with a dictionary that lacked the
    // key.
    EXPECT_EQ(handler.Run().Result().answer, "absent");
}

TEST_F(RemoteFunctionRequests, TheActiveEventsFunctionAnswersAnEmptyList) {
    struct Empty final : Requests::IParseableToDictionary {
        void PopulateDictionary(Requests::ObjectDictionary&) const override {}
    };
    struct Events final : Requests::IParseableFromDictionary {
        using IParseableFromDictionary::Parse;
        // Starts away from zero so that the expected 0 can only come from Parse.
        std::size_t count = 99;
        void Parse(const Requests::ObjectDictionary& dictionary) override {
            count = dictionary.At(Key("activeEvents"))
                        .As<std::shared_ptr<std::vector<AnyValue>>>()
                        ->size();
        }
    };
    RemoteFunctionRequestHandler<Empty, Events> events{
        std::string(LocalCloud::ActiveEventsFunctionName), fixture.cloud->Functions(), "1.4.2",
        crashReporter};
    EXPECT_EQ(events.Run().Result().count, 0u);
}

TEST(RemoteFunctionsAsset, HoldsTheFunctionsClient) {
    Testing::LocalCloudFixture fixture;
    RemoteFunctionsReactiveAsset asset;
    asset.ResetValue();
    asset.SetValue(fixture.cloud->Functions());
    EXPECT_NE(asset.Value(), nullptr);
}

}  // namespace
}  // namespace Qor::CloudHelpers
