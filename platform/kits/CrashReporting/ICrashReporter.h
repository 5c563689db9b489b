#pragma once
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rx/Disposable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::Platform::Services {
class JsonLinesFile;
}

namespace Qor::Platform::Kits::CrashReporting {

// The crash reporter's breadcrumb log and its non-fatal error reports, the player's user id and
// the collection switch. A reporter that keeps no user or switch ignores those two calls.
class ICrashReporter {
public:
    virtual ~ICrashReporter() = default;
    virtual void Log(std::string_view message) = 0;
    virtual void RecordException(std::exception_ptr error) = 0;
    virtual void SetUserId(std::string_view) {}
    virtual void SetCollectionEnabled(bool) {}
};

// Keeps what it is told, for tests and for the desktop (which shows the lines in the log).
class RecordingCrashReporter final : public ICrashReporter {
public:
    void Log(std::string_view message) override { lines.emplace_back(message); }
    void RecordException(std::exception_ptr error) override;
    void SetUserId(std::string_view id) override { userId = id; }
    void SetCollectionEnabled(bool enabled) override { collectionEnabled = enabled; }

    const std::vector<std::string>& Lines() const noexcept { return lines; }
    const std::vector<std::string>& Exceptions() const noexcept { return exceptions; }
    const std::string& UserId() const noexcept { return userId; }
    bool IsCollectionEnabled() const noexcept { return collectionEnabled; }

private:
    std::vector<std::string> lines;
    std::vector<std::string> exceptions;
    std::string userId;
    bool collectionEnabled = false;
};

// The desktop's crash reporter: each line and report goes to the engine log as information,
// prefixed "Crash reporter: ".
class LoggingCrashReporter final : public ICrashReporter {
public:
    void Log(std::string_view message) override;
    void RecordException(std::exception_ptr error) override;
};

// The local crash reporter: its lines and reports go to a JSON-lines file (in the game,
// "crash.log" in the data folder, rotated at 1 MB), one object a line:
//     {"kind":"log","message":"Retry bootstrap 2"}
//     {"kind":"exception","type":"IOException","message":"..."}
//     {"kind":"user_id","value":"..."}
// Nothing is written (sent) before both the collection switch is on and the player's consent
// allows data collection: until then the entries are held in memory, at most HeldLimit of them
// (the oldest are dropped first, and the first entry written afterwards says how many with
// {"kind":"dropped","count":N}); they are written in order once both allow it. Switching
// collection off or consent being withdrawn holds new entries again. A line that cannot be
// written is dropped with the warning "Could not write the crash log: <reason>". Thread-safe
// for Log and RecordException; the consent is followed on the thread that changes it.
class FileCrashLog final : public ICrashReporter {
public:
    static constexpr std::size_t HeldLimit = 256;

    // A null file or consent is an ArgumentNullException.
    FileCrashLog(std::shared_ptr<Services::JsonLinesFile> file,
                 std::shared_ptr<Rx::IReadOnlyReactiveProperty<bool>> dataCollectionAllowed);
    ~FileCrashLog() override;

    void Log(std::string_view message) override;
    void RecordException(std::exception_ptr error) override;
    void SetUserId(std::string_view id) override;
    void SetCollectionEnabled(bool enabled) override;

    // The entries waiting for the switch and the consent.
    std::size_t HeldCount() const;
    const std::shared_ptr<Services::JsonLinesFile>& File() const noexcept { return file; }

private:
    void Add(std::string line);
    void WriteHeldLocked();
    bool AllowedLocked() const;

    std::shared_ptr<Services::JsonLinesFile> file;
    std::shared_ptr<Rx::IReadOnlyReactiveProperty<bool>> dataCollectionAllowed;
    Rx::Disposable consentSubscription;
    mutable std::mutex mutex;
    std::deque<std::string> held;
    std::size_t dropped = 0;
    bool collectionEnabled = false;
    bool consentAllowed = false;
    bool warned = false;
};

}  // namespace Qor::Platform::Kits::CrashReporting
