/*
 * Exercises the local document store from both of its sides: a client store that acts as the
 * signed-in user under the access rules, and a server store that those rules do not bind. Tests
 * usually prepare data through one side, act through the other, and compare the outcome with the
 * finished task, a snapshot or the database file itself. Writes complete at the call unless the
 * kit is offline or has a latency, while listeners hear of them only once a frame of the fixture's
 * loop runs. The access rules are covered by one test body run over a table of cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "tests/support/Assertions.h"
#include "tests/support/LocalCloudFixture.h"

namespace Qor::Platform::Kits::Cloud {
namespace {

using Testing::LocalCloudFixture;

// Turns a finished task into one comparable text: the message of its exception, or "succeeded".
// Tasks that carry a result are accepted too, as with the snapshot reads below, since only the
// outcome counts. A task still pending is not faulted and would also read as "succeeded", so the
// expectation on completion is what tells the two apart.
std::string FailureOf(const Tasks::Task<void>& task) {
    EXPECT_TRUE(task.IsCompleted());
    return task.IsFaulted() ? MessageOf(task.Exception()) : std::string("succeeded");
}

// The order of the members matters, as they are initialised from top to bottom: the sign-in and
// both stores need the fixture's cloud to exist. Tests that call Reopen afterwards fetch their
// stores from fixture.cloud again instead of using client and server.
class LocalCloudDocuments : public ::testing::Test {
protected:
    LocalCloudFixture fixture;
    std::string user = fixture.SignInAnonymously();
    DocumentStore client = fixture.cloud->Documents();
    DocumentStore server = fixture.cloud->ServerDocuments();

    // What the database file holds for the document, read beside the kit (offline and latency
    // do not apply).
    std::optional<CloudFields> Stored(const DocumentReference& reference) {
        return Testing::StoredDocument(fixture.DatabaseFile(), reference.Path().Text());
    }
};

// A set replaces the whole document and merges nothing: after {a, b} and then {c}, only c is left.
// A field that is gone gives no text at all, while a number such as 2.5 is given as the text
// "2.5".
TEST_F(LocalCloudDocuments, WholeWritesReplaceAndReadsGiveTheFields) {
    auto document = client.Collection("cloud-saves").Document(user);
    EXPECT_FALSE(document.GetSnapshotAsync().Result().Exists());
    ASSERT_EQ(FailureOf(document.SetAsync({{"a", 1}, {"b", "two"}})), "succeeded");
    ASSERT_EQ(FailureOf(document.SetAsync({{"c", 2.5}})), "succeeded");
    auto snapshot = document.GetSnapshotAsync().Result();
    EXPECT_TRUE(snapshot.Exists());
    EXPECT_EQ(snapshot.Id(), user);
    EXPECT_EQ(snapshot.ToDictionary(), (CloudFields{{"c", 2.5}}));
    EXPECT_EQ(snapshot.GetText("c"), "2.5");
    EXPECT_EQ(snapshot.GetText("a"), std::nullopt);
}

TEST_F(LocalCloudDocuments, FieldUpdatesSetUniteAndRemoveListElements) {
    auto document = client.Collection("push-data").Document(user);
    ASSERT_EQ(FailureOf(document.SetAsync({{"tokens", CloudArray{"x", "y"}}, {"kept", true}})),
              "succeeded");
    // The updates apply in the order given. The union turns [x, y] into [x, y, z], as y is already
    // there and the doubled z goes in once; the removal then leaves [y, z]. The field "kept" is
    // named by no update and stays as it was.
    ASSERT_EQ(FailureOf(document.UpdateAsync({FieldUpdate::ArrayUnion("tokens", {"y", "z", "z"}),
                                              FieldUpdate::ArrayRemove("tokens", {"x"}),
                                              FieldUpdate::Set("n", 3)})),
              "succeeded");
    EXPECT_EQ(*Stored(document),
              (CloudFields{{"tokens", CloudArray{"y", "z"}}, {"kept", true}, {"n", 3}}));
}

// Unlike a set, an update needs an existing document. The error names the full path, and the file
// is read directly to show that no empty document was left behind.
TEST_F(LocalCloudDocuments, AnUpdateOfAMissingDocumentFailsAndCreatesNothing) {
    auto document = client.Collection("push-data").Document(user);
    EXPECT_EQ(FailureOf(document.UpdateAsync(CloudFields{{"a", 1}})),
              "No document to update: push-data/" + user);
    EXPECT_EQ(Stored(document), std::nullopt);
}

TEST_F(LocalCloudDocuments, DeletesRemoveTheDocumentAndCollectionsListByDocumentId) {
    auto messages =
        server.Collection("server-messages").Document(user).Collection("user-server-messages");
    // The documents are written as b, a, c so that a listing in write order would give b before a
    // and fail the checks below.
    ASSERT_EQ(FailureOf(messages.Document("b").SetAsync({{"type", "gift"}})), "succeeded");
    ASSERT_EQ(FailureOf(messages.Document("a").SetAsync({{"type", "news"}})), "succeeded");
    ASSERT_EQ(FailureOf(messages.Document("c").SetAsync({{"type", "news"}})), "succeeded");
    auto mine =
        client.Collection("server-messages").Document(user).Collection("user-server-messages");
    // The client deletes what the server wrote, so this also shows both stores working on the same
    // data.
    ASSERT_EQ(FailureOf(mine.Document("c").DeleteAsync()), "succeeded");
    auto collection = mine.GetSnapshotAsync().Result();
    ASSERT_EQ(collection.Documents.size(), 2u);
    EXPECT_EQ(collection.Documents[0].Id(), "a");
    EXPECT_EQ(collection.Documents[1].Id(), "b");
}

TEST_F(LocalCloudDocuments, DocumentsSurviveAReopenWithTheSignedInUser) {
    auto document = client.Collection("cloud-saves").Document(user);
    ASSERT_EQ(FailureOf(document.SetAsync({{"save", "data"}})), "succeeded");
    fixture.Reopen();
    // Nobody signs in again after the reopen: the kit has to restore the user from the database,
    // or the read below would be refused by the access rules.
    ASSERT_TRUE(fixture.cloud->Auth()->CurrentUser().has_value());
    EXPECT_EQ(fixture.cloud->Auth()->CurrentUser()->UserId, user);
    auto reopened = fixture.cloud->Documents().Collection("cloud-saves").Document(user);
    EXPECT_EQ(reopened.GetSnapshotAsync().Result().ToDictionary(), (CloudFields{{"save", "data"}}));
}

// --- Access rules ---

enum class Operation { Read, Set, Update, Delete, ReadCollection };

// One request and the verdict expected for it. The path decides what is addressed: one or three
// segments name a collection, two or four a document. The updated fields are used by Update alone
// and stay empty for the other operations.
struct AccessCase {
    const char* name;
    std::vector<std::string> path;  // "{me}" and "{other}" stand for the two users' ids
    Operation operation;
    std::vector<std::string> updatedFields;
    bool allowed;
};

// Adds the table parameter to the fixture, so each case starts with its own database and its own
// signed-in user.
class LocalCloudAccessRules : public LocalCloudDocuments,
                              public ::testing::WithParamInterface<AccessCase> {};

// Sends one request as the client and checks the verdict together with its side effects: an
// allowed request logs no error, while a refused one fails with the store's exception, logs
// exactly one line naming the path, and leaves the document as it was.
TEST_P(LocalCloudAccessRules, AllowsOnlyTheUsersOwnDocumentsAndMessageFlags) {
    const auto& c = GetParam();
    auto other = std::string("other-user-id");
    std::vector<std::string> ids;
    for (const auto& id : c.path) ids.push_back(id == "{me}" ? user : id == "{other}" ? other : id);
    DocumentPath path(ids);
    // The document is there before the request, written by the server.
    CloudFields original{{"type", "gift"}, {"isRead", false}, {"subject", "hello"}};
    // A collection path cannot hold fields itself, so a document is placed below it: for
    // cloud-saves the target is cloud-saves/doc. A document path is its own target.
    auto target = path.IsDocument() ? path : path.Child("doc");
    ASSERT_EQ(FailureOf(server.Backend()->SetDocument(target, original)), "succeeded");

    // The capture starts after the server's write, so the messages checked below stem from the
    // client's request alone.
    LogCapture log;
    // The reads return tasks with a result and the writes tasks without one; Task<void> holds
    // either kind, and the result is dropped.
    Tasks::Task<void> request;
    auto backend = client.Backend();
    std::vector<FieldUpdate> updates;
    // Each named field is set to true, whatever it held before, so the cases of one path differ
    // only in the names of the fields they touch.
    for (const auto& field : c.updatedFields) updates.push_back(FieldUpdate::Set(field, true));
    switch (c.operation) {
        case Operation::Read:
            request = backend->GetDocument(path);
            break;
        case Operation::ReadCollection:
            request = backend->GetCollection(path);
            break;
        case Operation::Set:
            request = backend->SetDocument(path, {{"subject", "changed"}});
            break;
        case Operation::Update:
            request = backend->UpdateDocument(path, updates);
            break;
        case Operation::Delete:
            request = backend->DeleteDocument(path);
            break;
    }
    if (c.allowed) {
        EXPECT_EQ(FailureOf(request), "succeeded");
        EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
        return;
    }
    EXPECT_EQ(FailureOf(request), "Missing or insufficient permissions.");
    EXPECT_TRUE(HoldsError<DocumentStoreException>(request.Exception()));
    EXPECT_EQ(log.Messages(LogLevel::Error),
              std::vector<std::string>{"Cloud request refused for " + path.Text() +
                                       ": Missing or insufficient permissions."});
    // The server store reads the document back because the client may be barred from reading it.
    // This holds for refused reads as well, where it passes trivially.
    auto after = server.Backend()->GetDocument(target).Result();
    EXPECT_EQ(after.ToDictionary(), original) << "a refused request changes nothing";
}

// The cases come in pairs that mark where a rule ends. A user may set isRead and isClaimed on a
// message of their own, yet adding subject to the same update refuses it as a whole, isRead
// included. Owning the path is not enough either: a whole write of a message and a write to the
// inbox document are refused for their own user, while deleting a message is allowed. The name of
// a case becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, LocalCloudAccessRules,
    ::testing::Values(
        AccessCase{"OwnRead", {"cloud-saves", "{me}"}, Operation::Read, {}, true},
        AccessCase{"OwnWrite", {"cloud-saves", "{me}"}, Operation::Set, {}, true},
        AccessCase{"OtherRead", {"cloud-saves", "{other}"}, Operation::Read, {}, false},
        AccessCase{"OtherWrite", {"cloud-saves", "{other}"}, Operation::Set, {}, false},
        AccessCase{"OtherUpdate", {"push-data", "{other}"}, Operation::Update, {"isRead"}, false},
        AccessCase{"OtherDelete", {"cloud-saves", "{other}"}, Operation::Delete, {}, false},
        AccessCase{"OwnMigration", {"user-id-migrations", "{me}"}, Operation::Set, {}, true},
        AccessCase{"OtherMigration", {"user-id-migrations", "{other}"}, Operation::Set, {}, false},
        AccessCase{"WholeCollection", {"cloud-saves"}, Operation::ReadCollection, {}, false},
        AccessCase{"OwnMessages",
                   {"server-messages", "{me}", "user-server-messages"},
                   Operation::ReadCollection,
                   {},
                   true},
        AccessCase{"OtherMessages",
                   {"server-messages", "{other}", "user-server-messages"},
                   Operation::ReadCollection,
                   {},
                   false},
        AccessCase{"MessageRead",
                   {"server-messages", "{me}", "user-server-messages", "m"},
                   Operation::Update,
                   {"isRead"},
                   true},
        AccessCase{"MessageClaim",
                   {"server-messages", "{me}", "user-server-messages", "m"},
                   Operation::Update,
                   {"isClaimed", "isRead"},
                   true},
        AccessCase{"MessageOtherField",
                   {"server-messages", "{me}", "user-server-messages", "m"},
                   Operation::Update,
                   {"isRead", "subject"},
                   false},
        AccessCase{"MessageWholeWrite",
                   {"server-messages", "{me}", "user-server-messages", "m"},
                   Operation::Set,
                   {},
                   false},
        AccessCase{"MessageDelete",
                   {"server-messages", "{me}", "user-server-messages", "m"},
                   Operation::Delete,
                   {},
                   true},
        AccessCase{"OthersMessageFlag",
                   {"server-messages", "{other}", "user-server-messages", "m"},
                   Operation::Update,
                   {"isRead"},
                   false},
        AccessCase{"InboxDocument", {"server-messages", "{me}"}, Operation::Set, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalCloudDocuments, NobodySignedInReadsAndWritesNothing) {
    // The client store was made while the user was signed in. It is still refused afterwards, so
    // the rules go by the user at the time of the request and not by the one at the store's
    // creation.
    fixture.cloud->Auth()->SignOut();
    LogCapture log;
    auto document = client.Collection("cloud-saves").Document(user);
    EXPECT_EQ(FailureOf(document.GetSnapshotAsync()), "Missing or insufficient permissions.");
    EXPECT_EQ(FailureOf(document.SetAsync({{"a", 1}})), "Missing or insufficient permissions.");
}

// --- Paths and values as data ---

TEST(DocumentPaths, RefuseEmptyAndSlashHoldingIds) {
    // The text of a path joins its segments with slashes, so an id of a/b would read like two
    // segments and could name another document. Child makes the same check as the constructor, so
    // no longer path can bring such an id in.
    EXPECT_THROW_MESSAGE(DocumentPath({"cloud-saves", ""}), ArgumentException,
                         "Invalid document path segment ''");
    EXPECT_THROW_MESSAGE(DocumentPath({"cloud-saves", "a/b"}), ArgumentException,
                         "Invalid document path segment 'a/b'");
    EXPECT_THROW_MESSAGE(DocumentPath({"a"}).Child("/"), ArgumentException,
                         "Invalid document path segment '/'");
}

TEST_F(LocalCloudDocuments, SqlMetacharactersAndLongIdsAreStoredAsData) {
    // Ids with quotes, comment marks and pattern wildcards would change a statement or match other
    // rows if they were pasted into SQL or compared as patterns. The explicit length of 10 keeps
    // the text with the zero byte whole; without it the string would end after "nul".
    const std::vector<std::string> hostile = {"'; DROP TABLE documents; --",
                                              "\" OR 1=1 --",
                                              "%_\\*?[]",
                                              "a'b\"c`d;e",
                                              std::string(100000, 'x'),
                                              std::string("nul\0inside", 10),
                                              "\xF0\x9F\x92\xA9 unicode"};
    auto users = server.Collection("users");
    for (const auto& id : hostile) {
        // Each text serves as document id, field name and field value at once, so all three have
        // to survive the round trip unchanged.
        CloudFields fields{{id, id}, {"id", id}};
        ASSERT_EQ(FailureOf(users.Document(id).SetAsync(fields)), "succeeded");
    }
    auto listed = users.GetSnapshotAsync().Result().Documents;
    // An equal count shows that no two ids fell together and that no write removed an earlier
    // document.
    ASSERT_EQ(listed.size(), hostile.size());
    for (const auto& id : hostile) {
        auto snapshot = users.Document(id).GetSnapshotAsync().Result();
        ASSERT_TRUE(snapshot.Exists());
        EXPECT_EQ(snapshot.Id(), id);
        EXPECT_EQ(snapshot.ToDictionary(), (CloudFields{{id, id}, {"id", id}}));
    }
    // A prefix of a stored id names no document, and the other tables still work.
    EXPECT_FALSE(users.Document("'").GetSnapshotAsync().Result().Exists());
    EXPECT_EQ(FailureOf(client.Collection("cloud-saves").Document(user).SetAsync({{"ok", true}})),
              "succeeded");
    fixture.Reopen();
    EXPECT_EQ(fixture.cloud->ServerDocuments()
                  .Collection("users")
                  .GetSnapshotAsync()
                  .Result()
                  .Documents.size(),
              hostile.size());
}

// --- Offline ---

TEST_F(LocalCloudDocuments, OfflineReadsFailWithTheStoresMessage) {
    fixture.cloud->SetOffline(true);
    // A read fails at once when offline, where a write would wait; documents and collections
    // answer with the same message.
    auto read = client.Collection("cloud-saves").Document(user).GetSnapshotAsync();
    EXPECT_EQ(FailureOf(read), "Failed to get document because the client is offline.");
    EXPECT_TRUE(HoldsError<DocumentStoreException>(read.Exception()));
    EXPECT_EQ(FailureOf(client.Collection("server-messages")
                            .Document(user)
                            .Collection("user-server-messages")
                            .GetSnapshotAsync()),
              "Failed to get document because the client is offline.");
}

TEST_F(LocalCloudDocuments, OfflineWritesWaitInOrderUntilOnline) {
    auto document = client.Collection("cloud-saves").Document(user);
    fixture.cloud->SetOffline(true);
    auto first = document.SetAsync({{"n", 1}});
    // This update depends on the set before it, because the document does not exist yet. Run in
    // the other order, it would fail with "No document to update".
    auto second = document.UpdateAsync(CloudFields{{"m", 2}});
    auto refused = client.Collection("cloud-saves").Document("someone-else").SetAsync({{"n", 1}});
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_FALSE(second.IsCompleted());
    EXPECT_EQ(FailureOf(refused), "Missing or insufficient permissions.")
        << "the rules answer at once";
    EXPECT_EQ(Stored(document), std::nullopt);
    // Going online runs the waiting writes within the call, so both tasks are finished here
    // without a frame.
    fixture.cloud->SetOffline(false);
    EXPECT_EQ(FailureOf(first), "succeeded");
    EXPECT_EQ(FailureOf(second), "succeeded");
    EXPECT_EQ(*Stored(document), (CloudFields{{"n", 1}, {"m", 2}}));
}

TEST_F(LocalCloudDocuments, LatencyKeepsRequestsPendingForThatLong) {
    fixture.cloud->SetLatency(0.5);
    auto document = client.Collection("cloud-saves").Document(user);
    auto write = document.SetAsync({{"n", 1}});
    EXPECT_FALSE(write.IsCompleted());
    EXPECT_TRUE(Stored(document).has_value()) << "the work is done at the call";
    // Ten frames of 0.04 seconds make 0.4, still short of the latency of 0.5. The three frames
    // after them bring the sum to 0.52, and the task completes.
    fixture.loop.RunFrames(10, 0.04f);
    EXPECT_FALSE(write.IsCompleted());
    fixture.loop.RunFrames(3, 0.04f);
    EXPECT_EQ(FailureOf(write), "succeeded");
}

// --- Listeners ---

std::string Describe(const QuerySnapshot& snapshot) {
    // Gives the changes in the order the snapshot holds them, for example: added old
    // {"type":"news"}. Several changes are joined by commas, and a snapshot without changes gives
    // an empty text.
    std::string text;
    for (const auto& change : snapshot.Changes) {
        // Indexed by the number of the change type, so the order of the words has to match the
        // order of the enum.
        static const char* kinds[] = {"added", "modified", "removed"};
        if (!text.empty()) text += ", ";
        text += std::string(kinds[static_cast<int>(change.ChangeType)]) + " " +
                change.Document.Id() + " " + ToJson(change.Document.ToDictionary());
    }
    return text;
}

TEST_F(LocalCloudDocuments, ListenersGetAddedModifiedAndRemovedOnALaterFrame) {
    auto messages =
        server.Collection("server-messages").Document(user).Collection("user-server-messages");
    ASSERT_EQ(FailureOf(messages.Document("old").SetAsync({{"type", "news"}})), "succeeded");
    std::vector<std::string> seen;
    auto mine =
        client.Collection("server-messages").Document(user).Collection("user-server-messages");
    auto registration =
        mine.Listen([&](const QuerySnapshot& snapshot) { seen.push_back(Describe(snapshot)); });
    // The first snapshot reports documents that were there before the call as added, but it too
    // waits for a frame.
    EXPECT_TRUE(seen.empty()) << "nothing arrives inside the call";
    fixture.loop.RunFrame(0.016f);
    ASSERT_EQ(seen, std::vector<std::string>{"added old {\"type\":\"news\"}"});

    // The writes up to the next frame arrive together as one snapshot, with the changes in the
    // order they were made. The document "new" appears and vanishes within that span, yet both
    // changes are reported, and the removal carries its last fields. The write to "elsewhere" lies
    // outside the collection and is left out.
    ASSERT_EQ(FailureOf(messages.Document("new").SetAsync({{"type", "gift"}})), "succeeded");
    ASSERT_EQ(FailureOf(mine.Document("old").UpdateAsync(CloudFields{{"isRead", true}})),
              "succeeded");
    ASSERT_EQ(FailureOf(mine.Document("new").DeleteAsync()), "succeeded");
    ASSERT_EQ(FailureOf(server.Collection("elsewhere").Document("x").SetAsync({{"a", 1}})),
              "succeeded");
    EXPECT_EQ(seen.size(), 1u);
    fixture.loop.RunFrame(0.016f);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1],
              "added new {\"type\":\"gift\"}, modified old {\"type\":\"news\",\"isRead\":true}, "
              "removed new {\"type\":\"gift\"}");

    registration.Stop();
    ASSERT_EQ(FailureOf(messages.Document("late").SetAsync({{"type", "gift"}})), "succeeded");
    fixture.loop.RunFrames(2);
    EXPECT_EQ(seen.size(), 2u) << "a stopped listener hears nothing";
}

TEST_F(LocalCloudDocuments, AListenerStoppedBeforeItsFrameGetsNothing) {
    int snapshots = 0;
    auto registration = client.Collection("server-messages")
                            .Document(user)
                            .Collection("user-server-messages")
                            .Listen([&](const QuerySnapshot&) { ++snapshots; });
    // The first snapshot is already due on the next frame, so stopping has to cancel that delivery
    // too. A second Stop does no harm.
    registration.Stop();
    registration.Stop();
    fixture.loop.RunFrames(2);
    EXPECT_EQ(snapshots, 0);
}

TEST_F(LocalCloudDocuments, AListenOnAnotherUsersCollectionReportsTheRefusal) {
    std::vector<std::string> errors;
    int snapshots = 0;
    LogCapture log;
    auto registration =
        client.Collection("server-messages")
            .Document("other")
            .Collection("user-server-messages")
            .Listen([&](const QuerySnapshot&) { ++snapshots; },
                    [&](std::exception_ptr error) { errors.push_back(MessageOf(error)); });
    fixture.loop.RunFrames(2);
    // The refusal is reported once although two frames ran, and it ends the registration without a
    // call to Stop.
    EXPECT_EQ(errors, std::vector<std::string>{"Missing or insufficient permissions."});
    EXPECT_EQ(snapshots, 0);
    EXPECT_FALSE(registration.IsActive());
}

}  // namespace
}  // namespace Qor::Platform::Kits::Cloud
