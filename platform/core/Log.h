#pragma once
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Qor::Platform {

enum class LogLevel { Information, Warning, Error, Exception };

// One line of the engine log. `context` names the object the line is about ("" when none);
// `error` is set for the exception level.
struct LogEntry {
    LogLevel level = LogLevel::Information;
    std::string message;
    std::string context;
    std::exception_ptr error;
};

// The engine log. Lines go to the console through spdlog and to every active LogCapture, in the
// order they are written. Safe to call from any thread; a line is delivered whole.
namespace Log {
void Information(std::string_view message, std::string_view context = {});
void Warning(std::string_view message, std::string_view context = {});
void Error(std::string_view message, std::string_view context = {});
// The exception level: the line's message is the error's message (its kind and inner errors go
// to the console too).
void Exception(std::exception_ptr error, std::string_view context = {});
void Write(LogEntry entry);
// The least level written to the console (Information, every line, at start): lower lines are
// left out of the console only; every LogCapture still sees them.
void SetConsoleLevel(LogLevel level);
LogLevel ConsoleLevel();
}  // namespace Log

// Collects the lines written while it lives, for tests and tools that assert exact texts. While
// any capture with `quiet` lives, nothing is written to the console.
//
// Lifetime: captures nest; each sees every line written between its construction and destruction.
class LogCapture {
public:
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    // The messages of the lines at `level`, in order.
    std::vector<std::string> Messages(LogLevel level) const;
    // Every line as "<level>: <message>" ("information", "warning", "error", "exception").
    std::vector<std::string> Lines() const;
    void Clear();

    void Append(const LogEntry& entry);
    bool Quiet() const { return quiet; }

private:
    bool quiet;
    mutable std::mutex mutex;
    std::vector<LogEntry> entries;
};

std::string_view LogLevelName(LogLevel level);

}  // namespace Qor::Platform
