/*
 * Runs AndroidSignInService against a local cloud and checks where each operation leaves the
 * account, what the service publishes and how a failure is reported. Most cases are rows of one
 * table, each with a starting account, an operation, a fault and the expected end. The order
 * inside a run matters: the account is entered first, then the service is built, and only then is
 * the fault switched on, because entering an account needs a working cloud. The tests after the
 * table cover what a row cannot express, such as logged messages, inner exceptions, the deleted
 * cloud save and the ids published on the way.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "common/SignIn/SignInService.h"
#include "common/SignIn/SignInServiceReactiveAsset.h"
#include "platform/core/Log.h"
#include "tests/support/Assertions.h"
#include "tests/support/LocalCloudFixture.h"

namespace Qor::SignIn {
namespace {

using namespace Platform::Kits::Cloud;
using Platform::Tasks::Task;

enum class Account { Nobody, Anonymous, Provider };
enum class Operation {
    Automatically,
    WithGameService,
    WithOtherProvider,
    Anonymously,
    SignOut,
    Delete
};
// The faults strike at different depths. GameServiceCanceled stops the provider sign-in at the
// game service, CodeRejected lets that pass but makes the credential fail, and both leave the
// anonymous sign-in working. Offline makes the anonymous sign-in fail as well.
enum class Fault { None, GameServiceCanceled, CodeRejected, Offline };

std::string GameServiceCode(LocalCloud& cloud) {
    auto service = cloud.GameService();
    service->Activate();
    std::string code;
    // The callback writes to a local variable by reference, so this relies on the cloud answering
    // within the call; a later answer would come after code is gone.
    service->RequestServerSideAccess(true, [&](std::string given) { code = std::move(given); });
    return code;
}

// "ok", the failure's message, or "at call: " and the message of a refusal at the call.
std::string Outcome(const std::function<Task<void>()>& operation) {
    try {
        auto task = operation();
        // No row expects "pending", so an operation that does not finish at once fails its row
        // instead of being waited for.
        if (!task.IsCompleted()) return "pending";
        return task.IsFaulted() ? Platform::MessageOf(task.Exception()) : "ok";
    } catch (const std::exception& error) {
        // Reached when the operation throws instead of returning a faulted task. The table keeps
        // the two apart: an anonymous user's sign-out is refused at the call, the same user's
        // deletion through the task.
        return std::string("at call: ") + error.what();
    }
}

class SignInFixture {
public:
    // Builds a new service over the shared cloud, so it starts from whatever account Enter left
    // there.
    std::shared_ptr<AndroidSignInService> MakeService() {
        return std::make_shared<AndroidSignInService>(
            fixture.cloud->Auth(), fixture.cloud->Documents(), fixture.cloud->GameService());
    }
    // Signs in through the kit and not through the service, so the starting state does not depend
    // on the code under test. Nobody needs no step, as a new fixture has no user.
    void Enter(Account account) {
        auto auth = fixture.cloud->Auth();
        if (account == Account::Anonymous) (void)auth->SignInAnonymouslyAsync().Result();
        if (account == Account::Provider)
            (void)auth
                ->SignInWithCredentialAsync(GameServiceCredential(GameServiceCode(*fixture.cloud)))
                .Result();
    }
    // Asks the kit and not the service, so the result can be held against what the service
    // publishes.
    Account Current() const {
        auto user = fixture.cloud->Auth()->CurrentUser();
        if (!user) return Account::Nobody;
        return user->IsAnonymous ? Account::Anonymous : Account::Provider;
    }
    std::string CurrentId() const {
        auto user = fixture.cloud->Auth()->CurrentUser();
        // Nobody gives an empty id, the same value that the service publishes when no user is
        // signed in.
        return user ? user->UserId : "";
    }

    Testing::LocalCloudFixture fixture;
    Platform::LogCapture log;
};

struct TransitionCase {
    const char* name;
    Account from;
    Operation operation;
    Fault fault;
    Account to;
    // Not looked at when the row ends with Nobody, as there is no account left to compare.
    bool sameUser;        // the account afterwards is the one before
    const char* outcome;  // "ok", the failure, or "at call: " and the refusal
};

class SignInTransitions : public ::testing::TestWithParam<TransitionCase> {};

TEST_P(SignInTransitions, MoveTheAccountAsTheStateTableSays) {
    const auto& c = GetParam();
    SignInFixture sign;
    sign.Enter(c.from);
    // Taken before the operation, because afterwards the kit only knows the new user.
    auto before = sign.CurrentId();
    auto service = sign.MakeService();
    switch (c.fault) {
        case Fault::None:
            break;
        case Fault::GameServiceCanceled:
            sign.fixture.cloud->SetGameServiceStatus(GameServiceStatus::Canceled);
            break;
        case Fault::CodeRejected:
            sign.fixture.cloud->RejectGameServiceCodes(true);
            break;
        case Fault::Offline:
            sign.fixture.cloud->SetOffline(true);
            break;
    }
    auto outcome = Outcome([&]() -> Task<void> {
        switch (c.operation) {
            case Operation::Automatically:
                return service->SignInAutomatically();
            case Operation::WithGameService:
                return service->SignInWithAuthProvider(std::string(GameServiceProviderId));
            case Operation::WithOtherProvider:
                return service->SignInWithAuthProvider("other");
            case Operation::Anonymously:
                return service->SignInAnonymously();
            case Operation::SignOut:
                return service->SignOutFromAuthProvider();
            case Operation::Delete:
                return service->DeleteUser();
        }
        // Reached only by a value outside the enumeration; the cases above all return.
        return Platform::Tasks::CompletedTask();
    });
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(sign.Current(), c.to);
    if (c.to != Account::Nobody) {
        // Works in both directions: a false flag demands that the id has changed. For a row that
        // starts with Nobody the earlier id is empty, so a signed-in user always counts as a
        // different one.
        EXPECT_EQ(sign.CurrentId() == before, c.sameUser);
    }
    EXPECT_EQ(service->UserId().Value(), sign.CurrentId())
        << "the published id follows the kit's user";
    // Nobody counts as anonymous here: the service publishes true both for an anonymous user and
    // for none at all.
    EXPECT_EQ(service->IsAnonymousUser().Value(), c.to != Account::Provider);
}

constexpr const char* NotAllowed =
    "SignInService.SignInAutomatically: Failed to sign in with default auth provider and anonymous "
    "sign-in is not "
    "allowed.";
constexpr const char* Rejected = "The supplied auth credential is malformed or has expired.";

// The lambda at the end names each test after its row, so the names must be unique and limited to
// letters, digits and underscores. Two rows show the fallback: with the game service canceled,
// Nobody ends as Anonymous with "ok", but a user who is already anonymous gets NotAllowed and
// keeps the account. A valid provider account passes automatically even with that fault. Signing
// out or deleting a provider account ends with a new anonymous user, not with Nobody.
INSTANTIATE_TEST_SUITE_P(
    Table, SignInTransitions,
    ::testing::Values(
        TransitionCase{"NobodyAnonymously", Account::Nobody, Operation::Anonymously, Fault::None,
                       Account::Anonymous, false, "ok"},
        TransitionCase{"NobodyAutomatically", Account::Nobody, Operation::Automatically,
                       Fault::None, Account::Provider, false, "ok"},
        TransitionCase{"NobodyAutomaticallyServiceFails", Account::Nobody, Operation::Automatically,
                       Fault::GameServiceCanceled, Account::Anonymous, false, "ok"},
        TransitionCase{"NobodyAutomaticallyCodeRejected", Account::Nobody, Operation::Automatically,
                       Fault::CodeRejected, Account::Anonymous, false, "ok"},
        TransitionCase{"NobodyAutomaticallyBothFail", Account::Nobody, Operation::Automatically,
                       Fault::Offline, Account::Nobody, false, "Failed to sign in automatically."},
        TransitionCase{"AnonymousAutomatically", Account::Anonymous, Operation::Automatically,
                       Fault::None, Account::Provider, false, "ok"},
        TransitionCase{"AnonymousAutomaticallyServiceFails", Account::Anonymous,
                       Operation::Automatically, Fault::GameServiceCanceled, Account::Anonymous,
                       true, NotAllowed},
        // A failed credential sign-in keeps the anonymous user instead of replacing it by a new
        // one.
        TransitionCase{"AnonymousAutomaticallyCodeRejected", Account::Anonymous,
                       Operation::Automatically, Fault::CodeRejected, Account::Anonymous, true,
                       NotAllowed},
        TransitionCase{"ProviderStillValidAutomatically", Account::Provider,
                       Operation::Automatically, Fault::GameServiceCanceled, Account::Provider,
                       true, "ok"},
        TransitionCase{"NobodyWithProvider", Account::Nobody, Operation::WithGameService,
                       Fault::None, Account::Provider, false, "ok"},
        TransitionCase{"AnonymousWithProvider", Account::Anonymous, Operation::WithGameService,
                       Fault::None, Account::Provider, false, "ok"},
        // A failed credential sign-in fails the call and leaves the account as it was.
        TransitionCase{"AnonymousWithProviderCodeRejected", Account::Anonymous,
                       Operation::WithGameService, Fault::CodeRejected, Account::Anonymous, true,
                       Rejected},
        TransitionCase{"NobodyWithProviderCodeRejected", Account::Nobody,
                       Operation::WithGameService, Fault::CodeRejected, Account::Nobody, false,
                       Rejected},
        TransitionCase{"AnonymousWithProviderServiceFails", Account::Anonymous,
                       Operation::WithGameService, Fault::GameServiceCanceled, Account::Anonymous,
                       true, "Platform game service sign-in failed with status: Canceled"},
        TransitionCase{"AnonymousWithUnsupportedProvider", Account::Anonymous,
                       Operation::WithOtherProvider, Fault::None, Account::Anonymous, true,
                       "at call: Auth provider other is not supported."},
        TransitionCase{
            "ProviderWithProvider", Account::Provider, Operation::WithGameService, Fault::None,
            Account::Provider, true,
            "at call: Already signed in non anonymously. Cannot sign in with another provider."},
        TransitionCase{"ProviderAnonymously", Account::Provider, Operation::Anonymously,
                       Fault::None, Account::Provider, true,
                       "Already signed in. Cannot sign in anonymously again."},
        TransitionCase{"AnonymousAnonymously", Account::Anonymous, Operation::Anonymously,
                       Fault::None, Account::Anonymous, true,
                       "Already signed in. Cannot sign in anonymously again."},
        TransitionCase{"ProviderSignOut", Account::Provider, Operation::SignOut, Fault::None,
                       Account::Anonymous, false, "ok"},
        TransitionCase{"ProviderDelete", Account::Provider, Operation::Delete, Fault::None,
                       Account::Anonymous, false, "ok"},
        TransitionCase{"NobodySignOut", Account::Nobody, Operation::SignOut, Fault::None,
                       Account::Nobody, false,
                       "at call: Cannot sign out, with no user is signed in!"},
        TransitionCase{"AnonymousSignOut", Account::Anonymous, Operation::SignOut, Fault::None,
                       Account::Anonymous, true, "at call: Cannot sign out, if user is anonymous!"},
        TransitionCase{"NobodyDelete", Account::Nobody, Operation::Delete, Fault::None,
                       Account::Nobody, false, "Cannot unlink account that is not signed in!"},
        TransitionCase{"AnonymousDelete", Account::Anonymous, Operation::Delete, Fault::None,
                       Account::Anonymous, true, "Cannot delete anonymous user!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SignInServiceConstruction, WithNobodySignedInPublishesTheEmptyIdAndAnonymous) {
    SignInFixture sign;
    // No account was entered, so the service is built over a kit without a user.
    auto service = sign.MakeService();
    EXPECT_EQ(service->UserId().Value(), "");
    EXPECT_TRUE(service->IsAnonymousUser().Value());
    EXPECT_EQ(service->SupportedAuthProviders(),
              std::set<std::string>{std::string(GameServiceProviderId)});
}

TEST(SignInServiceAutomatically, LogsTheProviderFailureBeforeTheFallBack) {
    SignInFixture sign;
    // An anonymous start rules out the anonymous fallback, so the run fails and leaves an
    // exception to inspect. From Nobody the same fault would end in "ok".
    sign.Enter(Account::Anonymous);
    auto service = sign.MakeService();
    sign.fixture.cloud->SetGameServiceStatus(GameServiceStatus::Canceled);
    auto run = service->SignInAutomatically();
    ASSERT_TRUE(run.IsFaulted());
    EXPECT_EQ(
        sign.log.Messages(Platform::LogLevel::Error),
        std::vector<std::string>{
            "Failed to automatically sign in with default auth provider: Platform game "
            "service sign-in failed with status: Canceled, trying automatic anonymous sign in."});
    // Rethrowing is the way to reach the typed exception inside the task. The outer one reports
    // the failed automatic sign-in, and its inner one keeps the provider's own failure.
    try {
        std::rethrow_exception(run.Exception());
    } catch (const Platform::Exception& error) {
        EXPECT_EQ(Platform::MessageOf(error.InnerException()),
                  "Platform game service sign-in failed with status: Canceled");
    }
}

TEST(SignInServiceAutomatically, BothFailuresAreInTheAggregateInOrder) {
    SignInFixture sign;
    auto service = sign.MakeService();
    sign.fixture.cloud->SetOffline(true);
    auto run = service->SignInAutomatically();
    try {
        std::rethrow_exception(run.Exception());
    } catch (const Platform::AggregateException& error) {
        // One entry for the provider attempt and one for the anonymous attempt. The size is
        // asserted because the next lines index the list.
        ASSERT_EQ(error.InnerExceptions().size(), 2u);
        EXPECT_EQ(Platform::MessageOf(error.InnerExceptions()[0]), AuthException::NetworkMessage);
        EXPECT_EQ(Platform::MessageOf(error.InnerExceptions()[1]), AuthException::NetworkMessage);
    }
}

TEST(SignInServiceDelete, DeletesTheCloudSaveBeforeTheAccountAndEndsAnonymous) {
    SignInFixture sign;
    sign.Enter(Account::Provider);
    // Kept because the save is stored under this id, and after the deletion the kit reports
    // another user.
    auto old = sign.CurrentId();
    auto save = sign.fixture.cloud->Documents().Collection("cloud-saves").Document(old);
    ASSERT_TRUE(save.SetAsync({{"save", "data"}}).IsCompletedSuccessfully());
    auto service = sign.MakeService();
    std::vector<std::string> published;
    // Subscribing delivers the current id at once, so the list starts with the old id before
    // anything is deleted.
    auto subscription =
        service->UserId().Subscribe([&](const std::string& id) { published.push_back(id); });
    EXPECT_EQ(Outcome([&] { return service->DeleteUser(); }), "ok");
    // Looks in the database file and not in the service's answer, so the document must really be
    // gone from storage.
    EXPECT_EQ(Testing::StoredDocument(sign.fixture.DatabaseFile(), "cloud-saves/" + old),
              std::nullopt);
    // Exactly two ids: subscribers go from the old user straight to the new anonymous one, with no
    // empty id in between.
    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(published[0], old);
    EXPECT_EQ(published[1], sign.CurrentId());
    subscription.Dispose();
    sign.fixture.cloud->SetGameServicePlayer("local-player");
    EXPECT_EQ(Outcome([&] {
                  return service->SignInWithAuthProvider(std::string(GameServiceProviderId));
              }),
              "ok");
    EXPECT_NE(sign.CurrentId(), old) << "the deleted account does not come back";
}

TEST(SignInServiceWithLatency, KeepsTheOldIdUntilTheSignOutsAnonymousSignInCompletes) {
    SignInFixture sign;
    sign.Enter(Account::Provider);
    auto old = sign.CurrentId();
    auto service = sign.MakeService();
    // Set only after Enter, which reads its results at once; with latency, operations need the
    // loop to run before they complete.
    sign.fixture.cloud->SetLatency(0.1);
    auto signOut = service->SignOutFromAuthProvider();
    // The loop has not run since the call, so this looks at the service in the middle of the
    // sign-out.
    EXPECT_EQ(service->UserId().Value(), old);
    sign.fixture.loop.RunUntil([&] { return signOut.IsCompleted(); });
    EXPECT_TRUE(signOut.IsCompletedSuccessfully());
    EXPECT_NE(service->UserId().Value(), old);
    EXPECT_TRUE(service->IsAnonymousUser().Value());
}

TEST(SignInServiceAsset, HoldsTheService) {
    SignInFixture sign;
    SignInServiceReactiveAsset asset;
    asset.ResetValue();
    // No local variable keeps the service, so the asset has to hold on to it for the check below.
    asset.SetValue(sign.MakeService());
    EXPECT_NE(asset.Value(), nullptr);
}

}  // namespace
}  // namespace Qor::SignIn
