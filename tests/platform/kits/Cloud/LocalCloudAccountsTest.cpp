/*
 * Tests the accounts, callable functions and start-up of a cloud backend that runs locally. Each
 * test builds its own LocalCloudFixture, so no account or setting carries over from one test to
 * another. The sign-in path starts at the game service, which hands out a code for its current
 * player; the code is wrapped in a credential, and Auth turns that into an account. The tests read
 * results straight from the returned tasks without running a frame. Failures come out as
 * exceptions whose full message is compared.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Assertions.h"
#include "tests/support/LocalCloudFixture.h"

namespace Qor::Platform::Kits::Cloud {
namespace {

using Testing::LocalCloudFixture;

// The game service's code for its current player, as a sign-in asks for it.
std::string ServerAccessCode(LocalCloud& cloud) {
    auto service = cloud.GameService();
    // Authentication reports an error before activation, as the status test below shows, so the
    // service is activated before it is asked for anything.
    service->Activate();
    std::string code;
    // The callback writes to a local by reference and the function returns right after, so this
    // works because the code is delivered before the call returns.
    service->RequestServerSideAccess(true, [&](std::string given) { code = std::move(given); });
    return code;
}

// Signing out drops the anonymous account from the session, and the next anonymous sign-in gets a
// new id instead of the old account.
TEST(LocalCloudAccounts, AnonymousSignInMakesANewCurrentUserEachTime) {
    LocalCloudFixture fixture;
    auto auth = fixture.cloud->Auth();
    EXPECT_FALSE(auth->CurrentUser().has_value());
    auto first = auth->SignInAnonymouslyAsync().Result();
    EXPECT_TRUE(first.IsAnonymous);
    EXPECT_EQ(first.UserId.size(), 28u);
    EXPECT_EQ(auth->CurrentUser()->UserId, first.UserId);
    auth->SignOut();
    EXPECT_FALSE(auth->CurrentUser().has_value());
    EXPECT_NE(auth->SignInAnonymouslyAsync().Result().UserId, first.UserId);
}

// The account belongs to the player and not to the code. Each sign-in asks for a fresh code, and
// player-7 gets the same user id with both, while player-8 gets another one.
TEST(LocalCloudAccounts, AGameServiceCredentialSignsInTheSameAccountForTheSamePlayer) {
    LocalCloudFixture fixture;
    auto auth = fixture.cloud->Auth();
    fixture.cloud->SetGameServicePlayer("player-7");
    auto first =
        auth->SignInWithCredentialAsync(GameServiceCredential(ServerAccessCode(*fixture.cloud)))
            .Result();
    EXPECT_FALSE(first.IsAnonymous);
    ASSERT_EQ(first.ProviderData.size(), 1u);
    EXPECT_EQ(first.ProviderData[0].ProviderId, GameServiceProviderId);
    auth->SignOut();
    auto again =
        auth->SignInWithCredentialAsync(GameServiceCredential(ServerAccessCode(*fixture.cloud)))
            .Result();
    EXPECT_EQ(again.UserId, first.UserId);
    fixture.cloud->SetGameServicePlayer("player-8");
    auto other =
        auth->SignInWithCredentialAsync(GameServiceCredential(ServerAccessCode(*fixture.cloud)))
            .Result();
    EXPECT_NE(other.UserId, first.UserId);
}

TEST(LocalCloudAccounts, ACodeServesOnceAndRejectedCodesFail) {
    LocalCloudFixture fixture;
    auto auth = fixture.cloud->Auth();
    auto code = ServerAccessCode(*fixture.cloud);
    (void)auth->SignInWithCredentialAsync(GameServiceCredential(code)).Result();
    // The first sign-in used the code up. A used code and a rejected one give the same message, so
    // callers cannot tell them apart by it.
    EXPECT_THROW_MESSAGE(
        (void)auth->SignInWithCredentialAsync(GameServiceCredential(code)).Result(), AuthException,
        "The supplied auth credential is malformed or has expired.");
    fixture.cloud->RejectGameServiceCodes(true);
    EXPECT_THROW_MESSAGE(
        (void)auth
            ->SignInWithCredentialAsync(GameServiceCredential(ServerAccessCode(*fixture.cloud)))
            .Result(),
        AuthException, "The supplied auth credential is malformed or has expired.");
}

// The first sign-in ties the default player to the owner's account. An anonymous user who then
// tries to link that same player must fail and stay signed in as before. Linking a player with no
// account yet succeeds and upgrades the anonymous account in place: the id stays the same and the
// account stops being anonymous.
TEST(LocalCloudAccounts, LinkingACredentialOfAnotherAccountIsTheAccountLinkError) {
    LocalCloudFixture fixture;
    auto auth = fixture.cloud->Auth();
    auto owner =
        auth->SignInWithCredentialAsync(GameServiceCredential(ServerAccessCode(*fixture.cloud)))
            .Result();
    auth->SignOut();
    auto anonymous = auth->SignInAnonymouslyAsync().Result();
    auto link =
        auth->LinkWithCredentialAsync(GameServiceCredential(ServerAccessCode(*fixture.cloud)));
    // The error is read from the task instead of being thrown, because both its type and its
    // message are checked.
    EXPECT_TRUE(HoldsError<AccountLinkException>(link.Exception()));
    EXPECT_EQ(MessageOf(link.Exception()),
              "This credential is already associated with a different user account.");
    EXPECT_TRUE(auth->CurrentUser()->IsAnonymous);
    fixture.cloud->SetGameServicePlayer("fresh-player");
    auto linked =
        auth->LinkWithCredentialAsync(GameServiceCredential(ServerAccessCode(*fixture.cloud)))
            .Result();
    EXPECT_EQ(linked.UserId, anonymous.UserId);
    EXPECT_FALSE(linked.IsAnonymous);
    EXPECT_NE(linked.UserId, owner.UserId);
}

// Unlinking empties the provider list but keeps the user signed in, so a second unlink finds a
// user without that provider, which is an error. Deleting then signs the user out, and the same
// player signing in again gets a new id.
TEST(LocalCloudAccounts, UnlinkAndDeleteRemoveTheLinksAndTheAccount) {
    LocalCloudFixture fixture;
    auto auth = fixture.cloud->Auth();
    auto user =
        auth->SignInWithCredentialAsync(GameServiceCredential(ServerAccessCode(*fixture.cloud)))
            .Result();
    auto unlinked = auth->UnlinkAsync(std::string(GameServiceProviderId)).Result();
    EXPECT_TRUE(unlinked.ProviderData.empty());
    EXPECT_THROW_MESSAGE((void)auth->UnlinkAsync(std::string(GameServiceProviderId)).Result(),
                         AuthException,
                         "User was not linked to an account with the given provider.");
    EXPECT_TRUE(auth->DeleteCurrentUserAsync().IsCompletedSuccessfully());
    EXPECT_FALSE(auth->CurrentUser().has_value());
    auto fresh =
        auth->SignInWithCredentialAsync(GameServiceCredential(ServerAccessCode(*fixture.cloud)))
            .Result();
    EXPECT_NE(fresh.UserId, user.UserId) << "the deleted account's link went with it";
}

TEST(LocalCloudAccounts, OfflineSignInsFailWithTheNetworkError) {
    LocalCloudFixture fixture;
    fixture.cloud->SetOffline(true);
    EXPECT_THROW_MESSAGE((void)fixture.cloud->Auth()->SignInAnonymouslyAsync().Result(),
                         AuthException, AuthException::NetworkMessage);
    // A failed sign-in must not leave a half-made user behind.
    EXPECT_FALSE(fixture.cloud->Auth()->CurrentUser().has_value());
}

// The same service object is asked three times: before activation, after it, and after the
// configured status has changed. The last answer shows that a service already handed out follows
// later changes of the setting.
TEST(LocalCloudAccounts, TheGameServiceReportsItsConfiguredStatus) {
    LocalCloudFixture fixture;
    auto service = fixture.cloud->GameService();
    std::vector<std::string> statuses;
    auto record = [&](GameServiceStatus status) {
        statuses.emplace_back(GameServiceStatusName(status));
    };
    service->Authenticate(record);
    service->Activate();
    service->Authenticate(record);
    fixture.cloud->SetGameServiceStatus(GameServiceStatus::Canceled);
    service->Authenticate(record);
    EXPECT_EQ(statuses, (std::vector<std::string>{"InternalError", "Success", "Canceled"}));
}

// Covers a function that is there without being registered, a handler that gets the data and the
// id of the signed-in user, and the ways a call can fail. A handler's own exception reaches the
// caller as a FunctionsException with the same text, and an unknown name gives "NOT_FOUND".
TEST(LocalCloudFunctions, CallHandlersByNameWithTheCallersId) {
    LocalCloudFixture fixture;
    auto user = fixture.SignInAnonymously();
    auto functions = fixture.cloud->Functions();
    EXPECT_EQ(GetHttpsCallable(functions, std::string(LocalCloud::ActiveEventsFunctionName))
                  .CallAsync(CloudFields{})
                  .Result(),
              CloudValue(CloudFields{{"activeEvents", CloudArray{}}}));
    fixture.cloud->RegisterFunction(
        "echo", [](const CloudValue& data, const std::optional<std::string>& caller) {
            return CloudValue(CloudFields{{"data", data}, {"caller", caller.value_or("")}});
        });
    EXPECT_EQ(functions->CallAsync("echo", 5).Result(),
              CloudValue(CloudFields{{"data", 5}, {"caller", user}}));
    fixture.cloud->RegisterFunction(
        "broken", [](const CloudValue&, const std::optional<std::string>&) -> CloudValue {
            throw std::runtime_error("handler failed");
        });
    EXPECT_THROW_MESSAGE((void)functions->CallAsync("broken", nullptr).Result(), FunctionsException,
                         "handler failed");
    EXPECT_THROW_MESSAGE((void)functions->CallAsync("missing", nullptr).Result(),
                         FunctionsException, "NOT_FOUND");
    // Being offline is reported even for "echo", which is registered and worked a moment ago.
    fixture.cloud->SetOffline(true);
    EXPECT_THROW_MESSAGE((void)functions->CallAsync("echo", 1).Result(), FunctionsException,
                         "UNAVAILABLE");
}

TEST(LocalCloudStartUp, TheDependencyCheckAnswersAvailable) {
    LocalCloudFixture fixture;
    EXPECT_EQ(fixture.cloud->CheckAndFixDependenciesAsync().Result(), DependencyStatus::Available);
}

TEST(LocalCloudStartUp, AnUnopenableDatabaseSaysWhichFileAndWhy) {
    LocalCloudFixture fixture;
    // The parent folder does not exist, and opening the database does not create it. The
    // constructor throws, so no half-usable object is left, and the message names the full path.
    auto file = fixture.folder / "missing-folder" / "cloud.db";
    EXPECT_THROW_MESSAGE(
        LocalCloud(file, fixture.loop.Dispatcher()), InvalidOperationException,
        "Cannot open the cloud database '" + file.string() + "': unable to open database file");
}

}  // namespace
}  // namespace Qor::Platform::Kits::Cloud
