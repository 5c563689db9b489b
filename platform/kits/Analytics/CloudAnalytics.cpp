/*
 * Turns each analytics call into one JSON object and appends it as a line to a shared file. The
 * calls build an ordered_json, which keeps keys in the order they were added, pass it through
 * Dump, and hand the text to AppendJsonLine. The collection flag holds back events only, and the
 * warned flag is shared by all the calls of one object, so a run of failures logs a single
 * warning.
 */
#include "platform/kits/Analytics/CloudAnalytics.h"

#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/services/JsonLinesFile.h"

namespace Qor::Platform::Kits::Analytics {

namespace {

std::string Dump(const nlohmann::ordered_json& value) {
    // Indent -1 keeps the object on one line. The library's default handler throws on invalid
    // UTF-8, and that would happen outside the try in AppendJsonLine.
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

const char* ConsentName(ICloudAnalytics::ConsentType type) {
    switch (type) {
        case ICloudAnalytics::ConsentType::AdPersonalization:
            return "ad_personalization";
        case ICloudAnalytics::ConsentType::AdStorage:
            return "ad_storage";
        case ICloudAnalytics::ConsentType::AdUserData:
            return "ad_user_data";
        case ICloudAnalytics::ConsentType::AnalyticsStorage:
            return "analytics_storage";
    }
    return "unknown";
}

}  // namespace

// The caller owns `warned`, which carries the state between calls: fail, fail, succeed, fail logs
// two warnings, for the first and the last line.
void AppendJsonLine(Services::JsonLinesFile& file, const std::string& line, const char* what,
                    bool& warned) {
    try {
        file.Append(line);
        warned = false;
    } catch (const Exception& error) {
        if (!warned) Log::Warning(std::string("Could not write the ") + what + ": " + error.what());
        warned = true;
    }
}

JsonLinesCloudAnalytics::JsonLinesCloudAnalytics(std::shared_ptr<Services::JsonLinesFile> file)
    : file(NotNull(std::move(file), "file")) {}

void JsonLinesCloudAnalytics::LogEvent(const std::string& name,
                                       const std::vector<Parameter>& parameters) {
    if (!collectionEnabled) return;
    nlohmann::ordered_json line{{"kind", "event"}, {"name", name}};
    // Starts as an object so that an event without parameters writes {} and not null. A name given
    // twice keeps its last value.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const Parameter& parameter : parameters)
        std::visit([&](const auto& value) { values[parameter.Name] = value; }, parameter.Value);
    line["parameters"] = std::move(values);
    AppendJsonLine(*file, Dump(line), "analytics file", warned);
}

void JsonLinesCloudAnalytics::SetUserId(const std::string& userId) {
    AppendJsonLine(*file, Dump({{"kind", "user_id"}, {"value", userId}}), "analytics file", warned);
}

void JsonLinesCloudAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    // The switch takes effect even when its line cannot be written.
    collectionEnabled = enabled;
    AppendJsonLine(*file, Dump({{"kind", "collection"}, {"enabled", enabled}}), "analytics file",
                   warned);
}

void JsonLinesCloudAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    AppendJsonLine(*file, Dump({{"kind", "user_property"}, {"name", name}, {"value", value}}),
                   "analytics file", warned);
}

void JsonLinesCloudAnalytics::SetConsent(const ConsentSettings& settings) {
    nlohmann::ordered_json line{{"kind", "consent"}};
    // Only the types passed in appear in the line; a type listed twice keeps its later status.
    for (const auto& [type, status] : settings)
        line[ConsentName(type)] = status == ConsentStatus::Granted ? "granted" : "denied";
    AppendJsonLine(*file, Dump(line), "analytics file", warned);
}

}  // namespace Qor::Platform::Kits::Analytics
