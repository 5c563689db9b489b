/*
 * Delivers each log entry to the registered captures and then, unless it is filtered out, to a
 * stderr spdlog logger. The level helpers all build an entry and pass it to Write, which holds one
 * process-wide router mutex for the whole delivery, so entries reach every capture and the console
 * in the same order. Captures register themselves on construction and unregister on destruction.
 * Locks nest as router first, then capture; taking them the other way round could deadlock.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/core/Exceptions.h"

namespace Qor::Platform {
namespace {

struct LogRouter {
    std::mutex mutex;
    std::vector<LogCapture*> captures;
    std::shared_ptr<spdlog::logger> console;
    LogLevel consoleLevel = LogLevel::Information;

    LogRouter() {
        console = spdlog::stderr_color_mt("qor");
        console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    }
};

LogRouter& Router() {
    // Built on first use, so logging also works during static initialization. A static LogCapture
    // is destroyed before the router, because its constructor finishes after the router's.
    static LogRouter router;
    return router;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Information:
            return "information";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "unknown";
}

namespace Log {

void Write(LogEntry entry) {
    auto& router = Router();
    std::lock_guard lock(router.mutex);
    bool quiet = false;
    for (auto* capture : router.captures) {
        capture->Append(entry);
        quiet = quiet || capture->Quiet();
    }
    // Tested after the loop, so captures receive entries that the console skips. The comparison
    // relies on the declaration order of LogLevel: with Warning as the minimum, Information
    // returns here while Error and Exception go on.
    if (quiet || entry.level < router.consoleLevel) return;

    std::string text =
        entry.context.empty() ? entry.message : entry.message + " (" + entry.context + ")";
    switch (entry.level) {
        case LogLevel::Information:
            router.console->info(text);
            break;
        case LogLevel::Warning:
            router.console->warn(text);
            break;
        case LogLevel::Error:
            router.console->error(text);
            break;
        case LogLevel::Exception:
            // An Exception entry written directly through Write may have a null error; it then
            // prints its text.
            router.console->critical(entry.error ? Describe(entry.error) : text);
            break;
    }
}

void SetConsoleLevel(LogLevel level) {
    auto& router = Router();
    std::lock_guard lock(router.mutex);
    router.consoleLevel = level;
}

LogLevel ConsoleLevel() {
    auto& router = Router();
    std::lock_guard lock(router.mutex);
    return router.consoleLevel;
}

void Information(std::string_view message, std::string_view context) {
    Write({LogLevel::Information, std::string(message), std::string(context), nullptr});
}
void Warning(std::string_view message, std::string_view context) {
    Write({LogLevel::Warning, std::string(message), std::string(context), nullptr});
}
void Error(std::string_view message, std::string_view context) {
    Write({LogLevel::Error, std::string(message), std::string(context), nullptr});
}
void Exception(std::exception_ptr error, std::string_view context) {
    // Braced initializers run left to right, so MessageOf reads the error before it is moved from.
    Write({LogLevel::Exception, MessageOf(error), std::string(context), std::move(error)});
}

}  // namespace Log

LogCapture::LogCapture(bool quiet) : quiet(quiet) {
    auto& router = Router();
    std::lock_guard lock(router.mutex);
    // The members are already initialized here, so another thread may call Append as soon as the
    // lock is released.
    router.captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& router = Router();
    std::lock_guard lock(router.mutex);
    // Waits for a Write in progress, so no thread still uses this capture once it is erased.
    // Erasing by address lets captures end in any order.
    std::erase(router.captures, this);
}

void LogCapture::Append(const LogEntry& entry) {
    std::lock_guard lock(mutex);
    entries.push_back(entry);
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex);
    // Returns a copy made under the lock, which later Append or Clear calls do not affect.
    return entries;
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::lock_guard lock(mutex);
    std::vector<std::string> messages;
    for (const auto& e : entries)
        if (e.level == level) messages.push_back(e.message);
    return messages;
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(mutex);
    std::vector<std::string> lines;
    for (const auto& e : entries)
        lines.push_back(std::string(LogLevelName(e.level)) + ": " + e.message);
    return lines;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex);
    entries.clear();
}

}  // namespace Qor::Platform
