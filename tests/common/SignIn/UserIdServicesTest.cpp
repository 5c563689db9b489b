/*
 * Runs two services that react to a changed sign-in id, mostly against a sign-in whose id the test
 * sets, and once against AndroidSignInService over a local cloud. The migration tests publish ids
 * and then read the resulting server documents, in the table-driven cases also the preferences
 * file. The last test follows an id into a shared text property and two callbacks. Both services
 * listen between Initialize and Dispose, so an id published after Dispose must leave no trace.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/SignIn/SignInService.h"
#include "common/SignIn/UserIdMigrationService.h"
#include "common/SignIn/UserIdUpdateService.h"
#include "platform/core/Log.h"
#include "platform/services/Files.h"
#include "platform/services/Preferences.h"
#include "tests/support/LocalCloudFixture.h"

namespace Qor::SignIn {
namespace {

using namespace Platform::Kits::Cloud;
using Platform::Services::Files;
using Platform::Services::Preferences;

// A sign-in service whose published id the test sets.
class ScriptedSignInService final : public ISignInService {
public:
    // Starts empty, which stands for nobody signed in.
    Platform::Rx::ReactiveProperty<std::string> userId{std::string()};
    Platform::Rx::ReactiveProperty<bool> anonymous{true};
    std::set<std::string> providers;

    Platform::Rx::IReadOnlyReactiveProperty<std::string>& UserId() override { return userId; }
    const std::set<std::string>& SupportedAuthProviders() const override { return providers; }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsAnonymousUser() override { return anonymous; }
    // This and the other account calls finish at once and leave userId alone, so the id changes
    // only where a test sets it.
    Platform::Tasks::Task<void> SignInAutomatically() override {
        return Platform::Tasks::CompletedTask();
    }
    Platform::Tasks::Task<void> SignInWithAuthProvider(std::string) override {
        return Platform::Tasks::CompletedTask();
    }
    Platform::Tasks::Task<void> SignInAnonymously() override {
        return Platform::Tasks::CompletedTask();
    }
    Platform::Tasks::Task<void> SignOutFromAuthProvider() override {
        return Platform::Tasks::CompletedTask();
    }
    Platform::Tasks::Task<void> DeleteUser() override { return Platform::Tasks::CompletedTask(); }
};

struct MigrationCase {
    const char* name;
    const char* stored;                  // nullptr: no stored preference
    std::vector<std::string> published;  // ids in order, the first one current at Initialize
    std::vector<std::string> records;    // "new<-previous" documents expected, in order
};

class UserIdMigration : public ::testing::TestWithParam<MigrationCase> {
protected:
    // The document id is the new user id and its previousUserId field the old one, so B replacing
    // A reads as "B<-A". A document without the field gives "?" and fails the comparison instead
    // of breaking the read.
    std::vector<std::string> Records() {
        std::vector<std::string> found;
        auto read =
            fixture.cloud->ServerDocuments().Collection("user-id-migrations").GetSnapshotAsync();
        for (const auto& document : read.Result().Documents)
            found.push_back(document.Id() + "<-" +
                            document.GetText("previousUserId").value_or("?"));
        return found;
    }

    // Must stay above preferences, whose initializer uses fixture.folder: members are initialized
    // in the order of their declaration.
    Testing::LocalCloudFixture fixture;
    std::shared_ptr<Preferences> preferences =
        std::make_shared<Preferences>(Files(), fixture.folder / "prefs.json");
};

TEST_P(UserIdMigration, RecordsOnlyAChangeBetweenTwoAccounts) {
    const auto& c = GetParam();
    // With a null the key stays absent. NothingThenB relies on this: without an earlier id there
    // is no change to record.
    if (c.stored) preferences->SetString(UserIdMigrationService::SavedIdKey, c.stored);
    auto signIn = std::make_shared<ScriptedSignInService>();
    // The first id has to be in place before Initialize, where it is compared with the stored one:
    // with A stored and B current, "B<-A" is expected though nothing is published later.
    signIn->userId.Set(c.published.front());
    Platform::LogCapture log;
    UserIdMigrationService service(fixture.cloud->ServerDocuments(), signIn, preferences);
    service.Initialize();
    // Index 0 was set above, so a case with a single id publishes nothing here.
    for (std::size_t i = 1; i < c.published.size(); ++i) signIn->userId.Set(c.published[i]);
    EXPECT_EQ(Records(), c.records);
    // A second Preferences over the same file shows what has reached the disk, not what the first
    // one holds in memory. It is read before Dispose, so a save put off until then would fail.
    auto reloaded = Preferences(Files(), fixture.folder / "prefs.json");
    EXPECT_EQ(reloaded.GetString(UserIdMigrationService::SavedIdKey, "missing"), c.published.back())
        << "the last id is saved at once";
    service.Dispose();
    // This id differs from the saved one, so a subscription that outlived Dispose would add a
    // record.
    signIn->userId.Set("after-dispose");
    EXPECT_EQ(Records(), c.records);
}

// An empty id between A and B breaks the chain, so neither step counts as a change between two
// accounts. In AThenBThenC each step gets its own record, and C names B, not the id stored at the
// start.
INSTANTIATE_TEST_SUITE_P(Changes, UserIdMigration,
                         ::testing::Values(MigrationCase{"StoredAThenB", "A", {"B"}, {"B<-A"}},
                                           MigrationCase{"StoredAThenA", "A", {"A"}, {}},
                                           MigrationCase{"NothingThenB", nullptr, {"B"}, {}},
                                           MigrationCase{"AThenEmptyThenB", "A", {"", "B"}, {}},
                                           MigrationCase{
                                               "AThenBThenC", "A", {"B", "C"}, {"B<-A", "C<-B"}},
                                           MigrationCase{"CaseMatters", "a", {"A"}, {"A<-a"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserIdMigration, LogsTheChangeAndAReplacedAccountIsRecordedUnderTheRules) {
    auto signIn = std::make_shared<AndroidSignInService>(
        fixture.cloud->Auth(), fixture.cloud->Documents(), fixture.cloud->GameService());
    Platform::LogCapture log;
    // The service writes through Documents() here, while Records() still reads through
    // ServerDocuments().
    UserIdMigrationService service(fixture.cloud->Documents(), signIn, preferences);
    service.Initialize();
    // Nothing is stored yet, so the anonymous id has no predecessor and leaves no record. Only the
    // step to the provider's id does.
    ASSERT_TRUE(signIn->SignInAnonymously().IsCompletedSuccessfully());
    auto anonymous = signIn->UserId().Value();
    ASSERT_TRUE(signIn->SignInWithAuthProvider(std::string(GameServiceProviderId))
                    .IsCompletedSuccessfully());
    auto provider = signIn->UserId().Value();
    EXPECT_EQ(Records(), std::vector<std::string>{provider + "<-" + anonymous});
    // The whole list is compared, so a further information message, such as one for the anonymous
    // sign-in, would fail the test.
    EXPECT_EQ(log.Messages(Platform::LogLevel::Information),
              std::vector<std::string>{"User ID changed from " + anonymous + " to " + provider +
                                       ". Marking ids for migration..."});
    service.Dispose();
}

TEST(UserIdUpdate, MirrorsTheIdIntoTheSharedTextTheCrashReporterAndAnalytics) {
    auto signIn = std::make_shared<ScriptedSignInService>();
    // Begins with a text the constructor has to overwrite; an empty start would pass the check
    // below either way.
    auto shared =
        std::make_shared<Platform::Rx::ReactiveProperty<std::string>>(std::string("stale"));
    std::vector<std::string> calls;
    UserIdUpdateService service(
        shared, signIn, [&](const std::string& id) { calls.push_back("crash:" + id); },
        [&](const std::string& id) { calls.push_back("analytics:" + id); });
    EXPECT_EQ(shared->Value(), "") << "nobody signed in: the empty text at construction";
    service.Initialize();
    // Initialize hands on the current id even when it is empty, to the crash callback first. The
    // constructor has called neither callback.
    EXPECT_EQ(calls, (std::vector<std::string>{"crash:", "analytics:"}));
    signIn->userId.Set("user-1");
    EXPECT_EQ(shared->Value(), "user-1");
    EXPECT_EQ(calls, (std::vector<std::string>{"crash:", "analytics:", "crash:user-1",
                                               "analytics:user-1"}));
    service.Dispose();
    // Disposing twice must be allowed.
    service.Dispose();
    signIn->userId.Set("user-2");
    EXPECT_EQ(shared->Value(), "user-1");
}

}  // namespace
}  // namespace Qor::SignIn
