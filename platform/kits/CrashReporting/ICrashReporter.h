#pragma once
#include <exception>
#include <string>
#include <string_view>
#include <vector>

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

}  // namespace Qor::Platform::Kits::CrashReporting
