/*
 * Turns exception pointers into text, which one reporter keeps in a list and the other sends to
 * the engine log, borrowing the first for the conversion.
 */
#include "platform/kits/CrashReporting/ICrashReporter.h"

#include <string>

#include "platform/core/Log.h"

namespace Qor::Platform::Kits::CrashReporting {

// A null pointer is recorded as an empty string, so null adds an entry as well.
void RecordingCrashReporter::RecordException(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
        exceptions.emplace_back();
    } catch (const std::exception& caught) {
        exceptions.emplace_back(caught.what());
    } catch (...) {
        exceptions.emplace_back("unknown error");
    }
}

void LoggingCrashReporter::Log(std::string_view message) {
    Platform::Log::Information("Crash reporter: " + std::string(message));
}

void LoggingCrashReporter::RecordException(std::exception_ptr error) {
    RecordingCrashReporter text;
    text.RecordException(std::move(error));
    // The fresh recorder has received one report, so front() is that report.
    Platform::Log::Information("Crash reporter: " + text.Exceptions().front());
}

}  // namespace Qor::Platform::Kits::CrashReporting
