#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Qor::Platform::Services {
class JsonLinesFile;
}

namespace Qor::Platform::Kits::Analytics {

// The cloud platform's analytics as the game calls it: events with typed parameters, the
// player's user id, the collection switch, user properties and the consent settings. Nothing is
// read back. Main thread only.
class ICloudAnalytics {
public:
    using ParameterValue = std::variant<std::string, std::int64_t, double, std::int32_t>;
    struct Parameter {
        std::string Name;
        ParameterValue Value;
    };
    enum class ConsentType { AdPersonalization, AdStorage, AdUserData, AnalyticsStorage };
    enum class ConsentStatus { Granted, Denied };
    using ConsentSettings = std::vector<std::pair<ConsentType, ConsentStatus>>;

    virtual ~ICloudAnalytics() = default;
    virtual void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void SetConsent(const ConsentSettings& settings) = 0;
};

// The local stand-in of the cloud analytics: one JSON object a line in a JSON-lines file (in the
// game, "analytics.jsonl" in the data folder, rotated at 1 MB):
//     {"kind":"event","name":"ad_impression","parameters":{"ad_source":"local","value":0.5}}
//     {"kind":"user_id","value":"..."}   {"kind":"collection","enabled":true}
//     {"kind":"user_property","name":"...","value":"true"}
//     {"kind":"consent","ad_personalization":"granted",...}
// Events are written only while collection is on (as the cloud kit sends none before); the
// settings lines always. Texts are written as JSON strings (invalid UTF-8 replaced), so no value
// can break a line. A line that cannot be written is dropped with the warning "Could not write
// the analytics file: <reason>" (once until a line is written again): analytics never stops the
// game.
class JsonLinesCloudAnalytics final : public ICloudAnalytics {
public:
    // A null file is an ArgumentNullException.
    explicit JsonLinesCloudAnalytics(std::shared_ptr<Services::JsonLinesFile> file);

    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) override;
    void SetUserId(const std::string& userId) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void SetConsent(const ConsentSettings& settings) override;

    bool IsCollectionEnabled() const noexcept { return collectionEnabled; }
    const std::shared_ptr<Services::JsonLinesFile>& File() const noexcept { return file; }

private:
    std::shared_ptr<Services::JsonLinesFile> file;
    bool collectionEnabled = false;
    bool warned = false;
};

// Appends the text of one JSON object to `file`; an IOException becomes the warning
// "Could not write the <what>: <reason>", written when `warned` is false (which it then sets;
// a line written clears it).
void AppendJsonLine(Services::JsonLinesFile& file, const std::string& line, const char* what,
                    bool& warned);

}  // namespace Qor::Platform::Kits::Analytics
