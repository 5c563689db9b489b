/*
 * Runs the message service against a local cloud: messages are written to a user's inbox with
 * server access, a frame lets the listener deliver them, and the service parses them into objects
 * of the registered classes. Reading or claiming a message writes to its document first, and the
 * local object changes only when that write comes back through the listener. Most tests therefore
 * follow the order send, frame, act, frame, check. Claimed items land in a shared inventory, where
 * the amount of gold shows whether a grant happened once, twice or not at all.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Inventory/Inventory.h"
#include "common/ServerMessages/ServerMessageService.h"
#include "common/SignIn/SignInService.h"
#include "platform/core/Log.h"
#include "tests/support/Assertions.h"
#include "tests/support/LocalCloudFixture.h"

namespace Qor::ServerMessages::Testing {

using namespace Platform::Kits::Cloud;

// A gift: read and claimed flags, subject, body and items [{"id", "amount"}].
class GiftMessage final : public IReadableMessage, public IClaimableMessage {
public:
    const std::string& Id() const override { return id; }
    const std::string& Type() const override { return type; }
    Platform::DateTimeOffset DeliveryTime() const override { return {}; }
    Platform::DateTimeOffset AutoDeletionTime() const override { return {}; }
    bool IsRead() const override { return read; }
    const std::string& Subject() const override { return subject; }
    const std::string& Body() const override { return body; }
    bool IsClaimed() const override { return claimed; }
    const std::vector<std::shared_ptr<const Items::IInventoryItem>>& ClaimableItems()
        const override {
        return items;
    }

    // Objects are pooled and parsed again for other documents, so every field except the counter
    // must be overwritten, including those the new document lacks. Otherwise a reused gift could
    // keep the old items or flags. The document must have a type, and each item entry an id and an
    // amount.
    void Parse(const std::string& documentId, const CloudFields& fields) override {
        ++parses;
        id = documentId;
        type = fields.Find("type")->AsText();
        // A missing flag counts as false, so a document may leave out isRead or isClaimed.
        auto flag = [&](const char* name) {
            return fields.Find(name) && fields.Find(name)->AsBool();
        };
        read = flag("isRead");
        claimed = flag("isClaimed");
        subject = fields.Find("subject") ? fields.Find("subject")->AsText() : "";
        body = "";
        items.clear();
        if (const auto* list = fields.Find("items"))
            for (const auto& entry : list->AsArray())
                items.push_back(std::make_shared<const Items::InventoryItem>(
                    entry.AsMap().Find("id")->AsText(), entry.AsMap().Find("amount")->AsDouble()));
    }

    // Survives reuse and is not reset by Parse, which lets a test tell an update of the same
    // object from a newly made one.
    int parses = 0;

private:
    std::string id, type, subject, body;
    bool read = false, claimed = false;
    std::vector<std::shared_ptr<const Items::IInventoryItem>> items;
};

// A message that can be read but not claimed. Its subject and body simply return the id, so
// documents need no text fields.
class NewsMessage final : public IReadableMessage {
public:
    const std::string& Id() const override { return id; }
    const std::string& Type() const override { return type; }
    Platform::DateTimeOffset DeliveryTime() const override { return {}; }
    Platform::DateTimeOffset AutoDeletionTime() const override { return {}; }
    bool IsRead() const override { return read; }
    const std::string& Subject() const override { return id; }
    const std::string& Body() const override { return id; }
    void Parse(const std::string& documentId, const CloudFields& fields) override {
        id = documentId;
        type = "news";
        read = fields.Find("isRead") && fields.Find("isRead")->AsBool();
    }

private:
    std::string id, type;
    bool read = false;
};

namespace {

class ServerMessages : public ::testing::Test {
protected:
    // Signing in comes first because the inbox path depends on the user id. Both classes are
    // registered before Initialize, so that documents found by its first read can already be
    // turned into objects.
    ServerMessages() {
        EXPECT_TRUE(signIn->SignInAnonymously().IsCompletedSuccessfully());
        service->RegisterMessageType<GiftMessage>("gift").RegisterMessageType<NewsMessage>("news");
        service->Initialize();
        fixture.loop.RunFrame(0.016f);
    }
    // The destructor body runs before the members are destroyed, so the service is shut down while
    // the cloud, the sign-in service and the inventory still exist.
    ~ServerMessages() override { service->Dispose(); }

    CollectionReference Inbox(const std::string& user) {
        return fixture.cloud->ServerDocuments()
            .Collection("server-messages")
            .Document(user)
            .Collection("user-server-messages");
    }
    // An empty user stands for the player signed in at the time of the call. The service sees the
    // document only after a frame.
    void Send(const std::string& id, CloudFields fields, std::string user = {}) {
        auto write = Inbox(user.empty() ? signIn->UserId().Value() : user)
                         .Document(id)
                         .SetAsync(std::move(fields));
        ASSERT_TRUE(write.IsCompletedSuccessfully());
    }
    static CloudFields Gift(double gold) {
        return {{"type", "gift"},
                {"isRead", false},
                {"isClaimed", false},
                {"subject", "For you"},
                {"items", CloudArray{CloudFields{{"id", "gold"}, {"amount", gold}}}}};
    }
    // Checks the key before calling At, so that a missing message gives null and not a lookup
    // error. The returned shared pointer keeps the object alive after the service has let it go.
    std::shared_ptr<GiftMessage> GiftNamed(const std::string& id) {
        auto& messages = service->GetMessages<GiftMessage>();
        return messages.ContainsKey(id) ? messages.At(id) : nullptr;
    }
    double Gold() { return inventory->GetItemAmount("gold").Value().ToDouble(); }
    void Frame() { fixture.loop.RunFrame(0.016f); }

    // The order of these members matters: sign-in is built from the cloud, and the service from
    // the inventory, the cloud and sign-in. Destruction runs the other way round.
    Qor::Testing::LocalCloudFixture fixture;
    std::shared_ptr<SignIn::AndroidSignInService> signIn =
        std::make_shared<SignIn::AndroidSignInService>(
            fixture.cloud->Auth(), fixture.cloud->Documents(), fixture.cloud->GameService());
    std::shared_ptr<Items::Inventory> inventory = std::make_shared<Items::Inventory>();
    std::shared_ptr<ServerMessageService> service =
        std::make_shared<ServerMessageService>(inventory, fixture.cloud->Documents(), signIn);
    Platform::LogCapture log;
};

TEST_F(ServerMessages, AddedMessagesShowUpRemovedOnesGoToThePoolAndAreReused) {
    Send("m1", Gift(5));
    Send("n1", {{"type", "news"}});
    // No class is registered for this type, so the document must be left out without disturbing
    // the other two.
    Send("x1", {{"type", "unregistered"}});
    Frame();
    // Holding this pointer makes the later comparison meaningful: the address cannot be given to a
    // new object while the test still owns the old one.
    auto first = GiftNamed("m1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Subject(), "For you");
    EXPECT_EQ(service->GetMessages<NewsMessage>().Count(), 1);
    EXPECT_EQ(service->GetMessages<GiftMessage>().Count(), 1);

    ASSERT_TRUE(
        Inbox(signIn->UserId().Value()).Document("m1").DeleteAsync().IsCompletedSuccessfully());
    Frame();
    EXPECT_EQ(GiftNamed("m1"), nullptr);
    Send("m2", Gift(7));
    Frame();
    EXPECT_EQ(GiftNamed("m2"), first) << "the pooled object is filled again";
    EXPECT_EQ(first->Id(), "m2");
}

TEST_F(ServerMessages, ASecondReadBeforeTheEchoDoesNothingAndAfterItFails) {
    Send("m1", Gift(5));
    Frame();
    auto gift = GiftNamed("m1");
    service->ReadMessage(*gift);
    EXPECT_TRUE(service->IsModifying("m1"));
    // The first call's write is still under way, so this one is ignored silently. Once the echo
    // has set IsRead, the same call throws instead.
    service->ReadMessage(*gift);
    EXPECT_FALSE(gift->IsRead()) << "the local object changes only with the echo";
    Frame();
    EXPECT_TRUE(gift->IsRead());
    EXPECT_FALSE(service->IsModifying("m1"));
    EXPECT_THROW_MESSAGE(service->ReadMessage(*gift), Platform::InvalidOperationException,
                         "Message m1 already read.");
}

TEST_F(ServerMessages, ClaimAndDeleteGrantsOnceAndTheEchoRemovesTheMessage) {
    Send("m1", Gift(5));
    Frame();
    auto gift = GiftNamed("m1");
    service->ClaimMessage(*gift, ClaimMessageBehavior::ClaimAndDelete);
    // Comes before the echo of the first claim, so it must be dropped; granting again would make
    // the gold 10.
    service->ClaimMessage(*gift, ClaimMessageBehavior::ClaimAndDelete);
    EXPECT_EQ(Gold(), 5);
    Frame();
    EXPECT_EQ(GiftNamed("m1"), nullptr);
    EXPECT_EQ(Gold(), 5);
}

TEST_F(ServerMessages, OnlyClaimMarksTheDocumentAndAClaimedMessageRefusesAnotherClaim) {
    Send("m1", Gift(5));
    Frame();
    auto gift = GiftNamed("m1");
    service->ClaimMessage(*gift, ClaimMessageBehavior::OnlyClaim);
    // Unlike ClaimAndDelete, this behaviour leaves the document in place, so the echo can set
    // IsClaimed on the object the test holds.
    Frame();
    EXPECT_TRUE(gift->IsClaimed());
    EXPECT_EQ(Gold(), 5);
    EXPECT_THROW_MESSAGE(service->ClaimMessage(*gift, ClaimMessageBehavior::OnlyClaim),
                         Platform::InvalidOperationException, "Message m1 already claimed.");
}

TEST_F(ServerMessages, AClaimWhoseWriteFailsGrantsNothingAndARetryGrantsOnce) {
    Send("m1", Gift(5));
    Frame();
    auto gift = GiftNamed("m1");
    // The server takes the document away before the claim's write reaches it.
    ASSERT_TRUE(
        Inbox(signIn->UserId().Value()).Document("m1").DeleteAsync().IsCompletedSuccessfully());
    // No frame has run since the deletion, so the service still has the gift. The write needs an
    // existing document and fails, which must leave the gold at 0 and clear the modifying mark, or
    // a retry would be ignored.
    service->ClaimMessage(*gift, ClaimMessageBehavior::OnlyClaim);
    EXPECT_EQ(Gold(), 0);
    EXPECT_FALSE(service->IsModifying("m1"));
    EXPECT_EQ(log.Messages(Platform::LogLevel::Error),
              std::vector<std::string>{
                  "Claiming message m1 failed: No document to update: server-messages/" +
                  signIn->UserId().Value() + "/user-server-messages/m1"});
    // Puts the document back so that the second claim has something to update. The total of 5 then
    // shows that the failed attempt added nothing.
    Send("m1", Gift(5));
    service->ClaimMessage(*gift, ClaimMessageBehavior::OnlyClaim);
    Frame();
    EXPECT_EQ(Gold(), 5);
}

TEST_F(ServerMessages, AClaimWaitsForItsWriteBeforeGranting) {
    Send("m1", Gift(5));
    Frame();
    fixture.cloud->SetLatency(0.1);
    service->ClaimMessage(*GiftNamed("m1"), ClaimMessageBehavior::OnlyClaim);
    EXPECT_EQ(Gold(), 0);
    // Ten frames of 0.02 seconds make 0.2 seconds, past the latency of 0.1, so the write has
    // completed and the grant follows.
    fixture.loop.RunFrames(10, 0.02f);
    EXPECT_EQ(Gold(), 5);
}

TEST_F(ServerMessages, ABehaviourOutsideTheListIsRefusedBeforeAnythingHappens) {
    Send("m1", Gift(5));
    Frame();
    EXPECT_THROW(service->ClaimMessage(*GiftNamed("m1"), static_cast<ClaimMessageBehavior>(7)),
                 Platform::ArgumentOutOfRangeException);
    EXPECT_EQ(Gold(), 0);
    EXPECT_FALSE(service->IsModifying("m1"));
}

TEST_F(ServerMessages, RegisteringATypeTwiceFailsAndUnknownTypesAreLookupErrors) {
    // The name "gift2" is new but the class is not, so the refusal shows that a class can be
    // registered once, whatever name is used.
    EXPECT_THROW_MESSAGE(service->RegisterMessageType<GiftMessage>("gift2"),
                         Platform::InvalidOperationException,
                         "Message type Qor.ServerMessages.Testing.GiftMessage already registered.");
    // Exists only as a type argument. Asking for its messages must throw and not return an empty
    // collection.
    struct Unregistered final : IServerMessage {
        std::string text;
        const std::string& Id() const override { return text; }
        const std::string& Type() const override { return text; }
        Platform::DateTimeOffset DeliveryTime() const override { return {}; }
        Platform::DateTimeOffset AutoDeletionTime() const override { return {}; }
        void Parse(const std::string&, const CloudFields&) override {}
    };
    EXPECT_THROW(service->GetMessages<Unregistered>(), Platform::KeyNotFoundException);
}

TEST_F(ServerMessages, AnAccountSwitchKeepsTheRegistrationsAndShowsOnlyTheNewPlayersMessages) {
    // This is a copy, because the value of UserId changes with the account switch below.
    auto anonymous = signIn->UserId().Value();
    Send("old", Gift(1));
    Frame();
    ASSERT_NE(GiftNamed("old"), nullptr);
    ASSERT_TRUE(signIn->SignInWithAuthProvider(std::string(GameServiceProviderId))
                    .IsCompletedSuccessfully());
    auto player = signIn->UserId().Value();
    ASSERT_NE(player, anonymous);
    // No frame has run since the sign-in, so the old messages are cleared by the change of user
    // itself and not by a listener update.
    EXPECT_EQ(GiftNamed("old"), nullptr) << "the previous player's messages leave at once";
    Send("new", Gift(2), player);
    Frame();
    EXPECT_NE(GiftNamed("new"), nullptr) << "no registration needed again";
    EXPECT_EQ(service->GetMessages<GiftMessage>().Count(), 1);
}

TEST_F(ServerMessages, TheListenerAndTheOneTimeFillEndWithOneObjectPerDocument) {
    Send("m1", Gift(5));
    Send("m2", Gift(5));
    auto second =
        std::make_shared<ServerMessageService>(inventory, fixture.cloud->Documents(), signIn);
    second->RegisterMessageType<GiftMessage>("gift");
    second->Initialize();
    // Read without a frame after Initialize, so the two messages can only come from the one-time
    // read. The listener then reports the same documents, and each must be matched by id: m1 is
    // parsed once by the read and once by the listener, which makes 2.
    auto& messages = second->GetMessages<GiftMessage>();
    ASSERT_EQ(messages.Count(), 2) << "the one-time read places the documents first";
    auto placed = messages.At("m1");
    Frame();
    EXPECT_EQ(messages.Count(), 2);
    EXPECT_EQ(messages.At("m1"), placed);
    EXPECT_EQ(placed->parses, 2) << "the listener's added document updated the same object";
    second->Dispose();
}

}  // namespace
}  // namespace Qor::ServerMessages::Testing
