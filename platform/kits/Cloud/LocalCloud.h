#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kits/Cloud/CloudErrors.h"
#include "platform/kits/Cloud/CloudValue.h"
#include "platform/kits/Cloud/DocumentStore.h"
#include "platform/tasks/MainThreadDispatcher.h"
#include "platform/tasks/Task.h"

namespace Qor::Platform::Kits::Cloud {

// The kit's answer to its start-up check of its dependencies; only Available lets it work.
enum class DependencyStatus { Available, UnavailableMissing, UnavailableOther };
std::string_view DependencyStatusName(DependencyStatus status);

struct ProviderRecord {
    std::string ProviderId;
    friend bool operator==(const ProviderRecord&, const ProviderRecord&) = default;
};

// A user as the authentication keeps it: a copy taken when asked.
struct CloudUser {
    std::string UserId;
    bool IsAnonymous = true;
    std::vector<ProviderRecord> ProviderData;  // in the order the providers were linked
};

// A sign-in credential of one provider.
struct Credential {
    std::string ProviderId;
    std::string Secret;
};

// The kit's provider ids: the platform game service's and the other platform's sign-in.
inline constexpr std::string_view GameServiceProviderId = "gameservice.local";
inline constexpr std::string_view OtherPlatformProviderId = "platformid.local";

// The authentication. Every operation but SignOut and CurrentUser is awaitable, fails with
// AuthException (AccountLinkException for a credential that belongs to another account), and
// has made its user the current one once it completes. Offline, every awaitable fails with
// AuthException::NetworkMessage.
class ICloudAuth {
public:
    virtual ~ICloudAuth() = default;
    virtual std::optional<CloudUser> CurrentUser() const = 0;
    virtual Tasks::Task<CloudUser> SignInAnonymouslyAsync() = 0;
    virtual Tasks::Task<CloudUser> SignInWithCredentialAsync(Credential credential) = 0;
    virtual Tasks::Task<CloudUser> LinkWithCredentialAsync(Credential credential) = 0;
    virtual Tasks::Task<CloudUser> UnlinkAsync(std::string providerId) = 0;
    virtual Tasks::Task<void> DeleteCurrentUserAsync() = 0;
    virtual void SignOut() = 0;
};

// Remote functions: one call of a named function with one value, answering the function's data.
// An unknown name fails with FunctionsException "NOT_FOUND", an offline client with
// "UNAVAILABLE", a handler's failure with the handler's message.
class IRemoteFunctions {
public:
    virtual ~IRemoteFunctions() = default;
    virtual Tasks::Task<CloudValue> CallAsync(std::string name, CloudValue data) = 0;
};

// The callable reference of one function.
class HttpsCallableReference {
public:
    HttpsCallableReference(std::shared_ptr<IRemoteFunctions> functions, std::string name)
        : functions(std::move(functions)), name(std::move(name)) {}
    const std::string& Name() const noexcept { return name; }
    Tasks::Task<CloudValue> CallAsync(CloudValue data) const {
        return functions->CallAsync(name, std::move(data));
    }

private:
    std::shared_ptr<IRemoteFunctions> functions;
    std::string name;
};

inline HttpsCallableReference GetHttpsCallable(std::shared_ptr<IRemoteFunctions> functions,
                                               std::string name) {
    return HttpsCallableReference(std::move(functions), std::move(name));
}

// The platform game service's client: activation, authentication with a status callback, and a
// server access code for the cloud's credential. Callbacks run on the main thread, inside the
// call when the kit has no latency.
enum class GameServiceStatus { Success, Canceled, InternalError };
std::string_view GameServiceStatusName(GameServiceStatus status);

class IGameServiceClient {
public:
    virtual ~IGameServiceClient() = default;
    virtual void Activate() = 0;
    virtual void Authenticate(std::function<void(GameServiceStatus)> callback) = 0;
    virtual void RequestServerSideAccess(bool forceRefreshToken,
                                         std::function<void(std::string)> callback) = 0;
};

// The credential the cloud makes from a game service's server access code.
Credential GameServiceCredential(std::string serverAccessCode);

// A remote function's handler: the call's data and the caller's user id (none when nobody is
// signed in). What it throws reaches the caller as a FunctionsException with its message.
using FunctionHandler =
    std::function<CloudValue(const CloudValue& data, const std::optional<std::string>& callerId)>;

// The local cloud: one SQLite database ("cloud.db" in the data folder, WAL journal) holding the
// accounts, their provider links, the current user and the documents (JSON by path). Every value
// reaches SQL as a bound parameter. A write is committed before its awaitable completes, so a
// write reported done survives a crash of the process at any later moment.
//
// Access rules of the client's store (Documents): a signed-in user reads and writes only the
// documents under its own id (collection/{user id}/...); of "server-messages"/{id}/
// "user-server-messages" documents it may only update "isRead" and "isClaimed" or delete them,
// and it may not write "server-messages"/{id} itself. A refused request fails with
// DocumentStoreException::PermissionDeniedMessage, is logged as an error, and changes nothing.
// ServerDocuments is the server's side, under no rules (the servers' handlers and tests).
//
// Offline: reads fail with DocumentStoreException::OfflineMessage, functions and sign-ins fail,
// writes wait in order and are applied (and their awaitables complete) when the client is back
// online. Latency: every awaitable completes that many seconds of unscaled time after its call
// (the work itself is done at the call); 0, the default, completes at once.
//
// Listener snapshots are posted to the main thread's dispatcher: the changes of a frame arrive
// together at the start of a later frame. Main thread only; the kit lives as long as its last
// handle (the stores, the auth, the functions share it).
class LocalCloud {
public:
    static constexpr std::string_view DatabaseFileName = "cloud.db";
    // The live-ops active-events function; it answers {"activeEvents": []}.
    static constexpr std::string_view ActiveEventsFunctionName = "getActiveLiveOpsEvents";

    // Opens (or creates) the database; a database that cannot be opened is an
    // InvalidOperationException "Cannot open the cloud database '<file>': <reason>".
    LocalCloud(const std::filesystem::path& databaseFile,
               std::shared_ptr<Tasks::MainThreadDispatcher> dispatcher);
    ~LocalCloud();
    LocalCloud(const LocalCloud&) = delete;
    LocalCloud& operator=(const LocalCloud&) = delete;

    Tasks::Task<DependencyStatus> CheckAndFixDependenciesAsync();

    std::shared_ptr<ICloudAuth> Auth() const;
    DocumentStore Documents() const;
    DocumentStore ServerDocuments() const;
    std::shared_ptr<IRemoteFunctions> Functions() const;
    std::shared_ptr<IGameServiceClient> GameService() const;

    // Replaces a handler of the same name.
    void RegisterFunction(std::string name, FunctionHandler handler);

    void SetOffline(bool offline);
    bool IsOffline() const;
    void SetLatency(double seconds);
    double Latency() const;

    // The simulated game service: the player it signs in and the status its authentication
    // reports; RejectGameServiceCodes makes the cloud refuse its access codes.
    void SetGameServicePlayer(std::string playerId);
    void SetGameServiceStatus(GameServiceStatus status);
    void RejectGameServiceCodes(bool reject);

    struct Impl;

private:
    std::shared_ptr<Impl> impl;
};

}  // namespace Qor::Platform::Kits::Cloud
