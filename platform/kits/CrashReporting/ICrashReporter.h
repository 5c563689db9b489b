#pragma once
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace Qor::Platform::Kits::CrashReporting {

// The crash reporter's breadcrumb log and its non-fatal error reports.
class ICrashReporter {
public:
    virtual ~ICrashReporter() = default;
    virtual void Log(std::string_view message) = 0;
    virtual void RecordException(std::exception_ptr error) = 0;
};

// Keeps what it is told, for tests and for the desktop (which shows the lines in the log).
class RecordingCrashReporter final : public ICrashReporter {
public:
    void Log(std::string_view message) override { lines.emplace_back(message); }
    void RecordException(std::exception_ptr error) override;

    const std::vector<std::string>& Lines() const noexcept { return lines; }
    const std::vector<std::string>& Exceptions() const noexcept { return exceptions; }

private:
    std::vector<std::string> lines;
    std::vector<std::string> exceptions;
};

// The desktop's crash reporter: each line and report goes to the engine log as information,
// prefixed "Crash reporter: ".
class LoggingCrashReporter final : public ICrashReporter {
public:
    void Log(std::string_view message) override;
    void RecordException(std::exception_ptr error) override;
};

}  // namespace Qor::Platform::Kits::CrashReporting
