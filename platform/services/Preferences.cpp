/*
 * Keeps named integers, floats and texts in one JSON object in memory. The constructor loads the
 * file once; getters and setters then work on that object alone, and changes reach the disk only
 * when Save writes the whole object out. Load accepts just the value kinds the setters can
 * produce; a file with anything else is renamed out of the way and reported in the log.
 */
#include "platform/services/Preferences.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace Qor::Platform::Services {
namespace {

using Json = nlohmann::ordered_json;

constexpr double MaxFloat = std::numeric_limits<float>::max();

// Well-formed UTF-8 as RFC 3629 defines it: no overlong forms, no surrogates, nothing above
// U+10FFFF.
bool IsValidUtf8(std::string_view text) {
    // Decodes each sequence to its code point, then checks the value: C3 A9 gives (3 << 6) | 0x29
    // = 0xE9 and passes, while C0 80 gives 0, below the 0x80 a two-byte form must reach, and
    // fails.
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t codePoint = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        // i is below the size here, so the subtraction cannot wrap; a sequence cut off by the end
        // of the text is refused.
        if (text.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        const std::uint32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (codePoint < smallest || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

void RequireUtf8(std::string_view text, const char* paramName) {
    if (!IsValidUtf8(text))
        throw ArgumentException("Preference text is not valid UTF-8", paramName);
}

// The parser stores non-negative integers as unsigned and SetInt stores signed ones, so both forms
// occur. Unsigned goes first because is_number_integer is true for it too, and a value above the
// int64 range would come out changed.
bool IsInt32(const Json& value) {
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        return number >= std::numeric_limits<int>::min() &&
               number <= std::numeric_limits<int>::max();
    }
    return false;
}

// Integers do not count: 1 in the file is an int, 1.0 a float. The range check keeps GetFloat's
// cast within what a float can hold; 1e39 is refused.
bool IsFloat32(const Json& value) {
    return value.is_number_float() && std::isfinite(value.get<double>()) &&
           std::fabs(value.get<double>()) <= MaxFloat;
}

// Why the parsed file cannot be used; empty when it can.
std::string ProblemWith(const Json& document) {
    if (!document.is_object()) return "the file does not hold a JSON object";
    for (const auto& [key, value] : document.items()) {
        if (!(IsInt32(value) || IsFloat32(value) || value.is_string()))
            return "the value of '" + key + "' is not a 32-bit integer, a 32-bit float or a text";
    }
    return {};
}

}  // namespace

Preferences::Preferences(Files files, std::filesystem::path file)
    : files(std::move(files)), file(std::move(file)) {
    Load();
}

void Preferences::Load() {
    // No file yet (the first run): nothing stored, and no error raised to find that out.
    if (files.KindOf(file) == EntryKind::None) return;
    std::string text;
    try {
        text = files.ReadAllText(file);
    } catch (const FileNotFoundException&) {
        return;
    } catch (const IOException& error) {
        Log::Warning("Preferences file '" + file.string() + "' could not be read: " + error.what());
        return;
    }

    // Parsed into a local, so values changes only once the whole document has passed.
    Json document;
    try {
        // Json::exception also covers a number too large for a double, such as 1e400, which is not
        // a parse_error.
        document = Json::parse(text);
    } catch (const Json::exception& error) {
        SetAside(error.what());
        return;
    }
    if (std::string problem = ProblemWith(document); !problem.empty()) {
        SetAside(problem);
        return;
    }
    values = std::move(document);
}

// Moves the damaged file away so that the next Save does not overwrite it. A failed rename is only
// logged, so construction still succeeds.
void Preferences::SetAside(const std::string& reason) {
    std::filesystem::path aside = file;
    aside += ".corrupt";
    try {
        files.FileSystem()->Rename(file, aside);
    } catch (const std::exception& error) {
        Log::Warning("Preferences file '" + file.string() +
                     "' is damaged and could not be kept aside as '" + aside.string() + "' (" +
                     error.what() + "): " + reason);
        return;
    }
    Log::Warning("Preferences file '" + file.string() + "' is damaged and was kept aside as '" +
                 aside.string() + "': " + reason);
}

// The pointer reaches into values and holds only until the next change to it.
const Json* Preferences::Find(std::string_view key) const {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &*it;
}

// The key is checked first because dump in Save throws on text that is not UTF-8. An existing key
// keeps its place and takes the new value, even one of another kind.
void Preferences::Put(std::string_view key, Json value) {
    RequireUtf8(key, "key");
    values[std::string(key)] = std::move(value);
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    const Json* value = Find(key);
    return value != nullptr && IsInt32(*value) ? value->get<int>() : defaultValue;
}

void Preferences::SetInt(std::string_view key, int value) { Put(key, Json(value)); }

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    const Json* value = Find(key);
    return value != nullptr && IsFloat32(*value) ? static_cast<float>(value->get<double>())
                                                 : defaultValue;
}

void Preferences::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value))
        throw ArgumentException(
            "Preference '" + std::string(key) + "' cannot hold a float that is not finite",
            "value");
    // Widening to double is exact, so GetFloat's cast gives back the same float: 0.1f is saved as
    // 0.10000000149011612.
    Put(key, Json(static_cast<double>(value)));
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const Json* value = Find(key);
    return value != nullptr && value->is_string() ? value->get<std::string>()
                                                  : std::string(defaultValue);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    RequireUtf8(value, "value");
    Put(key, Json(std::string(value)));
}

bool Preferences::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void Preferences::DeleteKey(std::string_view key) {
    if (const auto it = values.find(key); it != values.end()) values.erase(it);
}

// An empty object, not null: Save then writes {}, which Load accepts, whereas ProblemWith refuses
// null.
void Preferences::DeleteAll() { values = Json::object(); }

// A failure to write reaches the caller as an exception, unlike a failed read in Load, which is
// logged.
void Preferences::Save() const { files.WriteAllTextAtomic(file, values.dump(2) + "\n"); }

}  // namespace Qor::Platform::Services
