/*
 * Reads the stored consent answer from a JSON preferences file. Consent holds only for a JSON
 * object whose consent key is the integer 1; a missing file, broken JSON, true or 1.0 all read as
 * false.
 */
#include "common/Analytics/DataCollectionConsent.h"

#include <nlohmann/json.hpp>

#include "platform/services/Files.h"

namespace Qor::Analytics {

bool ReadStoredDataCollectionConsent(const Platform::Services::Files& files,
                                     const std::filesystem::path& preferencesFile) {
    try {
        const std::optional<std::string> text = files.TryReadAllText(preferencesFile);
        if (!text) return false;
        // With exceptions off, malformed text yields a discarded value, which the object test
        // below turns away.
        const nlohmann::json preferences = nlohmann::json::parse(*text, nullptr, false);
        if (!preferences.is_object()) return false;
        const auto found = preferences.find(StoredDataCollectionConsentKey);
        return found != preferences.end() && found->is_number_integer() && *found == 1;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace Qor::Analytics
