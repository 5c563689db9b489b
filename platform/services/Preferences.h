#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/services/Files.h"

namespace Qor::Platform::Services {

// Key-value settings that survive restarts: 32-bit integers, 32-bit floats and UTF-8 texts under
// text keys, kept in memory and written to one JSON file by Save.
//
// The file is a JSON object whose members are the keys in the order they were first set, with
// integers written as JSON integers, floats as JSON numbers with a fraction (their exact value,
// so they read back bit for bit) and texts as strings:
//     {"SFXVolume": 0.5, "HapticsEnabled": 1, "UserMigrationSavedId": "abc"}
//
// Loading happens once, at construction. A missing file gives empty preferences. A file that
// cannot be used (not JSON, not an object, a value that is not an int32, a float or a text) is
// set aside: it is renamed to "<file>.corrupt" (replacing an older one), the warning
// "Preferences file '<file>' is damaged and was kept aside as '<file>.corrupt': <reason>" is
// logged and the preferences start empty. A file that exists but cannot be read is left where
// it is, with the warning "Preferences file '<file>' could not be read: <reason>"; the
// preferences start empty then too. Construction never throws for the file's sake.
//
// Reads: a key that is missing, or that holds a value of another kind (an int read as a float,
// a text read as an int, ...), gives the default passed in; values are never converted. A Set
// replaces the key's value and kind and keeps its place in the order. Keys and texts must be
// valid UTF-8: otherwise ArgumentException "Preference text is not valid UTF-8" (parameter "key"
// or "value"), so that Save can always write what was set.
//
// Save writes every key atomically (see Files::WriteAllBytesAtomic): a failed Save (IOException)
// leaves the previous file whole, and the values stay in memory for the next try. Nothing is
// written unless Save is called. Not thread-safe: use it from the main thread.
class Preferences {
public:
    static constexpr std::string_view DefaultFileName = "preferences.json";

    Preferences(Files files, std::filesystem::path file);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    // A NaN or infinity cannot be stored in the file: ArgumentException "Preference 'key'
    // cannot hold a float that is not finite" (parameter "value").
    void SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    // Nothing when the key is missing.
    void DeleteKey(std::string_view key);
    void DeleteAll();
    void Save() const;

    const std::filesystem::path& File() const { return file; }

private:
    void Load();
    void SetAside(const std::string& reason);
    const nlohmann::ordered_json* Find(std::string_view key) const;
    void Put(std::string_view key, nlohmann::ordered_json value);

    Files files;
    std::filesystem::path file;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
};

}  // namespace Qor::Platform::Services
