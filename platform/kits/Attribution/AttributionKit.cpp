/*
 * Records attribution calls as lines of text in memory and, when a file is given, writes the
 * reports among them there as JSON lines. The sending calls build their text and pass it to Keep,
 * together with a kind when the call belongs in the file. Keep tests the scripted failure before
 * it stores anything, so a failing call leaves nothing behind in memory or in the file.
 */
#include "platform/kits/Attribution/AttributionKit.h"

#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"
#include "platform/kits/Analytics/CloudAnalytics.h"
#include "platform/services/JsonLinesFile.h"

namespace Qor::Platform::Kits::Attribution {

namespace {

// Numbers and flags keep their JSON types here, while a date becomes text. The ordered JSON type
// writes the attributes in the order the map yields them.
nlohmann::ordered_json JsonOf(const IAttributionKit::Attributes& attributes) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [entryKey, value] : attributes) {
        const std::string& key = entryKey;  // a plain name the lambda below can capture
        std::visit(
            [&](const auto& held) {
                using T = std::decay_t<decltype(held)>;
                if constexpr (std::is_same_v<T, DateTimeOffset>)
                    object[key] = held.ToString();
                else
                    object[key] = held;
            },
            value);
    }
    return object;
}

}  // namespace

std::string TextOf(const IAttributionKit::Attributes& attributes) {
    std::string text = "{";
    for (const auto& [key, value] : attributes) {
        // The opening brace is already one character, so the separator starts with the second
        // entry: "{a: 1" becomes "{a: 1, b: 2}", and an empty map gives "{}".
        if (text.size() > 1) text += ", ";
        text += key + ": " + IAnalyticsService::TextOf(value);
    }
    return text + "}";
}

RecordingAttributionKit::RecordingAttributionKit(std::shared_ptr<Services::JsonLinesFile> file)
    : file(std::move(file)) {}

void RecordingAttributionKit::Keep(std::string call, const char* kind, const std::string& name,
                                   const Attributes* attributes) {
    if (failure) throw InvalidOperationException(*failure);
    calls.push_back(std::move(call));
    // The text is stored by now; a null kind, as the scene object and data-sharing calls pass,
    // keeps the call out of the file.
    if (!file || !kind) return;
    nlohmann::ordered_json line{{"kind", "attribution"}, {"call", kind}};
    if (!name.empty()) line["name"] = name;
    if (attributes) line["attributes"] = JsonOf(*attributes);
    // The -1 indent keeps the object on a single line, which the file format needs. With the
    // replace handler, a name or text that is not valid UTF-8 is written with replacement
    // characters, where the default handler would throw.
    Analytics::AppendJsonLine(
        *file, line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace),
        "analytics file", warned);
}

void RecordingAttributionKit::CreateSceneObject() { Keep("scene object", nullptr, {}, nullptr); }

void RecordingAttributionKit::SetLimitDataSharing(bool limit) {
    Keep(std::string("limit data sharing ") + (limit ? "true" : "false"), nullptr, {}, nullptr);
}

void RecordingAttributionKit::SetCustomUserId(const std::string& userId) {
    Keep("user id " + userId, "user_id", userId, nullptr);
}

void RecordingAttributionKit::Initialize() { Keep("initialize", "initialize", {}, nullptr); }

void RecordingAttributionKit::SendEvent(const std::string& name) {
    Keep("event " + name, "event", name, nullptr);
}

void RecordingAttributionKit::SendEvent(const std::string& name, const Attributes& attributes) {
    Keep("event " + name + " " + TextOf(attributes), "event", name, &attributes);
}

void RecordingAttributionKit::SendInAppPurchase(const Store::Product& product,
                                                const std::optional<Attributes>& attributes,
                                                bool isRestored) {
    // The file line gets the product, the restored flag and the caller's attributes together, but
    // the kept text shows just the caller's, as in "purchase gems.small restored {source: shop}".
    // Absent attributes add nothing to that text, whereas an empty map adds " {}".
    Attributes sent;
    sent.Add("product", product.Id);
    sent.Add("restored", isRestored);
    if (attributes)
        for (const auto& [key, value] : *attributes) sent.Set(key, value);
    Keep("purchase " + product.Id + (isRestored ? " restored" : "") +
             (attributes ? " " + TextOf(*attributes) : std::string()),
         "purchase", product.Id, &sent);
}

void RecordingAttributionKit::SendAdRevenue(const std::string& adNetwork,
                                            const std::string& currency, double revenue,
                                            const std::string& adUnitId) {
    Attributes sent;
    sent.Add("network", adNetwork);
    sent.Add("currency", currency);
    sent.Add("revenue", revenue);
    sent.Add("ad_unit_id", adUnitId);
    // The name is empty, so the file line has no "name" field; the network stands among the
    // attributes.
    Keep("ad revenue " + TextOf(sent), "ad_revenue", {}, &sent);
}

std::string RecordingAttributionKit::AdvertisingId() {
    // Reading the id does not pass through Keep, so it adds no line and has a scripted failure of
    // its own.
    if (advertisingIdFailure) throw InvalidOperationException(*advertisingIdFailure);
    return advertisingId;
}

}  // namespace Qor::Platform::Kits::Attribution
