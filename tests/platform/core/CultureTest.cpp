/*
 * Tests how cultures are looked up by tag, chosen from the environment and installed as the
 * current one for formatting. Lookup normalises the tag's spelling and falls back to invariant
 * rules for unknown tags. The environment tests change real process variables and the
 * current-culture tests change shared state, so each of those fixtures puts things back
 * afterwards. The last tests check that references to a current culture outlast later changes and
 * that other threads can format while it is switched.
 */
#include "platform/core/Culture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Format.h"

namespace Qor::Platform {
namespace {

// The tag is what is asked for and the name is what the culture must report; they differ where the
// spelling is normalised.
struct NamedCase {
    const char* tag;
    const char* name;
    const char* decimalSeparator;
    const char* groupSeparator;
    int percentPositivePattern;
    int percentNegativePattern;
};

class NamedCultures : public ::testing::TestWithParam<NamedCase> {};

TEST_P(NamedCultures, HaveTheirSeparatorsAndPatterns) {
    const auto& c = GetParam();
    const Culture culture = Culture::Named(c.tag);
    EXPECT_EQ(culture.name, c.name);
    EXPECT_EQ(culture.decimalSeparator, c.decimalSeparator);
    EXPECT_EQ(culture.groupSeparator, c.groupSeparator);
    EXPECT_EQ(culture.percentPositivePattern, c.percentPositivePattern);
    EXPECT_EQ(culture.percentNegativePattern, c.percentNegativePattern);
    // The same for each row, so it is not a column of the table.
    EXPECT_EQ(culture.negativeSign, "-");
}

// The French and Russian group separators are no-break spaces, U+202F and U+00A0. They look like
// an ordinary space but do not compare equal to one, so they are written as escapes.
INSTANTIATE_TEST_SUITE_P(KnownTags, NamedCultures,
                         ::testing::Values(NamedCase{"en-US", "en-US", ".", ",", 1, 1},
                                           NamedCase{"en-GB", "en-GB", ".", ",", 1, 1},
                                           NamedCase{"de-DE", "de-DE", ",", ".", 0, 0},
                                           NamedCase{"fr-FR", "fr-FR", ",", "\u202F", 0, 0},
                                           NamedCase{"es-ES", "es-ES", ",", ".", 0, 0},
                                           NamedCase{"it-IT", "it-IT", ",", ".", 1, 1},
                                           NamedCase{"pt-BR", "pt-BR", ",", ".", 1, 1},
                                           NamedCase{"ru-RU", "ru-RU", ",", "\u00A0", 0, 0},
                                           NamedCase{"nl-NL", "nl-NL", ",", ".", 1, 1},
                                           NamedCase{"pl-PL", "pl-PL", ",", "\u00A0", 1, 1},
                                           NamedCase{"tr-TR", "tr-TR", ",", ".", 2, 2},
                                           NamedCase{"ja-JP", "ja-JP", ".", ",", 1, 1},
                                           NamedCase{"zh-CN", "zh-CN", ".", ",", 1, 1},
                                           NamedCase{"ko-KR", "ko-KR", ".", ",", 1, 1}));

// A bare language keeps its short name although it takes a country's rules. Case and underscore
// are normalised, so "de_de" reports "de-DE". An unknown tag also keeps its name, so such a
// culture has invariant rules without being equal to Invariant().
INSTANTIATE_TEST_SUITE_P(
    LanguagesSpellingsAndUnknownTags, NamedCultures,
    ::testing::Values(NamedCase{"de", "de", ",", ".", 0, 0},  // the main country's rules
                      NamedCase{"pt", "pt", ",", ".", 1, 1},  // Brazil
                      NamedCase{"en", "en", ".", ",", 1, 1},  // the United States
                      NamedCase{"fr", "fr", ",", "\u202F", 0, 0},
                      NamedCase{"de_de", "de-DE", ",", ".", 0, 0},
                      NamedCase{"RU-ru", "ru-RU", ",", "\u00A0", 0, 0},
                      NamedCase{"sv-SE", "sv-SE", ".", ",", 0, 0},  // unknown: invariant rules
                      NamedCase{"xx", "xx", ".", ",", 0, 0}));

TEST(Culture, InvariantIsTheEmptyTagAndTheDefaultValue) {
    EXPECT_EQ(Culture::Invariant().name, "");
    EXPECT_EQ(Culture::Named(""), Culture::Invariant());
    EXPECT_EQ(Culture::Named("invariant"), Culture::Invariant());
    // A default-constructed culture needs no lookup to be usable.
    EXPECT_EQ(Culture{}, Culture::Invariant());
    EXPECT_EQ(Culture::Invariant().positiveInfinitySymbol, "Infinity");
    EXPECT_EQ(Culture::Invariant().negativeInfinitySymbol, "-Infinity");
}

TEST(Culture, KnownCulturesHaveTheirOwnSymbols) {
    const Culture russian = Culture::Named("ru-RU");
    // Two Russian words, "not a number", joined by a no-break space.
    EXPECT_EQ(russian.nanSymbol, "\u043D\u0435\u00A0\u0447\u0438\u0441\u043B\u043E");
    EXPECT_EQ(russian.positiveInfinitySymbol, "\u221E");
    EXPECT_EQ(Culture::Named("en-US").negativeInfinitySymbol, "-\u221E");
    EXPECT_EQ(Culture::Named("en-US").nanSymbol, "NaN");
}

// ---- the environment ---------------------------------------------------------------------

struct EnvironmentCase {
    const char* lcAll;  // "" = unset
    const char* lcNumeric;
    const char* lang;
    const char* name;
};

// Saves the three variables before each test and restores them afterwards, so that neither later
// tests nor the developer's own locale are affected.
class CultureFromEnvironment : public ::testing::TestWithParam<EnvironmentCase> {
protected:
    // The position in this list links a variable to its saved value, so SetUp and TearDown must
    // both go through it in the same order.
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_NUMERIC", "LANG"};

    void SetUp() override {
        for (const char* variable : kVariables) {
            const char* value = std::getenv(variable);
            // getenv returns null for an unset variable, which must not reach std::string. The
            // value is copied because later changes to the environment can invalidate the pointer.
            saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < saved.size(); ++i) Set(kVariables[i], saved[i]);
    }
    static void Set(const char* variable, const std::optional<std::string>& value) {
        // An empty string counts as unset, which lets the cases write "" for a variable that
        // should be missing.
        if (value && !value->empty())
            setenv(variable, value->c_str(), 1);
        else
            unsetenv(variable);
    }

    std::vector<std::optional<std::string>> saved;
};

TEST_P(CultureFromEnvironment, TakesTheFirstVariableSet) {
    const auto& c = GetParam();
    // All three are written in each case, or a value from the machine running the test could
    // decide the result.
    Set("LC_ALL", std::string(c.lcAll));
    Set("LC_NUMERIC", std::string(c.lcNumeric));
    Set("LANG", std::string(c.lang));
    EXPECT_EQ(Culture::FromEnvironment().name, c.name);
}

// LC_ALL comes before LC_NUMERIC, and that before LANG. "C" in LC_ALL still counts as set: it ends
// the search with the invariant culture although LANG names German. The encoding after the dot and
// the modifier after the @ are dropped, so "de_DE@euro" becomes "de-DE".
INSTANTIATE_TEST_SUITE_P(
    Variables, CultureFromEnvironment,
    ::testing::Values(EnvironmentCase{"", "", "de_DE.UTF-8", "de-DE"},
                      EnvironmentCase{"fr_FR.UTF-8", "ru_RU.UTF-8", "de_DE.UTF-8", "fr-FR"},
                      EnvironmentCase{"", "ru_RU.UTF-8", "de_DE.UTF-8", "ru-RU"},
                      EnvironmentCase{"C", "", "de_DE.UTF-8", ""},
                      EnvironmentCase{"", "", "POSIX", ""}, EnvironmentCase{"", "", "C.UTF-8", ""},
                      EnvironmentCase{"", "", "", ""},
                      EnvironmentCase{"", "", "de_DE@euro", "de-DE"},
                      EnvironmentCase{"", "", "pt_BR.ISO-8859-1", "pt-BR"}));

// Uses the fixture only for saving and restoring; GetParam() must not be called here, as a TEST_F
// has no parameter. Setting LC_ALL is enough because it wins over the others.
TEST_F(CultureFromEnvironment, GivesTheRulesOfTheNamedCulture) {
    Set("LC_ALL", std::string("de_DE.UTF-8"));
    EXPECT_EQ(Culture::FromEnvironment(), Culture::Named("de-DE"));
}

// ---- the current culture -----------------------------------------------------------------

class CurrentCulture : public ::testing::Test {
protected:
    // The current culture outlives a test, so without this reset later tests that format numbers
    // would see a foreign separator.
    void TearDown() override { Culture::SetCurrent(Culture::Invariant()); }
};

TEST_F(CurrentCulture, IsWhatFormattingUsesByDefault) {
    Culture::SetCurrent(Culture::Named("de-DE"));
    EXPECT_EQ(Culture::Current().name, "de-DE");
    EXPECT_EQ(ToString(1234.5, "N1"), "1.234,5");
    EXPECT_EQ(Format("{0}", 0.5), "0,5");
    Culture::SetCurrent(Culture::Invariant());
    // Compares addresses: setting the invariant culture leads back to the one shared object, not
    // to a copy.
    EXPECT_EQ(&Culture::Current(), &Culture::Invariant());
    EXPECT_EQ(ToString(1234.5, "N1"), "1,234.5");
}

TEST_F(CurrentCulture, ReferencesStayValidAfterLaterChanges) {
    Culture::SetCurrent(Culture::Named("fr-FR"));
    const Culture& french = Culture::Current();
    // The detour through another culture makes sure that the French one is found again and not
    // merely still current.
    Culture::SetCurrent(Culture::Named("ru-RU"));
    Culture::SetCurrent(Culture::Named("fr-FR"));
    EXPECT_EQ(&Culture::Current(), &french);  // an equal culture reuses the kept one
    Culture::SetCurrent(Culture::Named("ja-JP"));
    // The reference must still read correctly while a different culture is current.
    EXPECT_EQ(french.name, "fr-FR");
    EXPECT_EQ(french.groupSeparator, "\u202F");
}

TEST_F(CurrentCulture, CanBeReadFromOtherThreadsWhileSet) {
    std::atomic<bool> stop = false;
    // Atomic because four threads may count at once; the expectation itself waits until they have
    // finished.
    std::atomic<int> unexpected = 0;
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                const std::string text = ToString(1.5);
                // Either culture may be current at the time of the call, so both spellings are
                // right. Anything else would mean that a reader saw a half-changed culture.
                if (text != "1.5" && text != "1,5") ++unexpected;
            }
        });
    }
    // Even rounds set German and odd ones invariant, so the switching ends on the invariant
    // culture.
    for (int i = 0; i < 2000; ++i)
        Culture::SetCurrent(i % 2 == 0 ? Culture::Named("de-DE") : Culture::Invariant());
    // Has to come before the joins: the readers loop until they see it, and join would wait
    // forever.
    stop = true;
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(unexpected.load(), 0);
}

}  // namespace
}  // namespace Qor::Platform
