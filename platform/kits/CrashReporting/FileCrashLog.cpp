/*
 * Turns log lines, exceptions and user ids into JSON lines and passes them through one bounded
 * queue before they reach the file. Each entry is queued first, then written at once if both the
 * collection switch and the consent allow it. When a change to either leaves both on, whatever has
 * gathered is written too. One mutex guards the queue, the drop count and both flags.
 */
#include "platform/kits/CrashReporting/FileCrashLog.h"

#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/kits/Analytics/CloudAnalytics.h"
#include "platform/services/JsonLinesFile.h"

namespace Qor::Platform::Kits::CrashReporting {

namespace {

// Indent -1 keeps the object on one line, and the replace handler substitutes invalid UTF-8 in a
// message where the default handler would throw.
std::string Dump(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

FileCrashLog::FileCrashLog(
    std::shared_ptr<Services::JsonLinesFile> file,
    std::shared_ptr<Rx::IReadOnlyReactiveProperty<bool>> dataCollectionAllowed)
    : file(NotNull(std::move(file), "file")),
      dataCollectionAllowed(NotNull(std::move(dataCollectionAllowed), "dataCollectionAllowed")) {
    consentAllowed = this->dataCollectionAllowed->Value();
    consentSubscription = this->dataCollectionAllowed->Subscribe([this](const bool& allowed) {
        std::lock_guard lock(mutex);
        consentAllowed = allowed;
        if (AllowedLocked()) WriteHeldLocked();
    });
}

// The callback captures this and locks the mutex, so the subscription ends before any member is
// destroyed.
FileCrashLog::~FileCrashLog() { consentSubscription.Dispose(); }

void FileCrashLog::Log(std::string_view message) {
    Add(Dump({{"kind", "log"}, {"message", std::string(message)}}));
}

void FileCrashLog::RecordException(std::exception_ptr error) {
    Add(Dump({{"kind", "exception"}, {"message", error ? Describe(error) : std::string()}}));
}

void FileCrashLog::SetUserId(std::string_view id) {
    Add(Dump({{"kind", "user_id"}, {"value", std::string(id)}}));
}

void FileCrashLog::SetCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex);
    collectionEnabled = enabled;
    if (AllowedLocked()) WriteHeldLocked();
}

std::size_t FileCrashLog::HeldCount() const {
    std::lock_guard lock(mutex);
    return held.size();
}

bool FileCrashLog::AllowedLocked() const { return collectionEnabled && consentAllowed; }

void FileCrashLog::Add(std::string line) {
    std::lock_guard lock(mutex);
    // With 256 entries held, the next one pushes out the oldest and raises dropped to 1; the size
    // stays 256.
    if (held.size() == HeldLimit) {
        held.pop_front();
        ++dropped;
    }
    held.push_back(std::move(line));
    if (AllowedLocked()) WriteHeldLocked();
}

// The caller must hold the mutex. The drop count goes first because the lost entries were older
// than those still held.
void FileCrashLog::WriteHeldLocked() {
    if (dropped > 0) {
        Analytics::AppendJsonLine(*file, Dump({{"kind", "dropped"}, {"count", dropped}}),
                                  "crash log", warned);
        dropped = 0;
    }
    while (!held.empty()) {
        Analytics::AppendJsonLine(*file, held.front(), "crash log", warned);
        held.pop_front();
    }
}

}  // namespace Qor::Platform::Kits::CrashReporting
