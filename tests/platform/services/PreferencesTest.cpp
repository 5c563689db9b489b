/*
 * Checks a key-value store kept in one JSON file: which values survive a save and a reload, which
 * are refused on the way in, and what happens when the file is missing, damaged, unreadable or
 * cannot be written. Several tests save from one store and then open a second one on the same
 * path, so what the second reports comes from the file and not from memory. ReadRaw and WriteRaw
 * reach the file's bytes without going through the store. A LogCapture is created before the store
 * it watches, so that warnings given during construction are caught too.
 */
#include "platform/services/Preferences.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/services/FaultInjectingFileSystem.h"
#include "platform/services/LocalFileSystem.h"
#include "tests/platform/services/TempFolder.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Services {
namespace {

using Testing::ReadRaw;
using Testing::TempFolder;
using Testing::WriteRaw;

class PreferencesTest : public ::testing::Test {
protected:
    // Each call builds a separate store on the same path, so two of them share values through the
    // saved file only.
    Preferences Open() const { return Preferences(Files(), file); }

    // Must stay above file: members are initialised in the order of declaration, and file's
    // initialiser uses folder.
    TempFolder folder;
    std::filesystem::path file = folder / "preferences.json";
};

TEST_F(PreferencesTest, RoundTripsEveryKindThroughTheFile) {
    {
        // The writing store lives in its own block and is gone before the file is loaded again.
        Preferences preferences = Open();
        preferences.SetInt("HapticsEnabled", 1);
        preferences.SetInt("LastNoAdsOfferShowSession", std::numeric_limits<int>::min());
        // 0.1 has no exact float form, so the written digits must be enough to lead back to the
        // very same float. The smallest denormal and the largest negative float below test the
        // same thing at the ends of the range.
        preferences.SetFloat("SFXVolume", 0.1f);
        preferences.SetFloat("MusicVolume", std::numeric_limits<float>::denorm_min());
        preferences.SetFloat("Huge", -std::numeric_limits<float>::max());
        // The literal is split because a hex escape takes every hex digit that follows it: joined
        // up, \x9F and the letter e would be read as one escape, \x9Fe. The quotes and the
        // backslash need escaping in JSON, and the other bytes are multi-byte UTF-8.
        preferences.SetString("UserMigrationSavedId",
                              "id \"quoted\" \\ Gr\xC3\xB6\xC3\x9F"
                              "e \xE2\x9C\x93");
        preferences.SetString("Empty", "");
        preferences.Save();
    }
    const Preferences loaded = Open();
    EXPECT_EQ(loaded.GetInt("HapticsEnabled"), 1);
    EXPECT_EQ(loaded.GetInt("LastNoAdsOfferShowSession"), std::numeric_limits<int>::min());
    // Comparing the bit patterns demands the identical float, not one that is merely close.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(loaded.GetFloat("SFXVolume")),
              std::bit_cast<std::uint32_t>(0.1f));
    EXPECT_EQ(loaded.GetFloat("MusicVolume"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(loaded.GetFloat("Huge"), -std::numeric_limits<float>::max());
    EXPECT_EQ(loaded.GetString("UserMigrationSavedId"),
              "id \"quoted\" \\ Gr\xC3\xB6\xC3\x9F"
              "e \xE2\x9C\x93");
    // A stored empty text is a value and not a missing key, so it wins over the default passed to
    // GetString.
    EXPECT_TRUE(loaded.HasKey("Empty"));
    EXPECT_EQ(loaded.GetString("Empty", "default"), "");
}

TEST_F(PreferencesTest, WritesKeysInTheOrderTheyWereFirstSet) {
    Preferences preferences = Open();
    preferences.SetInt("b", 1);
    preferences.SetFloat("a", 0.5f);
    preferences.SetString("c", "x");
    preferences.SetInt("b", 2);  // keeps its place
    preferences.SetFloat("whole", 2.0f);
    preferences.Save();
    // The second SetInt on "b" changes the value in place and does not move the key to the end.
    // The float 2 is written as 2.0, since a plain 2 would look the same as an int.
    EXPECT_EQ(ReadRaw(file),
              "{\n  \"b\": 2,\n  \"a\": 0.5,\n  \"c\": \"x\",\n  \"whole\": 2.0\n}\n");
}

TEST_F(PreferencesTest, MissingFileGivesEmptyPreferencesAndNoWarning) {
    LogCapture log;
    const Preferences preferences = Open();
    EXPECT_FALSE(preferences.HasKey("SFXVolume"));
    EXPECT_EQ(preferences.GetFloat("SFXVolume", 1.0f), 1.0f);
    // Entries covers every level, so this asks for no log output at all, not just for no warning.
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written before Save";
}

TEST_F(PreferencesTest, NothingReachesTheFileWithoutSave) {
    // The temporary store is destroyed at the end of this statement without a Save, which shows
    // that its destructor does not write the value either.
    Open().SetInt("a", 1);
    EXPECT_FALSE(Open().HasKey("a"));
}

// One value stored under "k" and what each of the three getters must then give: the getter of the
// stored kind gives the value, the other two give their defaults.
struct KindCase {
    const char* name;
    void (*set)(Preferences&);
    int intRead;
    float floatRead;
    const char* stringRead;
};

class PreferenceKinds : public ::testing::TestWithParam<KindCase> {};

// Reads of another kind give the default (-1, -1.5, "default"): nothing is converted.
TEST_P(PreferenceKinds, AreNeverConverted) {
    const auto& c = GetParam();
    TempFolder folder;
    Preferences preferences(Files(), folder / "p.json");
    c.set(preferences);
    // HasKey is true whatever the kind, so a present key does not promise that a given getter
    // finds a value.
    EXPECT_TRUE(preferences.HasKey("k"));
    EXPECT_EQ(preferences.GetInt("k", -1), c.intRead);
    EXPECT_EQ(preferences.GetFloat("k", -1.5f), c.floatRead);
    EXPECT_EQ(preferences.GetString("k", "default"), c.stringRead);
}

// The float 3.0 and the text "3" could both become the int 3 without loss and are still not
// converted. In ReplacedKind the later SetInt replaces the text together with its kind, so
// GetString falls back to its default.
INSTANTIATE_TEST_SUITE_P(
    Reads, PreferenceKinds,
    ::testing::Values(
        KindCase{"Int", [](Preferences& p) { p.SetInt("k", 3); }, 3, -1.5f, "default"},
        KindCase{"Float", [](Preferences& p) { p.SetFloat("k", 3.0f); }, -1, 3.0f, "default"},
        KindCase{"NumericText", [](Preferences& p) { p.SetString("k", "3"); }, -1, -1.5f, "3"},
        KindCase{"ReplacedKind",
                 [](Preferences& p) {
                     p.SetString("k", "x");
                     p.SetInt("k", 7);
                 },
                 7, -1.5f, "default"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, DeletesKeysAndEverything) {
    Preferences preferences = Open();
    preferences.SetInt("a", 1);
    preferences.SetInt("b", 2);
    preferences.DeleteKey("a");
    // Deleting a key that does not exist is no error and leaves the others alone.
    preferences.DeleteKey("never there");
    EXPECT_FALSE(preferences.HasKey("a"));
    EXPECT_EQ(preferences.GetInt("b"), 2);
    // Puts "b" into the file first, so that the Save after DeleteAll has something to remove and
    // the final {} proves that old content is replaced.
    preferences.Save();
    preferences.DeleteAll();
    EXPECT_FALSE(preferences.HasKey("b"));
    preferences.Save();
    EXPECT_EQ(ReadRaw(file), "{}\n");
    EXPECT_FALSE(Open().HasKey("b"));
}

TEST_F(PreferencesTest, RefusesValuesTheFileCannotHold) {
    Preferences preferences = Open();
    // A good value goes in first, so that the checks at the end can show that a refused SetFloat
    // leaves the old value in place.
    preferences.SetFloat("SFXVolume", 0.5f);
    for (const float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()})
        EXPECT_THROW_MESSAGE(preferences.SetFloat("SFXVolume", bad), ArgumentException,
                             "Preference 'SFXVolume' cannot hold a float that is not finite");
    // 0xC3 opens a two-byte sequence, and the byte that must follow it is missing.
    EXPECT_THROW_MESSAGE(preferences.SetString("k", "\xC3"), ArgumentException,
                         "Preference text is not valid UTF-8");
    // These three bytes would decode to U+D800, the first of the surrogates, which UTF-8 does not
    // allow.
    EXPECT_THROW_MESSAGE(preferences.SetString("k", "\xED\xA0\x80"),
                         ArgumentException,  // surrogate
                         "Preference text is not valid UTF-8");
    // Two bytes that would decode to 0x2F, a character that must be written as one byte.
    EXPECT_THROW_MESSAGE(preferences.SetString("k", "\xC0\xAF"), ArgumentException,  // overlong "/"
                         "Preference text is not valid UTF-8");
    // Keys pass the same check as values; 0xFF occurs nowhere in valid UTF-8.
    EXPECT_THROW_MESSAGE(preferences.SetInt("\xFF", 1), ArgumentException,
                         "Preference text is not valid UTF-8");
    // The call is repeated to read ParamName from the exception. The block needs no failure branch
    // for a call that does not throw, because the assertion above already covers that.
    try {
        preferences.SetInt("\xFF", 1);
    } catch (const ArgumentException& error) {
        EXPECT_EQ(error.ParamName(), "key");
    }
    EXPECT_FALSE(preferences.HasKey("k"));
    EXPECT_EQ(preferences.GetFloat("SFXVolume"), 0.5f);
    preferences.Save();  // what was refused cannot spoil the file
    EXPECT_EQ(ReadRaw(file), "{\n  \"SFXVolume\": 0.5\n}\n");
}

struct DamageCase {
    const char* name;
    const char* content;
    const char* reason;  // nullptr: the JSON reader's own text
};

class DamagedPreferences : public ::testing::TestWithParam<DamageCase> {};

// Writes the damaged content, opens a store on it, checks the copy kept aside and the single
// warning, then saves again to show that the store still works.
TEST_P(DamagedPreferences, AreKeptAsideAndStartEmpty) {
    const auto& c = GetParam();
    TempFolder folder;
    const std::filesystem::path file = folder / "preferences.json";
    WriteRaw(file, c.content);
    LogCapture log;

    Preferences preferences(Files(), file);

    EXPECT_FALSE(preferences.HasKey("a"));
    // Names lists everything in the folder, so this also shows that the original path is free and
    // that nothing else was left behind.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"preferences.json.corrupt"});
    EXPECT_EQ(ReadRaw(folder / "preferences.json.corrupt"), c.content);
    const std::vector<std::string> warnings = log.Messages(LogLevel::Warning);
    // An ASSERT, because warnings[0] below must not be read from an empty list.
    ASSERT_EQ(warnings.size(), 1u);
    const std::string prefix = "Preferences file '" + file.string() +
                               "' is damaged and was kept aside as '" + file.string() +
                               ".corrupt': ";
    if (c.reason != nullptr) {
        EXPECT_EQ(warnings[0], prefix + c.reason);
    } else {
        // "[json.exception." is 16 characters long, hence the + 16. The rest of the message is the
        // JSON library's own wording and is left out of the comparison.
        EXPECT_EQ(warnings[0].substr(0, prefix.size() + 16), prefix + "[json.exception.");
    }

    // The new file takes the original path, and saving it must not touch the copy kept aside.
    preferences.SetInt("a", 1);
    preferences.Save();
    EXPECT_EQ(Preferences(Files(), file).GetInt("a"), 1);
    EXPECT_EQ(ReadRaw(folder / "preferences.json.corrupt"), c.content) << "the damaged copy stays";
}

// An empty file counts as damaged, unlike a missing one. In the Bool case "a" is valid, yet the
// test expects it to be absent: one bad value discards the whole file. 2147483648 and -2147483649
// each lie one step outside the 32-bit int, and 1e300 fits a double but is far above the largest
// float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Contents, DamagedPreferences,
    ::testing::Values(
        DamageCase{"Empty", "", nullptr},
        DamageCase{"Truncated", "{\"SFXVolume\": 0.5, \"Mus", nullptr},
        DamageCase{"NotJson", "\x01garbage", nullptr},
        DamageCase{"InvalidUtf8", "{\"a\": \"\xFF\"}", nullptr},
        DamageCase{"Array", "[1, 2]", "the file does not hold a JSON object"},
        DamageCase{"Number", "5", "the file does not hold a JSON object"},
        DamageCase{"Bool", "{\"a\": 1, \"b\": true}",
                   "the value of 'b' is not a 32-bit integer, a 32-bit float or a text"},
        DamageCase{"Null", "{\"a\": null}",
                   "the value of 'a' is not a 32-bit integer, a 32-bit float or a text"},
        DamageCase{"Nested", "{\"a\": {\"x\": 1}}",
                   "the value of 'a' is not a 32-bit integer, a 32-bit float or a text"},
        DamageCase{"IntTooLarge", "{\"a\": 2147483648}",
                   "the value of 'a' is not a 32-bit integer, a 32-bit float or a text"},
        DamageCase{"IntTooSmall", "{\"a\": -2147483649}",
                   "the value of 'a' is not a 32-bit integer, a 32-bit float or a text"},
        DamageCase{"FloatTooLarge", "{\"a\": 1e300}",
                   "the value of 'a' is not a 32-bit integer, a 32-bit float or a text"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, ReadsAHandWrittenFileAtItsEdges) {
    // The values sit exactly on the limits that the damaged cases step over. The float is the
    // largest one written with a double's digits, and the text uses a JSON escape that must come
    // back as the two UTF-8 bytes C3 A9.
    WriteRaw(file,
             "{\"max\": 2147483647, \"min\": -2147483648, \"f\": 3.4028234663852886e38, \"s\": "
             "\"\\u00e9\"}");
    const Preferences preferences = Open();
    EXPECT_EQ(preferences.GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(preferences.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(preferences.GetFloat("f"), std::numeric_limits<float>::max());
    EXPECT_EQ(preferences.GetString("s"), "\xC3\xA9");
}

TEST_F(PreferencesTest, AFileThatCannotBeReadIsLeftAloneWithAWarning) {
    // Content that cannot be read is not treated as damaged: the path keeps its name, no .corrupt
    // copy is made, and the store starts empty.
    std::filesystem::create_directory(file);  // in the way, unreadable as a file
    LogCapture log;
    const Preferences preferences = Open();
    EXPECT_FALSE(preferences.HasKey("a"));
    EXPECT_EQ(log.Messages(LogLevel::Warning),
              std::vector<std::string>{"Preferences file '" + file.string() +
                                       "' could not be read: " + "Could not read file '" +
                                       file.string() + "': Is a directory"});
    EXPECT_TRUE(std::filesystem::is_directory(file));
    // Unlike loading, which only warns, a Save that cannot put its file in place throws.
    EXPECT_THROW(preferences.Save(), IOException);
}

TEST_F(PreferencesTest, AFailedSaveKeepsThePreviousFileAndTheValues) {
    // The test keeps its own pointer to the fault layer, so that it can switch the failure on and
    // off after the store has been built on it.
    auto faults = std::make_shared<FaultInjectingFileSystem>(std::make_shared<LocalFileSystem>());
    Preferences preferences(Files(faults), file);
    preferences.SetInt("a", 1);
    preferences.Save();
    const std::string saved = ReadRaw(file);

    preferences.SetInt("a", 2);
    // Armed only after one good Save, so there is an earlier file to protect.
    faults->FailAt(AtomicWriteStep::Write);
    EXPECT_THROW_MESSAGE(preferences.Save(), IOException,
                         "Could not write file '" + file.string() + "': Input/output error");
    EXPECT_EQ(ReadRaw(file), saved);
    // The store keeps the unsaved 2, so a later Save can still write it once the fault is gone.
    EXPECT_EQ(preferences.GetInt("a"), 2);

    faults->Disarm();
    preferences.Save();
    EXPECT_EQ(Open().GetInt("a"), 2);
}

}  // namespace
}  // namespace Qor::Platform::Services
