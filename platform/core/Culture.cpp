/*
 * Resolves a language tag or the user's environment variables to a set of number-writing rules,
 * and holds the one set in force for the process. A tag is first brought to one spelling and then
 * looked up in a fixed table; the environment path strips encoding and modifier and ends in the
 * same lookup. SetCurrent publishes a pointer to a stored copy under a lock, while Current reads
 * that pointer without one, so stored copies must not move or be freed.
 */
#include "platform/core/Culture.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Qor::Platform {
namespace {

// The number rules of one known culture.
struct KnownCulture {
    std::string_view tag;
    std::string_view decimalSeparator;
    std::string_view groupSeparator;
    int percentPositivePattern;
    int percentNegativePattern;
    std::string_view nanSymbol;
};

// The first entry of a language is its main country (a tag of the language alone takes it).
constexpr KnownCulture kKnownCultures[] = {
    {"en-US", ".", ",", 1, 1, "NaN"},
    {"en-GB", ".", ",", 1, 1, "NaN"},
    {"de-DE", ",", ".", 0, 0, "NaN"},
    {"fr-FR", ",", "\u202F", 0, 0, "NaN"},
    {"es-ES", ",", ".", 0, 0, "NaN"},
    {"it-IT", ",", ".", 1, 1, "NaN"},
    {"pt-BR", ",", ".", 1, 1, "NaN"},
    {"ru-RU", ",", "\u00A0", 0, 0, "\u043D\u0435\u00A0\u0447\u0438\u0441\u043B\u043E"},
    {"nl-NL", ",", ".", 1, 1, "NaN"},
    {"pl-PL", ",", "\u00A0", 1, 1, "NaN"},
    {"tr-TR", ",", ".", 2, 2, "NaN"},
    {"ja-JP", ".", ",", 1, 1, "NaN"},
    {"zh-CN", ".", ",", 1, 1, "NaN"},
    {"ko-KR", ".", ",", 1, 1, "NaN"},
};

// Plain ASCII arithmetic, so tag matching does not depend on the C locale as std::tolower would;
// bytes outside A-Z and a-z pass through unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// "de_de" -> "de-DE", "ZH-cn" -> "zh-CN", "sr-latn-rs" -> "sr-Latn-RS": the language in lower
// case, a four-letter script capitalised, a region in upper case.
std::string NormalizeTag(std::string_view tag) {
    std::string normal;
    normal.reserve(tag.size());
    std::size_t part = 0;
    std::size_t partStart = 0;
    const auto finishPart = [&](std::size_t end) {
        const std::size_t length = end - partStart;
        for (std::size_t k = partStart; k < end; ++k) {
            const char c = normal[k];
            // The first part is lowered whatever its length, which is also why "Invariant" matches
            // "invariant" in Named.
            if (part == 0)
                normal[k] = Lower(c);
            else if (length == 4)
                normal[k] = k == partStart ? Upper(c) : Lower(c);
            else
                normal[k] = Upper(c);
        }
    };
    for (const char c : tag) {
        if (c == '-' || c == '_') {
            finishPart(normal.size());
            normal += '-';
            ++part;
            partStart = normal.size();
        } else {
            normal += c;
        }
    }
    // No separator follows the last part, so it is finished here; an empty tag gives an empty
    // string.
    finishPart(normal.size());
    return normal;
}

Culture FromKnown(const KnownCulture& known, std::string name) {
    Culture culture;
    culture.name = std::move(name);
    culture.decimalSeparator = known.decimalSeparator;
    culture.groupSeparator = known.groupSeparator;
    culture.percentPositivePattern = known.percentPositivePattern;
    culture.percentNegativePattern = known.percentNegativePattern;
    culture.nanSymbol = known.nanSymbol;
    // Signs and percent symbol are not in the table and keep the defaults of Culture.
    culture.positiveInfinitySymbol = "\u221E";
    culture.negativeInfinitySymbol = "-\u221E";
    return culture;
}

// A value that is constructed on first use and never destroyed, so that references to it stay
// valid while other static objects are destroyed at exit (a late log line may still format).
template <class T>
class Immortal {
public:
    Immortal() { new (storage) T(); }
    T& Get() { return *std::launder(reinterpret_cast<T*>(storage)); }

private:
    alignas(T) unsigned char storage[sizeof(T)];
};

// The cultures are held through pointers so that growth of the vector moves the pointers and
// leaves references from Current() intact.
struct CurrentCulture {
    Culture invariant;
    std::mutex mutex;
    std::vector<std::unique_ptr<const Culture>> kept;  // every culture ever set, for references
    std::atomic<const Culture*> current{&invariant};
};

CurrentCulture& State() {
    static Immortal<CurrentCulture> state;
    return state.Get();
}

}  // namespace

const Culture& Culture::Invariant() { return State().invariant; }

Culture Culture::Named(std::string_view tag) {
    std::string name = NormalizeTag(tag);
    if (name.empty() || name == "invariant") return Invariant();
    const bool languageOnly = name.find('-') == std::string::npos;
    for (const KnownCulture& known : kKnownCultures) {
        if (name == known.tag) return FromKnown(known, std::move(name));
        // A bare language takes the rules of the first matching row but keeps its own name: "de"
        // gets the de-DE separators and stays "de". A tag with an unlisted region, such as
        // "de-AT", does not fall back this way.
        if (languageOnly && known.tag.substr(0, known.tag.find('-')) == name)
            return FromKnown(known, std::move(name));
    }
    Culture culture;
    culture.name = std::move(name);
    return culture;
}

Culture Culture::FromEnvironment() {
    std::string_view value;
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* text = std::getenv(variable);
        // A variable set to the empty string counts as unset, so the next one is tried.
        if (text != nullptr && *text != '\0') {
            value = text;
            break;
        }
    }
    value = value.substr(0, value.find_first_of(".@"));  // "de_DE.UTF-8@euro" -> "de_DE"
    if (value.empty() || value == "C" || value == "POSIX") return Invariant();
    return Named(value);
}

// The acquire load pairs with the release store in SetCurrent, so a reader on another thread sees
// a fully built Culture.
const Culture& Culture::Current() { return *State().current.load(std::memory_order_acquire); }

void Culture::SetCurrent(Culture culture) {
    CurrentCulture& state = State();
    std::lock_guard lock(state.mutex);
    const Culture* chosen = nullptr;
    // Equality covers the name too, so an unknown tag with invariant rules is still stored as a
    // separate culture.
    if (culture == state.invariant) {
        chosen = &state.invariant;
    } else {
        for (const auto& kept : state.kept) {
            if (*kept == culture) chosen = kept.get();
        }
        if (chosen == nullptr) {
            state.kept.push_back(std::make_unique<const Culture>(std::move(culture)));
            chosen = state.kept.back().get();
        }
    }
    state.current.store(chosen, std::memory_order_release);
}

}  // namespace Qor::Platform
