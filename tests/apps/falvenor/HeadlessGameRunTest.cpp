#include <gtest/gtest.h>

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

// One headless run of the game; its output lines by their label ("Kills" -> "81").
std::map<std::string, std::string> RunGame(const LaunchOptions& options, int& status) {
    std::FILE* output = std::tmpfile();
    if (output == nullptr) throw std::runtime_error("tmpfile failed");
    status = RunHeadlessGame(options, output);
    std::rewind(output);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, output) != nullptr) text += buffer;
    std::fclose(output);
    std::map<std::string, std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const auto colon = line.find(": ");
        if (colon != std::string::npos) lines[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return lines;
}

class HeadlessGameRun : public ::testing::Test {
protected:
    HeadlessGameRun() {
        options.headless = true;
        options.minutes = 0.5;
        options.seed = 3;
        options.dataDir = data.Path();
    }
    ~HeadlessGameRun() override { Platform::Culture::SetCurrent(Platform::Culture::Invariant()); }

    Platform::LogCapture log;
    TempFolder data;
    LaunchOptions options;
};

TEST_F(HeadlessGameRun, ASecondRunWithTheSameDataFolderStartsFromTheSavedAmounts) {
    int status = -1;
    const auto first = RunGame(options, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(first.at("Battle"), "1800 frames, 30.0 s of game time");
    const std::string save = (data.Path() / "data.save").generic_string();
    EXPECT_EQ(first.at("Saved game"), save + " (session 1)");
    ASSERT_TRUE(std::filesystem::exists(data.Path() / "data.save"));

    const auto second = RunGame(options, status);
    ASSERT_EQ(status, 0);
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
    EXPECT_EQ(analytics.front().rfind(R"({"kind":"user_id","value":")", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "crash.log")) << "no consent stored";

    {
        std::FILE* preferences = std::fopen((data.Path() / "preferences.json").c_str(), "w");
        ASSERT_NE(preferences, nullptr);
        std::fputs(R"({"ConsentChoice": 1})", preferences);
        std::fclose(preferences);
    }
    RunGame(options, status);
    ASSERT_EQ(status, 0);
    const auto crash = JsonLinesFile::ReadLines(data.Path() / "crash.log");
    ASSERT_EQ(crash.size(), 1u);
    EXPECT_EQ(crash.front(), analytics.front());  // the same user id
}

TEST_F(HeadlessGameRun, TheSameSeedAndSavePlayTheSameBattle) {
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

TEST_F(HeadlessGameRun, AStartUpThatCannotReadTheSaveFailsTheRunAfterItsMinutes) {
    std::filesystem::create_directory(data.Path() / "data.save");
    options.minutes = 0.2;
    int status = -1;
    const auto lines = RunGame(options, status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(lines.empty());
    const auto exceptions = log.Messages(Platform::LogLevel::Exception);
    ASSERT_FALSE(exceptions.empty());
    EXPECT_EQ(exceptions.back(), "The game did not start within 720 frames: Could not read file '" +
                                     (data.Path() / "data.save").string() + "': Is a directory");
    const auto warnings = log.Messages(Platform::LogLevel::Warning);
    ASSERT_FALSE(warnings.empty()) << "each failed attempt is logged, and retried";
    EXPECT_EQ(warnings.front().rfind("Bootstrapping failed: ", 0), 0u);
}

TEST_F(HeadlessGameRun, AFolderThatTakesNoWritesFailsTheRunAndItsSummarySaysSo) {
    options.minutes = 0.2;
    int status = -1;
    const auto saved = RunGame(options, status);
    ASSERT_EQ(status, 0);

    options.dataDir = "/proc";  // takes no file, whoever asks (root too)
    const auto lines = RunGame(options, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(lines.count("Saved game"), 0u);
    EXPECT_EQ(lines.at("Saving failed"),
              "Could not write file '/proc/data.save': No such file or directory; there is no good "
              "save");
    EXPECT_EQ(lines.at("Kills"), saved.at("Kills")) << "the battle itself is the same";
}

TEST_F(HeadlessGameRun, ASecondGameOnTheFolderIsRefusedAndPrintsNothing) {
    const auto other = Platform::Services::DataFolderLock::Acquire(data.Path());
    int status = -1;
    const auto lines = RunGame(options, status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(lines.empty());
    const auto exceptions = log.Messages(Platform::LogLevel::Exception);
    ASSERT_FALSE(exceptions.empty());
    EXPECT_EQ(exceptions.back(),
              "The data folder '" + data.Path().string() + "' is in use by another game");
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "data.save"));
}

}  // namespace
}  // namespace Qor::Falvenor::App
