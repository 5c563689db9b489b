/*
 * Plays whole headless games in-process and checks what they print, save and log. Each run goes
 * through RunHeadlessGame, which writes its summary to a temporary stream; the helpers read that
 * back as text or as a map from label to value. The fixture holds the options and a fresh data
 * folder, and runs in one test share that folder unless the test points the options elsewhere, so
 * the order of runs matters: a later run starts from what an earlier one saved. Status 0 stands
 * for a run that played and saved, 1 for one that could not.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "apps/falvenor/HeadlessGameRun.h"
#include "platform/core/Culture.h"
#include "platform/core/Log.h"
#include "platform/services/DataFolderLock.h"
#include "platform/services/JsonLinesFile.h"
#include "tests/platform/services/TempFolder.h"

namespace Qor::Falvenor::App {
namespace {

using Platform::Services::Testing::TempFolder;

// One headless run of the game: what it printed.
std::string RunGameText(const LaunchOptions& options, int& status) {
    std::FILE* output = std::tmpfile();
    if (output == nullptr) throw std::runtime_error("tmpfile failed");
    status = RunHeadlessGame(options, output);
    // The game leaves the stream at its end, so reading must first go back to the start; C streams
    // also need such a repositioning between writing and reading.
    std::rewind(output);
    std::string text;
    // fgets takes at most 255 characters at a time, and longer lines arrive in pieces that the
    // loop joins again, so the size does not limit a line.
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, output) != nullptr) text += buffer;
    std::fclose(output);
    return text;
}

// The lines of a run's output by their label ("Kills" -> "81").
std::map<std::string, std::string> Lines(const std::string& text) {
    std::map<std::string, std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Only the first ": " splits the line, so a value may contain more of them: "Pauses: 1 of
        // 3 h; idle income collected: ..." gets the label "Pauses" and keeps the rest whole.
        const auto colon = line.find(": ");
        // Lines without the separator are dropped, and a repeated label keeps its last value.
        if (colon != std::string::npos) lines[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return lines;
}

// One headless run of the game; its output lines by their label ("Kills" -> "81").
std::map<std::string, std::string> RunGame(const LaunchOptions& options, int& status) {
    return Lines(RunGameText(options, status));
}

// Gives each test a short seeded run, half a minute with seed 3, over its own empty folder. Tests
// change the options before a run rather than build new ones.
class HeadlessGameRun : public ::testing::Test {
protected:
    HeadlessGameRun() {
        options.headless = true;
        options.minutes = 0.5;
        options.seed = 3;
        options.dataDir = data.Path();
    }
    // The current culture outlives a run, so it is put back for whichever test comes next in the
    // same process.
    ~HeadlessGameRun() override { Platform::Culture::SetCurrent(Platform::Culture::Invariant()); }

    // Catches what the runs log; the tests of a refused or failed start find the reason here,
    // because such a run prints no summary.
    Platform::LogCapture log;
    TempFolder data;
    LaunchOptions options;
};

TEST_F(HeadlessGameRun, ASecondRunWithTheSameDataFolderStartsFromTheSavedAmounts) {
    int status = -1;
    const auto first = RunGame(options, status);
    ASSERT_EQ(status, 0);
    // Half a minute is 30 s, and 30 s at 60 frames a second gives 1800 frames.
    EXPECT_EQ(first.at("Battle"), "1800 frames, 30.0 s of game time");
    const std::string save = (data.Path() / "data.save").generic_string();
    EXPECT_EQ(first.at("Saved game"), save + " (session 1)");
    ASSERT_TRUE(std::filesystem::exists(data.Path() / "data.save"));

    const auto second = RunGame(options, status);
    ASSERT_EQ(status, 0);
    // The saved amount must be the one carried over; a run that ignored the save would begin with
    // the amount of a new game instead.
    EXPECT_EQ(second.at("Starting soft currency"), first.at("Soft currency"));
    EXPECT_EQ(second.at("Saved game"), save + " (session 2)");
    EXPECT_NE(second.at("Soft currency"), first.at("Soft currency")) << "the battle earns more";
}

TEST_F(HeadlessGameRun, WritesTheAnalyticsFileAndWithConsentTheCrashLog) {
    using Platform::Services::JsonLinesFile;
    int status = -1;
    RunGame(options, status);
    ASSERT_EQ(status, 0);
    const auto analytics = JsonLinesFile::ReadLines(data.Path() / "analytics.jsonl");
    ASSERT_FALSE(analytics.empty());
    // rfind with position 0 can match only at the very start, so this is a "starts with" check.
    // The id that follows the prefix is left open.
    EXPECT_EQ(analytics.front().rfind(R"({"kind":"user_id","value":")", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "crash.log")) << "no consent stored";

    {
        // The first run has ended by now, so the stored choice can take effect only in the second
        // one. Closing the file below flushes it before that run reads it.
        std::FILE* preferences = std::fopen((data.Path() / "preferences.json").c_str(), "w");
        ASSERT_NE(preferences, nullptr);
        std::fputs(R"({"ConsentChoice": 1})", preferences);
        std::fclose(preferences);
    }
    RunGame(options, status);
    ASSERT_EQ(status, 0);
    const auto crash = JsonLinesFile::ReadLines(data.Path() / "crash.log");
    // One line means that the second run alone wrote to the log.
    ASSERT_EQ(crash.size(), 1u);
    // The analytics line was read before the second run, so equality also shows that the id was
    // kept from one run to the next.
    EXPECT_EQ(crash.front(), analytics.front());  // the same user id
}

TEST_F(HeadlessGameRun, TheSameSeedAndSavePlayTheSameBattle) {
    // A second empty folder lets both runs begin without a saved game. In the same folder the
    // second would continue from the first and differ even with an equal seed.
    TempFolder other;
    int status = -1;
    const auto one = RunGame(options, status);
    ASSERT_EQ(status, 0);
    options.dataDir = other.Path();
    const auto two = RunGame(options, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(one.at("Kills"), two.at("Kills"));
    EXPECT_EQ(one.at("Soft currency"), two.at("Soft currency"));
    EXPECT_EQ(one.at("Hero level"), two.at("Hero level"));
}

// Compares the whole summary, so a change to the balance, the random sequence, the wording or the
// order of lines shows up here. In this run the soft currency grows from 100 to 328, which is 228
// earned.
TEST_F(HeadlessGameRun, TheSummaryOfTheGameAsItStartsStaysAsItWas) {
    int status = -1;
    const std::string text = RunGameText(options, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(text,
              "Seed: 3\n"
              "Starting soft currency: 100\n"
              "Battle: 1800 frames, 30.0 s of game time\n"
              "Kills: 28\n"
              "Stage reached: 1\n"
              "Player deaths: 0\n"
              "Soft currency: 328\n"
              "Gear-chest keys: 0\n"
              "Hero level: 1 (140 experience)\n"
              "Gear chests opened: 2\n"
              "Saved game: " +
                  (data.Path() / "data.save").generic_string() + " (session 1)\n");
}

// What a run with every feature prints but the line of its saved game (whose path differs).
std::string WithoutSavedGameLine(const std::string& text) {
    // Cuts from the label to the end of the text, not just that one line, so anything printed
    // after it would drop out of the comparison too. Text without the label comes back whole.
    const auto at = text.find("Saved game: ");
    return at == std::string::npos ? text : text.substr(0, at);
}

TEST_F(HeadlessGameRun, WithEveryFeatureTheSameSeedPlaysTheSameSessionsAndFeatures) {
    options.allFeatures = true;
    // With every feature the run takes 4 frames per game second instead of 60: 5 minutes are 300 s
    // and 1200 frames.
    options.minutes = 5;
    TempFolder other;
    int status = -1;
    const std::string one = RunGameText(options, status);
    ASSERT_EQ(status, 0) << one;
    options.dataDir = other.Path();
    const std::string two = RunGameText(options, status);
    ASSERT_EQ(status, 0) << two;
    EXPECT_EQ(WithoutSavedGameLine(one), WithoutSavedGameLine(two));

    const auto lines = Lines(one);
    EXPECT_EQ(lines.count("Starting soft currency"), 0u);
    EXPECT_EQ(lines.at("Battle"), "1200 frames, 300.0 s of game time");
    EXPECT_NE(lines.at("Kills"), "0");
    EXPECT_EQ(lines.at("Sessions"), "2") << "one pause: the game stopped and started again";
    // The space after the zero and the fixed position matter: "0 ..." fails, while "10 ..."
    // passes.
    EXPECT_NE(lines.at("Income-buff ads watched").rfind("0 ", 0), 0u) << "at least one ad";
    EXPECT_NE(lines.at("Lemonade stand").rfind("level 0 ", 0), 0u) << "upgraded at least once";
    EXPECT_EQ(lines.at("Store purchases"), "2 (0 not completed)") << "one in each session";
    EXPECT_NE(lines.at("Hard currency"), "0") << "what the store sold";
    const std::string pauses = lines.at("Pauses");
    EXPECT_EQ(pauses.rfind("1 of 3 h; idle income collected: ", 0), 0u) << pauses;
    // The trailing space limits the match to a plain zero, so an amount such as 0.5 would still
    // count as paid.
    EXPECT_EQ(pauses.find("collected: 0 "), std::string::npos) << "the time away pays";
    EXPECT_NE(pauses.find(" in 1 claims"), std::string::npos) << pauses;
    EXPECT_EQ(lines.at("Saved game"),
              (data.Path() / "data.save").generic_string() + " (session 2)");
    // The options still name the other folder, whose save stands at session 2. One more run with a
    // pause adds two sessions, hence 4.
    EXPECT_EQ(Lines(RunGameText(options, status)).at("Saved game"),
              (other.Path() / "data.save").generic_string() + " (session 4)")
        << "a third run goes on from the second run's saved game";
    EXPECT_EQ(status, 0);
}

// The long run's guard: half an hour of game time with every feature at least 100 times faster
// than real time (alone on a quiet machine it runs over 1,000 times faster) in under 64 MB.
TEST_F(HeadlessGameRun, WithEveryFeatureHalfAnHourRunsFastInLittleMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP()
        << "the sanitizers' instrumentation makes the game several times slower and larger";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP()
        << "the sanitizers' instrumentation makes the game several times slower and larger";
#endif
#endif
    options.allFeatures = true;
    options.minutes = 30;
    int status = -1;
    // The steady clock is not moved by changes to the system time, which could otherwise distort
    // the measured duration.
    const auto began = std::chrono::steady_clock::now();
    const auto lines = RunGame(options, status);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    ASSERT_EQ(status, 0);
    EXPECT_EQ(lines.at("Battle"), "7200 frames, 1800.0 s of game time");
    // 1800 game seconds divided by 100 leaves at most 18 real seconds.
    EXPECT_LT(seconds, 30 * 60 / 100.0) << "real seconds for 30 game minutes";
    rusage usage{};
    ASSERT_EQ(::getrusage(RUSAGE_SELF, &usage), 0);
    // Linux reports this peak in kilobytes, so the limit is 65536. It covers the whole process
    // since its start, including tests that ran earlier in it.
    EXPECT_LT(usage.ru_maxrss, 64 * 1024) << "peak resident kilobytes";
}

TEST_F(HeadlessGameRun, AStartUpThatCannotReadTheSaveFailsTheRunAfterItsMinutes) {
    // A directory under the save's name exists but cannot be read as a file, which makes the
    // start-up fail instead of treating the folder as new.
    std::filesystem::create_directory(data.Path() / "data.save");
    options.minutes = 0.2;
    int status = -1;
    const auto lines = RunGame(options, status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(lines.empty());
    const auto exceptions = log.Messages(Platform::LogLevel::Exception);
    ASSERT_FALSE(exceptions.empty());
    // 0.2 minutes are 12 s, or 720 frames at 60 a second. The last exception is the run's verdict,
    // while the attempts before it appear as warnings.
    EXPECT_EQ(exceptions.back(), "The game did not start within 720 frames: Could not read file '" +
                                     (data.Path() / "data.save").string() + "': Is a directory");
    const auto warnings = log.Messages(Platform::LogLevel::Warning);
    ASSERT_FALSE(warnings.empty()) << "each failed attempt is logged, and retried";
    EXPECT_EQ(warnings.front().rfind("Bootstrapping failed: ", 0), 0u);
}

TEST_F(HeadlessGameRun, AFolderThatTakesNoWritesFailsTheRunAndItsSummarySaysSo) {
    options.minutes = 0.2;
    int status = -1;
    // This run in a writable folder is the yardstick: both runs begin without a save, so their
    // kills must agree.
    const auto saved = RunGame(options, status);
    ASSERT_EQ(status, 0);

    options.dataDir = "/proc";  // takes no file, whoever asks (root too)
    const auto lines = RunGame(options, status);
    // Unlike a failed start, a failed save still leaves a summary, with "Saving failed" in place
    // of "Saved game".
    EXPECT_EQ(status, 1);
    EXPECT_EQ(lines.count("Saved game"), 0u);
    EXPECT_EQ(lines.at("Saving failed"),
              "Could not write file '/proc/data.save': No such file or directory; there is no good "
              "save");
    EXPECT_EQ(lines.at("Kills"), saved.at("Kills")) << "the battle itself is the same";
}

TEST_F(HeadlessGameRun, ASecondGameOnTheFolderIsRefusedAndPrintsNothing) {
    // The named variable keeps the lock object alive until the test ends, so the folder is taken
    // during the whole run.
    const auto other = Platform::Services::DataFolderLock::Acquire(data.Path());
    int status = -1;
    const auto lines = RunGame(options, status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(lines.empty());
    const auto exceptions = log.Messages(Platform::LogLevel::Exception);
    ASSERT_FALSE(exceptions.empty());
    EXPECT_EQ(exceptions.back(),
              "The data folder '" + data.Path().string() + "' is in use by another game");
    // The refusal comes before anything is saved, so the folder's owner finds no foreign save in
    // it.
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "data.save"));
}

}  // namespace
}  // namespace Qor::Falvenor::App
