/*
 * Checks the document fetch that retries failures. A fetch makes up to three attempts and stops at
 * the first success; the first two failures each log an error line, and the third attempt's error
 * goes to the caller unchanged. If that last error is exactly the store's own exception type with
 * exactly the offline message, the offline event is raised once. The fixture reads through a
 * backend that plays errors from a script, counts event calls and captures the log; the last test
 * takes the same path against a local cloud.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "common/CloudPlatform/DocumentStoreExtensions.h"
#include "platform/core/Log.h"
#include "platform/kits/Cloud/CloudErrors.h"
#include "tests/support/Assertions.h"
#include "tests/support/LocalCloudFixture.h"

namespace Qor::CloudHelpers {
namespace {

using namespace Platform::Kits::Cloud;
using Platform::Tasks::Task;

// A document error of a kind derived from the store's own.
class DerivedStoreException final : public DocumentStoreException {
public:
    using DocumentStoreException::DocumentStoreException;
};

// Answers document reads from a script: each entry an error to fail with, or none to succeed.
class ScriptedBackend final : public IDocumentBackend {
public:
    // Used up from the front, one entry a read. An empty script means success, so a script of two
    // errors lets the third read succeed.
    std::deque<std::exception_ptr> script;
    int reads = 0;
    bool documentExists = true;

    Task<DocumentSnapshot> GetDocument(DocumentPath path) override {
        // Counted before the outcome is known, so failed reads count too and a success after two
        // failures carries read = 3.
        ++reads;
        // Copied before pop_front, which destroys the entry.
        auto next = script.empty() ? nullptr : script.front();
        if (!script.empty()) script.pop_front();
        if (next) return Platform::Tasks::FromException<DocumentSnapshot>(next);
        // Left empty for a missing document: the read still succeeds, with a snapshot whose Exists
        // is false.
        std::optional<CloudFields> fields;
        if (documentExists) fields = CloudFields{{"read", reads}};
        return Platform::Tasks::FromResult(DocumentSnapshot(path, fields));
    }
    Task<CollectionSnapshot> GetCollection(DocumentPath) override {
        return Platform::Tasks::FromResult(CollectionSnapshot{});
    }
    Task<void> SetDocument(DocumentPath, CloudFields) override {
        return Platform::Tasks::CompletedTask();
    }
    Task<void> UpdateDocument(DocumentPath, std::vector<FieldUpdate>) override {
        return Platform::Tasks::CompletedTask();
    }
    Task<void> DeleteDocument(DocumentPath) override { return Platform::Tasks::CompletedTask(); }
    ListenerRegistration Listen(DocumentPath, std::function<void(const QuerySnapshot&)>,
                                std::function<void(std::exception_ptr)>) override {
        return {};
    }
};

template <class E>
std::exception_ptr Error(const char* message) {
    // Each call makes a new exception object, and exception_ptr equality compares the object, not
    // its type or text, so tests can tell which attempt's error came back.
    return std::make_exception_ptr(E(message));
}

class DocumentFetch : public ::testing::Test {
protected:
    DocumentFetch() {
        // The event is static and outlives the fixture, and the handler captures `this`, so the
        // destructor must remove it; otherwise a later test's event would call into a destroyed
        // fixture.
        handler = DocumentStoreExtensions::AddOnDocumentStoreOffline([this] { ++offlineEvents; });
    }
    ~DocumentFetch() override { DocumentStoreExtensions::RemoveOnDocumentStoreOffline(handler); }

    Task<DocumentSnapshot> Fetch() {
        return DocumentStoreExtensions::GetSnapshotAsyncExtended(
            DocumentStore(backend).Collection("server-inventories").Document("user"));
    }

    std::shared_ptr<ScriptedBackend> backend = std::make_shared<ScriptedBackend>();
    Platform::LogCapture log;
    int offlineEvents = 0;
    DocumentStoreExtensions::HandlerId handler = 0;
};

TEST_F(DocumentFetch, AFirstSuccessLogsNothing) {
    // The scripted tasks are already complete, so the fetch finishes within the call and its
    // result can be read at once.
    auto fetch = Fetch();
    EXPECT_EQ(fetch.Result().ToDictionary(), (CloudFields{{"read", 1}}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DocumentFetch, FailFailSucceedLogsBothRetriesAndYieldsTheThirdSnapshot) {
    backend->script = {Error<DocumentStoreException>("first"), Error<std::runtime_error>("second")};
    auto fetch = Fetch();
    EXPECT_EQ(fetch.Result().ToDictionary(), (CloudFields{{"read", 3}}));
    EXPECT_EQ(
        log.Messages(Platform::LogLevel::Error),
        (std::vector<std::string>{"Cloud document retrieval failed: first. Retrying... (1/2)",
                                  "Cloud document retrieval failed: second. Retrying... (2/2)"}));
    EXPECT_EQ(offlineEvents, 0);
}

TEST_F(DocumentFetch, AMissingDocumentIsASuccessWithoutRetry) {
    backend->documentExists = false;
    EXPECT_FALSE(Fetch().Result().Exists());
    EXPECT_EQ(backend->reads, 1);
}

TEST_F(DocumentFetch, ThreeOfflineFailuresRaiseTheEventOnceAndFailWithTheThird) {
    auto offline = DocumentStoreException::OfflineMessage;
    // Has the same message as the first two but is its own object, so the comparison below can't
    // pass with an earlier error.
    auto third = Error<DocumentStoreException>(offline);
    backend->script = {Error<DocumentStoreException>(offline),
                       Error<DocumentStoreException>(offline), third};
    auto fetch = Fetch();
    ASSERT_TRUE(fetch.IsFaulted());
    EXPECT_EQ(fetch.Exception(), third) << "the third attempt's own error reaches the caller";
    EXPECT_EQ(offlineEvents, 1);
    EXPECT_EQ(backend->reads, 3);
    // Three failures but two lines: the last one has no retry to announce.
    EXPECT_EQ(log.Messages(Platform::LogLevel::Error).size(), 2u);
}

struct LastFailureCase {
    const char* name;
    std::exception_ptr third;
};

class DocumentFetchLastFailure : public DocumentFetch,
                                 public ::testing::WithParamInterface<LastFailureCase> {};

TEST_P(DocumentFetchLastFailure, OtherThirdFailuresRaiseNoEvent) {
    auto offline = DocumentStoreException::OfflineMessage;
    // The first two failures are offline errors in each case, so the absence of the event shows
    // that the third alone decides.
    backend->script = {Error<DocumentStoreException>(offline),
                       Error<DocumentStoreException>(offline), GetParam().third};
    auto fetch = Fetch();
    ASSERT_TRUE(fetch.IsFaulted());
    EXPECT_EQ(fetch.Exception(), GetParam().third);
    EXPECT_EQ(offlineEvents, 0);
}

// Each case is a near miss: different text, one trailing space, a derived type, another type with
// the same text, or the matching error wrapped inside another.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DocumentFetchLastFailure,
    ::testing::Values(
        LastFailureCase{"OtherMessage",
                        Error<DocumentStoreException>("Missing or insufficient permissions.")},
        LastFailureCase{"MessageWithMore",
                        Error<DocumentStoreException>(
                            "Failed to get document because the client is offline. ")},
        LastFailureCase{"DerivedType",
                        Error<DerivedStoreException>(DocumentStoreException::OfflineMessage)},
        LastFailureCase{
            "OtherType",
            Error<Platform::InvalidOperationException>(DocumentStoreException::OfflineMessage)},
        LastFailureCase{"Wrapped", std::make_exception_ptr(Platform::Exception(
                                       "wrapped", Error<DocumentStoreException>(
                                                      DocumentStoreException::OfflineMessage)))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentFetch, ARemovedHandlerIsNotCalled) {
    int other = 0;
    auto id = DocumentStoreExtensions::AddOnDocumentStoreOffline([&] { ++other; });
    DocumentStoreExtensions::RemoveOnDocumentStoreOffline(id);
    auto offline = DocumentStoreException::OfflineMessage;
    backend->script = {Error<DocumentStoreException>(offline),
                       Error<DocumentStoreException>(offline),
                       Error<DocumentStoreException>(offline)};
    EXPECT_TRUE(Fetch().IsFaulted());
    EXPECT_EQ(other, 0);
    // The fixture's own handler still ran, so the event was raised and the removed handler was
    // left out of it.
    EXPECT_EQ(offlineEvents, 1);
}

TEST_F(DocumentFetch, AnOfflineLocalCloudFailsThreeTimesAndRaisesTheEventOnce) {
    Testing::LocalCloudFixture fixture;
    // Signing in comes before going offline, and gives the name of the document to fetch.
    auto user = fixture.SignInAnonymously();
    fixture.cloud->SetOffline(true);
    auto fetch = DocumentStoreExtensions::GetSnapshotAsyncExtended(
        fixture.cloud->Documents().Collection("server-inventories").Document(user));
    ASSERT_TRUE(fetch.IsFaulted());
    EXPECT_EQ(Platform::MessageOf(fetch.Exception()),
              "Failed to get document because the client is offline.");
    EXPECT_EQ(offlineEvents, 1);
    // Two periods stand in a row because the error text ends with one and the log format adds its
    // own.
    EXPECT_EQ(log.Messages(Platform::LogLevel::Error),
              (std::vector<std::string>{"Cloud document retrieval failed: Failed to get document "
                                        "because the client is offline.. Retrying... (1/2)",
                                        "Cloud document retrieval failed: Failed to get document "
                                        "because the client is offline.. Retrying... (2/2)"}));
}

}  // namespace
}  // namespace Qor::CloudHelpers
