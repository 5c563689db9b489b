/*
 * Runs a cloud inside the process over one SQLite database: documents, accounts, remote functions,
 * game-service codes and a push token. The client classes near the end share one Impl, which holds
 * the connection, the prepared statements and switches such as offline and latency. A document
 * write passes an access check, runs at once or waits in the offline queue, commits in a
 * transaction, and then reaches listeners through Notify and the dispatcher. Answer and Finish
 * delay results by the latency, after the work itself is done. Nothing here takes a lock, so calls
 * must not overlap between threads.
 */
#include "platform/kits/Cloud/LocalCloud.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <unordered_map>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/services/Crypto.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"

namespace Qor::Platform::Kits::Cloud {

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached when the value is none of the enumerators, as after a cast from an integer; such a
    // status reads as the general failure.
    return "UnavailableOther";
}

std::string_view GameServiceStatusName(GameServiceStatus status) {
    switch (status) {
        case GameServiceStatus::Success:
            return "Success";
        case GameServiceStatus::Canceled:
            return "Canceled";
        case GameServiceStatus::InternalError:
            return "InternalError";
    }
    return "InternalError";
}

// The access code becomes the secret, which RedeemCredential looks up among the issued codes after
// comparing the provider id.
Credential GameServiceCredential(std::string serverAccessCode) {
    return Credential{std::string(GameServiceProviderId), std::move(serverAccessCode)};
}

namespace {

using Tasks::Task;

constexpr const char* InvalidCredentialMessage =
    "The supplied auth credential is malformed or has expired.";
constexpr const char* NoUserMessage = "No user is signed in.";

// One prepared statement, reset after each use; every value goes in through Bind.
class Statement {
public:
    // Compiles the SQL once. The tables it names must exist by then, or preparing fails and the
    // constructor throws. The connection is borrowed, not owned, and has to stay open for as long
    // as the statement lives.
    Statement(sqlite3* db, const char* sql) : db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
            throw InvalidOperationException(std::string("Cloud database statement failed: ") +
                                            sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(statement); }
    // A copy would finalize the same SQLite statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Indexes start at 1, matching ?1 in the SQL. SQLITE_TRANSIENT makes SQLite copy the text
    // during the call, so a temporary such as path.Text() may be passed. Returning the statement
    // lets several binds be chained. A bind on a statement that was stepped and not reset is
    // refused by SQLite and ends in Check's exception.
    Statement& Bind(int index, std::string_view text) {
        Check(sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int index, std::int64_t value) {
        Check(sqlite3_bind_int64(statement, index, value));
        return *this;
    }
    // True while a row is there.
    bool Step() {
        int result = sqlite3_step(statement);
        if (result == SQLITE_ROW) return true;
        if (result == SQLITE_DONE) return false;
        // The message belongs to the connection, so it is copied before later calls can replace
        // it. The reset then leaves the shared statement ready for its next user, since Run does
        // not get to its own Reset when this throws.
        std::string message = sqlite3_errmsg(db);
        Reset();
        throw DocumentStoreException("Cloud database error: " + message);
    }
    // For statements whose rows are of no interest: one step carries out an insert, update or
    // delete completely, and the reset frees the statement for the next bind.
    void Run() {
        Step();
        Reset();
    }
    std::string Text(int column) const {
        // The text is fetched before its size, because fetching may convert the column to UTF-8
        // and the byte count has to be that of the converted text. A NULL column gives an empty
        // string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        int size = sqlite3_column_bytes(statement, column);
        return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
    }
    std::int64_t Integer(int column) const { return sqlite3_column_int64(statement, column); }
    // sqlite3_reset keeps the bound values, so they are cleared separately; a parameter that the
    // next use forgets is then NULL instead of a leftover value.
    void Reset() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }

private:
    void Check(int result) {
        if (result != SQLITE_OK)
            throw DocumentStoreException(std::string("Cloud database error: ") +
                                         sqlite3_errmsg(db));
    }

    sqlite3* db;
    sqlite3_stmt* statement = nullptr;
};

// Resets a statement when a scope ends, however it ends.
struct ResetOnExit {
    // A select is often left while a row is still current, for instance after reading the one row
    // it needs. Without the reset it would keep its read open and refuse the next bind.
    Statement& statement;
    ~ResetOnExit() { statement.Reset(); }
};

// One listener, owned by Impl's list; the posted delivery and the registration refer to it weakly.
// Changes gather in `pending` until the delivery runs. `posted` is true while a delivery is under
// way to the dispatcher, so that several changes share one snapshot, and `stopped` bars further
// deliveries.
struct ListenerState {
    DocumentPath collection;
    std::function<void(const QuerySnapshot&)> onSnapshot;
    std::vector<DocumentChange> pending;
    bool posted = false;
    bool stopped = false;
};

// A write made while offline. `done` completes the task that the caller already holds, once Flush
// has run `apply` or caught its exception.
struct QueuedWrite {
    std::function<void()> apply;
    Tasks::CompletionSource<void> done;
};

std::string NewUserId() {
    static constexpr char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    auto bytes = Services::StrongRandomBytes(28);
    std::string id;
    // The remainder maps a byte to an index from 0 to 61, within the letters and digits and short
    // of the terminating zero. Byte 130 gives 130 - 2 * 62 = 6, which is 'G'. One character per
    // random byte makes an id of 28 characters.
    for (auto byte : bytes) id += alphabet[byte % 62];
    return id;
}

}  // namespace

struct LocalCloud::Impl : std::enable_shared_from_this<LocalCloud::Impl> {
    sqlite3* db = nullptr;
    std::shared_ptr<Tasks::MainThreadDispatcher> dispatcher;
    bool offline = false;
    double latency = 0;
    std::vector<std::shared_ptr<ListenerState>> listeners;
    std::deque<QueuedWrite> queued;
    std::map<std::string, FunctionHandler, std::less<>> functions;
    std::vector<ServerLiveOpsEvent> liveOpsSchedule;
    // When empty, ServerNow reads the system clock.
    std::function<double()> serverClock;
    std::string gameServicePlayer = "local-player";
    GameServiceStatus gameServiceStatus = GameServiceStatus::Success;
    bool rejectCodes = false;
    std::unordered_map<std::string, std::string> issuedCodes;  // code -> player

    // Prepared once in Open and shared by the methods below, so each serves one use at a time.
    // Starting a second use of the same statement inside a row loop would disturb the first.
    std::unique_ptr<Statement> selectDocument, upsertDocument, deleteDocument, selectCollection,
        selectState, upsertState, deleteState, insertAccount, selectAccount, deleteAccount,
        selectLinks, insertLink, deleteLink, deleteLinks, selectLinkOwner, setAnonymous;

    ~Impl() {
        // The statements are finalized by hand because members are destroyed only after this body
        // has run, and sqlite3_close refuses to close a connection that still has live statements.
        for (auto* statement :
             {&selectDocument, &upsertDocument, &deleteDocument, &selectCollection, &selectState,
              &upsertState, &deleteState, &insertAccount, &selectAccount, &deleteAccount,
              &selectLinks, &insertLink, &deleteLink, &deleteLinks, &selectLinkOwner,
              &setAnonymous})
            statement->reset();
        if (db) sqlite3_close(db);
    }

    void Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            // The error text is allocated by SQLite; it is copied first and then released with
            // sqlite3_free, before the exception leaves.
            std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw DocumentStoreException("Cloud database error: " + message);
        }
    }

    // Runs `work` in one transaction: all of it is committed, or none of it.
    template <class Work>
    auto Transaction(Work&& work) {
        // IMMEDIATE takes the write lock at the start, so what `work` reads cannot be changed by
        // another connection before it writes. SQLite does not nest BEGIN, so `work` must not call
        // a method that opens a transaction of its own, such as ApplySet.
        Exec("BEGIN IMMEDIATE");
        try {
            // A void result cannot be held in a variable across the COMMIT, hence the separate
            // branch.
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                Exec("COMMIT");
            } else {
                auto result = work();
                Exec("COMMIT");
                return result;
            }
        } catch (...) {
            // Calls SQLite directly instead of Exec, so a failing rollback cannot throw and hide
            // the exception that is being passed on. That covers a failed COMMIT as well as a
            // failure in `work`.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    void Open(const std::filesystem::path& file) {
        // SQLite usually hands back a handle even when opening fails, and that handle carries the
        // reason. It stays in `db`, and the destructor closes it.
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            std::string reason = db ? sqlite3_errmsg(db) : "out of memory";
            throw InvalidOperationException("Cannot open the cloud database '" + file.string() +
                                            "': " + reason);
        }
        // Another connection's lock is waited for up to 5000 milliseconds before a statement fails
        // as busy.
        sqlite3_busy_timeout(db, 5000);
        try {
            // WAL with synchronous NORMAL: a committed transaction survives the process being
            // killed at any moment (the operating system holds the log); only a power loss may
            // take back the last commits, never leaving the database damaged.
            Exec("PRAGMA journal_mode=WAL");
            Exec("PRAGMA synchronous=NORMAL");
            // `path` is the whole text and the key, while `parent` and `id` are its two parts. For
            // "a/b/c/d" the parent is "a/b/c" and the id is "d". The index on both finds a
            // collection's direct documents already in id order.
            Exec(
                "CREATE TABLE IF NOT EXISTS documents(path TEXT PRIMARY KEY, parent TEXT NOT NULL, "
                "id TEXT NOT NULL, data TEXT NOT NULL) WITHOUT ROWID");
            Exec("CREATE INDEX IF NOT EXISTS documents_by_parent ON documents(parent, id)");
            Exec(
                "CREATE TABLE IF NOT EXISTS accounts(uid TEXT PRIMARY KEY, anonymous INTEGER NOT "
                "NULL)");
            // The two constraints keep an account to one link per provider, and a provider's
            // player to one account. `linked` is a rising number that records the order of
            // linking.
            Exec(
                "CREATE TABLE IF NOT EXISTS provider_links(uid TEXT NOT NULL, provider TEXT NOT "
                "NULL, "
                "subject TEXT NOT NULL, linked INTEGER NOT NULL, PRIMARY KEY(uid, provider), "
                "UNIQUE(provider, subject))");
            Exec("CREATE TABLE IF NOT EXISTS state(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
        } catch (const std::exception& error) {
            throw InvalidOperationException("Cannot open the cloud database '" + file.string() +
                                            "': " + error.what());
        }
        // The statements come after the tables, since preparing a query on a table that does not
        // exist fails.
        auto make = [&](const char* sql) { return std::make_unique<Statement>(db, sql); };
        selectDocument = make("SELECT data FROM documents WHERE path = ?1");
        // On a conflict just the data is replaced, because parent and id follow from the path and
        // cannot differ for the same key.
        upsertDocument = make(
            "INSERT INTO documents(path, parent, id, data) VALUES(?1, ?2, ?3, ?4) "
            "ON CONFLICT(path) DO UPDATE SET data = excluded.data");
        deleteDocument = make("DELETE FROM documents WHERE path = ?1");
        selectCollection = make("SELECT id, data FROM documents WHERE parent = ?1 ORDER BY id");
        selectState = make("SELECT value FROM state WHERE key = ?1");
        upsertState = make(
            "INSERT INTO state(key, value) VALUES(?1, ?2) "
            "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
        deleteState = make("DELETE FROM state WHERE key = ?1");
        insertAccount = make("INSERT INTO accounts(uid, anonymous) VALUES(?1, ?2)");
        selectAccount = make("SELECT anonymous FROM accounts WHERE uid = ?1");
        deleteAccount = make("DELETE FROM accounts WHERE uid = ?1");
        selectLinks = make("SELECT provider FROM provider_links WHERE uid = ?1 ORDER BY linked");
        // The new number is one above the highest in the whole table: 1 when the table is empty, 8
        // when the highest is 7. Within one account a later link therefore sorts after those it
        // already has.
        insertLink = make(
            "INSERT INTO provider_links(uid, provider, subject, linked) VALUES(?1, ?2, ?3, "
            "(SELECT COALESCE(MAX(linked), 0) + 1 FROM provider_links))");
        deleteLink = make("DELETE FROM provider_links WHERE uid = ?1 AND provider = ?2");
        deleteLinks = make("DELETE FROM provider_links WHERE uid = ?1");
        selectLinkOwner =
            make("SELECT uid FROM provider_links WHERE provider = ?1 AND subject = ?2");
        setAnonymous = make("UPDATE accounts SET anonymous = ?2 WHERE uid = ?1");
        // The built-in function stands in the same map as registered ones, so RegisterFunction
        // with this name replaces it. Capturing `this` adds no ownership; the map is a member of
        // the object it points to.
        functions.emplace(std::string(LocalCloud::ActiveEventsFunctionName),
                          [this](const CloudValue&, const std::optional<std::string>&) {
                              return ActiveLiveOpsEvents();
                          });
    }

    // --- Live-ops events ---

    double ServerNow() const {
        if (serverClock) return serverClock();
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    }

    CloudValue ActiveLiveOpsEvents() const {
        const double now = ServerNow();
        CloudArray running;
        for (const ServerLiveOpsEvent& event : liveOpsSchedule) {
            const auto start = static_cast<double>(event.StartUnixSeconds);
            const auto end = static_cast<double>(event.EndUnixSeconds);
            // The window includes its start and excludes its end. An event from 100 to 160 runs at
            // 100 with 60 seconds left, and at 160 it is gone, so `secondsLeft` is above zero for
            // an event that is listed.
            if (now < start || now >= end) continue;
            running.emplace_back(
                CloudFields{{"activeEvent", CloudFields{{"id", event.Id}, {"type", event.TypeId}}},
                            {"config", event.Config},
                            {"secondsLeft", end - now}});
        }
        // With no running event the reply still has "activeEvents", holding an empty list.
        return CloudValue(CloudFields{{"activeEvents", CloudValue(std::move(running))}});
    }

    // --- Documents ---

    std::optional<CloudFields> ReadDocument(const DocumentPath& path) {
        auto& statement = *selectDocument;
        // Declared before the first bind, so the shared statement is reset on the missing-row
        // return, on the normal return, and when parsing the JSON throws.
        ResetOnExit reset{statement};
        statement.Bind(1, path.Text());
        if (!statement.Step()) return std::nullopt;
        return FieldsFromJson(statement.Text(0));
    }

    // Matches the parent text exactly, so documents of sub-collections are not included. An
    // unknown collection gives an empty list, the same as one without documents. The SQL orders by
    // id, which gives a listener's first snapshot its order.
    std::vector<DocumentSnapshot> ReadCollection(const DocumentPath& collection) {
        auto& statement = *selectCollection;
        ResetOnExit reset{statement};
        statement.Bind(1, collection.Text());
        std::vector<DocumentSnapshot> documents;
        while (statement.Step())
            documents.emplace_back(collection.Child(statement.Text(0)),
                                   FieldsFromJson(statement.Text(1)));
        return documents;
    }

    // Writes without notifying anyone; ApplySet and ApplyUpdate call it inside their transaction
    // and notify after the commit.
    void StoreDocument(const DocumentPath& path, const CloudFields& fields) {
        upsertDocument->Bind(1, path.Text())
            .Bind(2, path.Parent().Text())
            .Bind(3, path.LastId())
            .Bind(4, ToJson(fields));
        upsertDocument->Run();
    }

    // Replaces the whole document, so fields absent from `fields` are gone afterwards. Whether it
    // existed is read in the same transaction as the write, which is what decides between Added
    // and Modified.
    void ApplySet(const DocumentPath& path, const CloudFields& fields) {
        bool existed = Transaction([&] {
            bool was = ReadDocument(path).has_value();
            StoreDocument(path, fields);
            return was;
        });
        // Outside the transaction on purpose: a write that was rolled back throws before this
        // line, and listeners do not hear of it.
        Notify(path, existed ? DocumentChangeType::Modified : DocumentChangeType::Added, fields);
    }

    void ApplyUpdate(const DocumentPath& path, const std::vector<FieldUpdate>& updates) {
        auto fields = Transaction([&] {
            auto current = ReadDocument(path);
            // Thrown inside the transaction, so it is rolled back and the exception goes to the
            // task of the write. An update does not create a document.
            if (!current) throw DocumentStoreException("No document to update: " + path.Text());
            // Updates work in order on the copy in memory, so a later one for the same field sees
            // the result of an earlier one. The database is written once, after the last.
            for (const auto& update : updates) {
                if (update.Operation == FieldUpdate::Kind::Set) {
                    current->Set(update.Field, update.Value);
                    continue;
                }
                CloudArray list;
                if (const auto* held = current->Find(update.Field); held && held->IsArray())
                    list = held->AsArray();
                // The list is searched again for each element, so duplicates within the operand
                // are added once. A union of [2, 3, 3] with [1, 2] gives [1, 2, 3]; removing [1]
                // from [1, 2, 1] gives [2].
                for (const auto& element : update.Value.AsArray()) {
                    if (update.Operation == FieldUpdate::Kind::ArrayUnion) {
                        if (std::find(list.begin(), list.end(), element) == list.end())
                            list.push_back(element);
                    } else {
                        list.erase(std::remove(list.begin(), list.end(), element), list.end());
                    }
                }
                current->Set(update.Field, CloudValue(std::move(list)));
            }
            StoreDocument(path, *current);
            return *current;
        });
        Notify(path, DocumentChangeType::Modified, std::move(fields));
    }

    // Reads the document before deleting it, since a removal reports the last fields. Deleting a
    // missing document succeeds and notifies no one. Documents in sub-collections have their own
    // rows and stay.
    void ApplyDelete(const DocumentPath& path) {
        auto old = Transaction([&] {
            auto current = ReadDocument(path);
            deleteDocument->Bind(1, path.Text());
            deleteDocument->Run();
            return current;
        });
        if (old) Notify(path, DocumentChangeType::Removed, std::move(*old));
    }

    void Notify(const DocumentPath& path, DocumentChangeType type, CloudFields fields) {
        auto parent = path.Parent();
        for (const auto& listener : listeners) {
            // The match is on the direct parent: a change to "a/b/c/d" reaches listeners of
            // "a/b/c" but not those of "a".
            if (listener->stopped || !(listener->collection == parent)) continue;
            listener->pending.push_back({type, DocumentSnapshot(path, fields)});
            Post(listener);
        }
    }

    void Post(const std::shared_ptr<ListenerState>& listener) {
        // One delivery at a time is enough, as it takes whatever is pending when it runs. Three
        // writes before it runs arrive as one snapshot with three changes, in the order they were
        // made.
        if (listener->posted) return;
        listener->posted = true;
        std::weak_ptr<ListenerState> weak = listener;
        bool posted = dispatcher->Post([weak] {
            auto state = weak.lock();
            if (!state) return;
            // Cleared before the callback runs, so a change made from within the callback posts a
            // new delivery instead of waiting for one that has already emptied the list.
            state->posted = false;
            // Stop may have been called after posting; the check here keeps that snapshot from
            // being delivered.
            if (state->stopped) return;
            // The changes are moved out before the callback, which may itself cause more to be
            // added to `pending`. The clear gives the moved-from vector a definite empty state.
            QuerySnapshot snapshot{std::move(state->pending)};
            state->pending.clear();
            state->onSnapshot(snapshot);
        });
        // When the dispatcher does not take the call, the flag is withdrawn. The changes stay
        // pending, and the next change tries to post again.
        if (!posted) listener->posted = false;
    }

    ListenerRegistration AddListener(DocumentPath collection,
                                     std::function<void(const QuerySnapshot&)> onSnapshot) {
        auto state = std::make_shared<ListenerState>();
        state->collection = collection;
        state->onSnapshot = std::move(onSnapshot);
        // The present documents become the first pending changes before the listener joins the
        // list, so later changes follow them. An empty collection still posts a first snapshot,
        // with no changes in it.
        for (auto& document : ReadCollection(collection))
            state->pending.push_back({DocumentChangeType::Added, std::move(document)});
        // Stopping just marks a listener; marked ones are dropped here, when the next one is
        // added. The list is thus not altered by Stop while Notify is walking through it.
        listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                       [](const auto& held) { return held->stopped; }),
                        listeners.end());
        listeners.push_back(state);
        Post(state);
        // A weak reference lets the registration outlive Impl: once the state is gone, stopping
        // does nothing.
        std::weak_ptr<ListenerState> weak = state;
        return ListenerRegistration([weak] {
            if (auto held = weak.lock()) {
                held->stopped = true;
                held->pending.clear();
            }
        });
    }

    // --- Access rules ---

    enum class Access { Read, Set, Update, Delete };

    // Reads the signed-in id from the database, so a sign-in persists over a restart. It does not
    // look at whether the account exists; LoadUser does.
    std::optional<std::string> CurrentUserId() {
        auto& statement = *selectState;
        ResetOnExit reset{statement};
        statement.Bind(1, std::string_view("currentUser"));
        if (!statement.Step()) return std::nullopt;
        return statement.Text(0);
    }

    // The device's push token: made on first request (a random 64-digit hexadecimal text) and
    // kept under "pushToken".
    std::string PushToken() {
        {
            auto& statement = *selectState;
            ResetOnExit reset{statement};
            statement.Bind(1, std::string_view("pushToken"));
            if (statement.Step()) return statement.Text(0);
        }
        // Comes after the lookup, so a token that was already made is returned offline too, and
        // just the first request needs a connection. The block above ends first to reset the
        // shared statement.
        if (offline) throw MessagingException(MessagingException::OfflineMessage);
        std::string token = Services::ToHex(Services::StrongRandomBytes(32));
        upsertState->Bind(1, std::string_view("pushToken")).Bind(2, token);
        upsertState->Run();
        return token;
    }

    // For user "u1", "x/u1" and everything below it is open, while "x/u2" and the bare collection
    // "x" are refused. Under "server-messages" the user may read, but may change just the
    // documents "server-messages/u1/user-server-messages/<id>": delete them, or set the two fields
    // named at the end. Creating or replacing one through Set is left to the server side, which
    // skips this check.
    static bool Allowed(const std::optional<std::string>& user, Access access,
                        const DocumentPath& path, const std::vector<FieldUpdate>* updates) {
        const auto& ids = path.Segments();
        if (!user || ids.size() < 2 || ids[1] != *user) return false;
        if (ids[0] != "server-messages") return true;
        if (access == Access::Read) return true;
        bool message = ids.size() == 4 && ids[2] == "user-server-messages";
        if (!message) return false;
        if (access == Access::Delete) return true;
        if (access == Access::Set || !updates) return false;
        // One other field, or a list operation on a permitted field, refuses the whole update. An
        // empty list of updates passes, as it changes nothing.
        return std::all_of(updates->begin(), updates->end(), [](const FieldUpdate& update) {
            return update.Operation == FieldUpdate::Kind::Set &&
                   (update.Field == "isRead" || update.Field == "isClaimed");
        });
    }

    void CheckAccess(Access access, const DocumentPath& path,
                     const std::vector<FieldUpdate>* updates = nullptr) {
        if (Allowed(CurrentUserId(), access, path, updates)) return;
        Log::Error("Cloud request refused for " + path.Text() + ": " +
                   DocumentStoreException::PermissionDeniedMessage);
        throw DocumentStoreException(DocumentStoreException::PermissionDeniedMessage);
    }

    // --- Writes: now when online, queued in order when offline ---

    Task<void> Write(std::function<void()> apply) {
        // The task returned here stays open until Flush runs the write. Access was already decided
        // by the caller, ClientBackend, at the time of the call, and is not examined again when
        // the queue is applied.
        if (offline) {
            QueuedWrite write{std::move(apply), {}};
            auto task = write.done.Task();
            queued.push_back(std::move(write));
            return task;
        }
        try {
            apply();
        } catch (...) {
            // The exception goes into the task, so a caller meets a failed write when awaiting it,
            // not at the call.
            return Finish(Tasks::FromException(std::current_exception()));
        }
        return Finish(Tasks::CompletedTask());
    }

    void Flush() {
        while (!offline && !queued.empty()) {
            // The entry leaves the queue before it is applied, so nothing that runs during the
            // write can meet it there again. An exception fails the task of that write alone, and
            // the loop goes on with the next.
            auto write = std::move(queued.front());
            queued.pop_front();
            try {
                write.apply();
                write.done.TrySetResult();
            } catch (...) {
                write.done.TrySetException(std::current_exception());
            }
        }
    }

    // The outcome, after the latency.
    Task<void> Finish(Task<void> outcome) {
        // Without latency the outcome is handed on as it is, already complete, and no frame has to
        // pass.
        if (latency <= 0) return outcome;
        return Delayed(latency, std::move(outcome));
    }

    // Static, with its arguments held by value in the coroutine, so a pending answer does not
    // depend on Impl staying alive. Awaiting the outcome at the end passes on its exception.
    static Task<void> Delayed(double seconds, Task<void> outcome) {
        co_await Tasks::Delay(seconds, Tasks::DelayTiming::Unscaled);
        co_await outcome;
    }

    template <class T>
    static Task<T> DelayedValue(double seconds, Task<T> outcome) {
        co_await Tasks::Delay(seconds, Tasks::DelayTiming::Unscaled);
        co_return co_await outcome;
    }

    // Runs `work` at once and delays just the answer, so the result shows the data at the time of
    // the call. Since `work` has finished when this returns, callers can capture their parameters
    // by reference. An exception of whatever type becomes a failed task.
    template <class T, class Work>
    Task<T> Answer(Work&& work) {
        Task<T> outcome;
        try {
            outcome = Tasks::FromResult(work());
        } catch (...) {
            outcome = Tasks::FromException<T>(std::current_exception());
        }
        if (latency <= 0) return outcome;
        return DelayedValue<T>(latency, std::move(outcome));
    }

    // --- Accounts ---

    std::optional<CloudUser> LoadUser() {
        auto id = CurrentUserId();
        if (!id) return std::nullopt;
        CloudUser user;
        user.UserId = *id;
        {
            auto& statement = *selectAccount;
            ResetOnExit reset{statement};
            statement.Bind(1, *id);
            if (!statement.Step()) return std::nullopt;
            user.IsAnonymous = statement.Integer(0) != 0;
        }
        // Rows come in the order of linking, so ProviderData begins with the oldest link.
        auto& links = *selectLinks;
        ResetOnExit reset{links};
        links.Bind(1, *id);
        while (links.Step()) user.ProviderData.push_back({links.Text(0)});
        return user;
    }

    void SetCurrent(std::string_view id) {
        upsertState->Bind(1, std::string_view("currentUser")).Bind(2, id);
        upsertState->Run();
    }

    void ClearCurrent() {
        deleteState->Bind(1, std::string_view("currentUser"));
        deleteState->Run();
    }

    // Adds the account without making it current. Both callers run it in the same transaction as
    // SetCurrent, so a failure in between leaves no account behind. An id that is already in use
    // is refused by the primary key.
    std::string CreateAccount(bool anonymous) {
        auto id = NewUserId();
        insertAccount->Bind(1, id).Bind(2, std::int64_t{anonymous ? 1 : 0});
        insertAccount->Run();
        return id;
    }

    void RequireOnline() {
        if (offline) throw AuthException(AuthException::NetworkMessage);
    }

    // The game-service player a credential names; AuthException when it is not a valid code.
    std::string RedeemCredential(const Credential& credential) {
        if (credential.ProviderId != GameServiceProviderId)
            throw AuthException(InvalidCredentialMessage);
        auto found = issuedCodes.find(credential.Secret);
        // With `rejectCodes` on, a known code is refused but kept, so it can still be redeemed
        // after the switch is turned off.
        if (found == issuedCodes.end() || rejectCodes)
            throw AuthException(InvalidCredentialMessage);
        // The player is copied before erasing, which would destroy the string. A code works once;
        // presenting it again fails as invalid.
        auto player = found->second;
        issuedCodes.erase(found);
        return player;
    }

    std::optional<std::string> LinkOwner(std::string_view provider, std::string_view subject) {
        auto& statement = *selectLinkOwner;
        ResetOnExit reset{statement};
        statement.Bind(1, provider).Bind(2, subject);
        if (!statement.Step()) return std::nullopt;
        return statement.Text(0);
    }

    CloudUser SignInWithCredential(const Credential& credential) {
        // Checked first, so an attempt made offline does not spend the code.
        RequireOnline();
        auto player = RedeemCredential(credential);
        Transaction([&] {
            // A player seen before returns to the same account. A new one gets an account that is
            // not anonymous, its link and the sign-in in one transaction. The account that was
            // current until then keeps its row.
            auto owner = LinkOwner(credential.ProviderId, player);
            if (!owner) {
                owner = CreateAccount(false);
                insertLink->Bind(1, *owner).Bind(2, credential.ProviderId).Bind(3, player);
                insertLink->Run();
            }
            SetCurrent(*owner);
        });
        return *LoadUser();
    }

    CloudUser Link(const Credential& credential) {
        RequireOnline();
        auto user = LoadUser();
        // Comes before redeeming, so a call with no user signed in leaves the code usable.
        if (!user) throw AuthException(NoUserMessage);
        auto player = RedeemCredential(credential);
        Transaction([&] {
            // Applies even when the owner is the current user. The code was redeemed before the
            // transaction and the rollback does not restore it, so another attempt needs a new
            // one.
            if (LinkOwner(credential.ProviderId, player)) throw AccountLinkException();
            insertLink->Bind(1, user->UserId).Bind(2, credential.ProviderId).Bind(3, player);
            insertLink->Run();
            // The account keeps its id and with it the access to its documents; just the anonymous
            // flag is cleared.
            setAnonymous->Bind(1, user->UserId).Bind(2, std::int64_t{0});
            setAnonymous->Run();
        });
        return *LoadUser();
    }
};

namespace {

using Impl = LocalCloud::Impl;

// The document interface over Impl. `server` selects between the two views that LocalCloud hands
// out: a client's operations go through the access rules, the server's do not.
class ClientBackend final : public IDocumentBackend {
public:
    ClientBackend(std::shared_ptr<Impl> impl, bool server)
        : impl(std::move(impl)), server(server) {}

    Task<DocumentSnapshot> GetDocument(DocumentPath path) override {
        return impl->Answer<DocumentSnapshot>([&] {
            // Reads have no offline queue and no fallback to the stored data; they fail at once,
            // before access is considered.
            if (impl->offline) throw DocumentStoreException(DocumentStoreException::OfflineMessage);
            if (!server) impl->CheckAccess(Impl::Access::Read, path);
            return DocumentSnapshot(path, impl->ReadDocument(path));
        });
    }

    Task<CollectionSnapshot> GetCollection(DocumentPath path) override {
        return impl->Answer<CollectionSnapshot>([&] {
            if (impl->offline) throw DocumentStoreException(DocumentStoreException::OfflineMessage);
            if (!server) impl->CheckAccess(Impl::Access::Read, path);
            return CollectionSnapshot{impl->ReadCollection(path)};
        });
    }

    Task<void> SetDocument(DocumentPath path, CloudFields fields) override {
        if (auto refused = Refuse(Impl::Access::Set, path)) return *refused;
        // The write may run much later from the queue, so it holds its own reference to Impl and
        // its own copies of the path and fields.
        auto shared = impl;
        return impl->Write(
            [shared, path, fields = std::move(fields)] { shared->ApplySet(path, fields); });
    }

    Task<void> UpdateDocument(DocumentPath path, std::vector<FieldUpdate> updates) override {
        // Checked before access and before queueing, because ApplyUpdate reads the value of a
        // union or removal as a list. A wrong type fails the returned task immediately, without
        // the latency.
        for (const auto& update : updates) {
            if (update.Operation != FieldUpdate::Kind::Set && !update.Value.IsArray())
                return Tasks::FromException(std::make_exception_ptr(
                    ArgumentException("An array union or removal takes a list", "updates")));
        }
        if (auto refused = Refuse(Impl::Access::Update, path, &updates)) return *refused;
        auto shared = impl;
        return impl->Write(
            [shared, path, updates = std::move(updates)] { shared->ApplyUpdate(path, updates); });
    }

    Task<void> DeleteDocument(DocumentPath path) override {
        if (auto refused = Refuse(Impl::Access::Delete, path)) return *refused;
        auto shared = impl;
        return impl->Write([shared, path] { shared->ApplyDelete(path); });
    }

    ListenerRegistration Listen(DocumentPath path,
                                std::function<void(const QuerySnapshot&)> onSnapshot,
                                std::function<void(std::exception_ptr)> onError) override {
        try {
            if (!server) impl->CheckAccess(Impl::Access::Read, path);
        } catch (...) {
            if (onError)
                onError(std::current_exception());
            else
                Log::Exception(std::current_exception());
            // A refusal is reported during the call itself, before the caller has this
            // registration. The one returned is inactive, and stopping it does nothing.
            return ListenerRegistration();
        }
        return impl->AddListener(std::move(path), std::move(onSnapshot));
    }

    // Access is checked on the document itself, so a user may follow a document of its own in
    // a collection it may not list.
    ListenerRegistration ListenDocument(DocumentPath document,
                                        std::function<void(const QuerySnapshot&)> onSnapshot,
                                        std::function<void(std::exception_ptr)> onError) override {
        try {
            if (!server) impl->CheckAccess(Impl::Access::Read, document);
        } catch (...) {
            if (onError)
                onError(std::current_exception());
            else
                Log::Exception(std::current_exception());
            return ListenerRegistration();
        }
        // Taken before `document` is moved into the filter on the next statement. The listener
        // watches the whole collection, and OnlyDocument passes on the changes of this one.
        DocumentPath collection = document.Parent();
        return impl->AddListener(std::move(collection),
                                 OnlyDocument(std::move(document), std::move(onSnapshot)));
    }

private:
    // None means go ahead; otherwise the result is the failed task to return, after the latency.
    // It runs offline as well, so a refused write does not enter the queue.
    std::optional<Task<void>> Refuse(Impl::Access access, const DocumentPath& path,
                                     const std::vector<FieldUpdate>* updates = nullptr) {
        if (server) return std::nullopt;
        try {
            impl->CheckAccess(access, path, updates);
            return std::nullopt;
        } catch (...) {
            return impl->Finish(Tasks::FromException(std::current_exception()));
        }
    }

    std::shared_ptr<Impl> impl;
    bool server;
};

class Auth final : public ICloudAuth {
public:
    explicit Auth(std::shared_ptr<Impl> impl) : impl(std::move(impl)) {}

    // Reads the database on each call, so it reflects a sign-in or sign-out made through another
    // Auth object of the same cloud.
    std::optional<CloudUser> CurrentUser() const override { return impl->LoadUser(); }

    Task<CloudUser> SignInAnonymouslyAsync() override {
        return impl->Answer<CloudUser>([&] {
            impl->RequireOnline();
            // The new account replaces whichever user was current. Creating it and making it
            // current share a transaction, so neither happens without the other.
            impl->Transaction([&] { impl->SetCurrent(impl->CreateAccount(true)); });
            return *impl->LoadUser();
        });
    }

    Task<CloudUser> SignInWithCredentialAsync(Credential credential) override {
        return impl->Answer<CloudUser>([&] { return impl->SignInWithCredential(credential); });
    }

    Task<CloudUser> LinkWithCredentialAsync(Credential credential) override {
        return impl->Answer<CloudUser>([&] { return impl->Link(credential); });
    }

    Task<CloudUser> UnlinkAsync(std::string providerId) override {
        return impl->Answer<CloudUser>([&] {
            impl->RequireOnline();
            auto user = impl->LoadUser();
            if (!user) throw AuthException(NoUserMessage);
            bool linked = std::any_of(
                user->ProviderData.begin(), user->ProviderData.end(),
                [&](const ProviderRecord& record) { return record.ProviderId == providerId; });
            // Checked beforehand because the DELETE would succeed without removing a row, and the
            // caller would not learn that nothing was linked.
            if (!linked)
                throw AuthException("User was not linked to an account with the given provider.");
            impl->deleteLink->Bind(1, user->UserId).Bind(2, providerId);
            impl->deleteLink->Run();
            return *impl->LoadUser();
        });
    }

    Task<void> DeleteCurrentUserAsync() override {
        // The inner lambda is called on the spot and has no co_await, so its references stay
        // valid. Finish takes the finished task because Answer is made for work that returns a
        // value.
        return impl->Finish([&]() -> Task<void> {
            try {
                impl->RequireOnline();
                auto id = impl->CurrentUserId();
                if (!id) throw AuthException(NoUserMessage);
                // Links, account and sign-in go together. Removing the links frees the player, who
                // gets a new account at the next sign-in with a credential.
                impl->Transaction([&] {
                    impl->deleteLinks->Bind(1, *id);
                    impl->deleteLinks->Run();
                    impl->deleteAccount->Bind(1, *id);
                    impl->deleteAccount->Run();
                    impl->ClearCurrent();
                });
                return Tasks::CompletedTask();
            } catch (...) {
                return Tasks::FromException(std::current_exception());
            }
        }());
    }

    // Needs no connection and keeps the account, so one with a link can be entered again by
    // credential. Signing out with nobody signed in does nothing.
    void SignOut() override { impl->ClearCurrent(); }

private:
    std::shared_ptr<Impl> impl;
};

class Functions final : public IRemoteFunctions {
public:
    explicit Functions(std::shared_ptr<Impl> impl) : impl(std::move(impl)) {}

    Task<CloudValue> CallAsync(std::string name, CloudValue data) override {
        return impl->Answer<CloudValue>([&] {
            if (impl->offline) throw FunctionsException("UNAVAILABLE");
            auto found = impl->functions.find(name);
            if (found == impl->functions.end()) throw FunctionsException("NOT_FOUND");
            // A copy, so that a handler which registers another function under its own name does
            // not destroy itself while running.
            auto handler = found->second;
            try {
                return handler(data, impl->CurrentUserId());
            } catch (const std::exception& error) {
                // The handler's text becomes the error of the call, with the original exception
                // kept as its cause. Something thrown that is not a std::exception skips this and
                // reaches the task unchanged through Answer.
                throw FunctionsException(error.what(), std::current_exception());
            }
        });
    }

private:
    std::shared_ptr<Impl> impl;
};

class GameService final : public IGameServiceClient {
public:
    explicit GameService(std::shared_ptr<Impl> impl) : impl(std::move(impl)) {}

    void Activate() override { activated = true; }

    void Authenticate(std::function<void(GameServiceStatus)> callback) override {
        // The status is settled at the call, so a change made during the latency does not affect
        // it. `activated` belongs to this object and LocalCloud makes a new one per request, so
        // Activate and Authenticate have to be called on the same object.
        auto status = activated ? impl->gameServiceStatus : GameServiceStatus::InternalError;
        Deliver([callback = std::move(callback), status] { callback(status); });
    }

    void RequestServerSideAccess(bool, std::function<void(std::string)> callback) override {
        auto code = "code-" + Services::ToHex(Services::StrongRandomBytes(12));
        // The code is tied to the player set at this moment; changing the player afterwards does
        // not alter codes already issued. It becomes redeemable at once, even while its delivery
        // is still delayed.
        impl->issuedCodes[code] = impl->gameServicePlayer;
        Deliver([callback = std::move(callback), code] { callback(code); });
    }

private:
    void Deliver(std::function<void()> call) {
        if (impl->latency <= 0) {
            // Without latency the callback runs before the calling method returns, so callers must
            // be ready for it by then.
            call();
            return;
        }
        Tasks::Forget(Later(impl->latency, std::move(call)));
    }

    // Both arguments are taken by value, because the coroutine outlives the call to Deliver that
    // started it.
    static Task<void> Later(double seconds, std::function<void()> call) {
        co_await Tasks::Delay(seconds, Tasks::DelayTiming::Unscaled);
        call();
    }

    std::shared_ptr<Impl> impl;
    bool activated = false;
};

class PushMessaging final : public IPushMessaging {
public:
    explicit PushMessaging(std::shared_ptr<Impl> impl) : impl(std::move(impl)) {}

    Task<std::string> GetTokenAsync() override {
        return impl->Answer<std::string>([&] { return impl->PushToken(); });
    }

private:
    std::shared_ptr<Impl> impl;
};

}  // namespace

LocalCloud::LocalCloud(const std::filesystem::path& databaseFile,
                       std::shared_ptr<Tasks::MainThreadDispatcher> dispatcher,
                       std::shared_ptr<LocalCloudReporting> reporting)
    : impl(std::make_shared<Impl>()), reporting(std::move(reporting)) {
    // Checked before Open, so a missing dispatcher does not leave a new database file behind.
    if (!dispatcher) throw ArgumentNullException("dispatcher");
    // The parameter of the same name was moved from in the initializer list, so the member has to
    // be named through `this`. The default reporting uses the directory that holds the database.
    if (!this->reporting)
        this->reporting = std::make_shared<LocalCloudReporting>(databaseFile.parent_path());
    impl->dispatcher = std::move(dispatcher);
    impl->Open(databaseFile);
}

// The objects handed out share Impl, so they keep working after the LocalCloud itself is gone.
LocalCloud::~LocalCloud() = default;

Task<DependencyStatus> LocalCloud::CheckAndFixDependenciesAsync() {
    return impl->Answer<DependencyStatus>([&] {
        // A constructed LocalCloud has an open connection, as Open throws otherwise.
        return impl->db ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
    });
}

// The qualifier is needed because inside LocalCloud the plain name means this method, not the
// class; Functions and GameService do the same.
std::shared_ptr<ICloudAuth> LocalCloud::Auth() const { return std::make_shared<Cloud::Auth>(impl); }
DocumentStore LocalCloud::Documents() const {
    return DocumentStore(std::make_shared<ClientBackend>(impl, false));
}
DocumentStore LocalCloud::ServerDocuments() const {
    return DocumentStore(std::make_shared<ClientBackend>(impl, true));
}
std::shared_ptr<IRemoteFunctions> LocalCloud::Functions() const {
    return std::make_shared<Cloud::Functions>(impl);
}
std::shared_ptr<IGameServiceClient> LocalCloud::GameService() const {
    return std::make_shared<Cloud::GameService>(impl);
}

std::shared_ptr<IPushMessaging> LocalCloud::Messaging() const {
    return std::make_shared<PushMessaging>(impl);
}

void LocalCloud::RegisterFunction(std::string name, FunctionHandler handler) {
    if (!handler) throw ArgumentNullException("handler");
    // A later registration under the same name replaces the earlier one.
    impl->functions[std::move(name)] = std::move(handler);
}

void LocalCloud::SetOffline(bool offline) {
    impl->offline = offline;
    // Called for both values: going online applies the waiting writes in order before this
    // returns, while going offline makes the loop end at once.
    impl->Flush();
}

bool LocalCloud::IsOffline() const { return impl->offline; }

void LocalCloud::SetLiveOpsEventSchedule(std::vector<ServerLiveOpsEvent> events) {
    impl->liveOpsSchedule = std::move(events);
}

void LocalCloud::SetServerClock(std::function<double()> unixSeconds) {
    impl->serverClock = std::move(unixSeconds);
}

void LocalCloud::SetLatency(double seconds) {
    // Written as a negation so that NaN is refused too, since its comparisons are false. Zero is
    // allowed and means no delay.
    if (!(seconds >= 0)) throw ArgumentOutOfRangeException("seconds");
    impl->latency = seconds;
}

double LocalCloud::Latency() const { return impl->latency; }
void LocalCloud::SetGameServicePlayer(std::string playerId) {
    impl->gameServicePlayer = std::move(playerId);
}
void LocalCloud::SetGameServiceStatus(GameServiceStatus status) {
    impl->gameServiceStatus = status;
}
void LocalCloud::RejectGameServiceCodes(bool reject) { impl->rejectCodes = reject; }

}  // namespace Qor::Platform::Kits::Cloud
