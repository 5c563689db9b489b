/*
 * Checks an append-only file of JSON lines that is rotated by size. Append adds one line, and when
 * that line would pass the limit it first turns the current file into the single previous one.
 * ReadLines reads one file, and the tests use it to see what Append left behind. Further tests
 * cover a last line cut short by a crash, and lines or paths that must be refused.
 */
#include "platform/services/JsonLinesFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/platform/services/TempFolder.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Services {
namespace {

using Lines = std::vector<std::string>;

void AppendRaw(const std::filesystem::path& file, const std::string& bytes) {
    // Appends the bytes exactly as given, with no line break added, so a test can leave a torn
    // last line.
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << bytes;
}

class JsonLines : public ::testing::Test {
protected:
    Testing::TempFolder folder;
};

TEST_F(JsonLines, AppendsOneLineAtATimeAndReadsThemBackInOrder) {
    JsonLinesFile file(folder / "events.jsonl");
    file.Append(R"({"n":1})");
    file.Append(R"({"n":2})");
    EXPECT_EQ(JsonLinesFile::ReadLines(file.File()), (Lines{R"({"n":1})", R"({"n":2})"}));
    // The number goes before the extension, so the previous file is still a .jsonl file.
    EXPECT_EQ(file.PreviousFile(), folder / "events.1.jsonl");
    // No previous file exists yet, and that is not an error: the result is just the current lines.
    EXPECT_EQ(file.ReadAllLines(), (Lines{R"({"n":1})", R"({"n":2})"}));
    // A second writer of the same file (a later run) appends after the first.
    JsonLinesFile later(folder / "events.jsonl");
    later.Append(R"({"n":3})");
    EXPECT_EQ(JsonLinesFile::ReadLines(file.File()).size(), 3u);
}

TEST_F(JsonLines, RotatesAtOneMegabyteKeepingOnePreviousFile) {
    JsonLinesFile file(folder / "analytics.jsonl");
    // The loops below are computed from this default size, so the test stops here if it changes.
    ASSERT_EQ(file.RotationBytes(), 1024u * 1024u);
    const std::string line = R"({"pad":")" + std::string(1000, 'x') + R"("})";  // 1011 bytes
    // The most lines that fit within the limit, with one byte added to each for its line break.
    const std::size_t perFile = (1024 * 1024) / (line.size() + 1);              // 1036
    for (std::size_t i = 0; i < perFile; ++i) file.Append(line);
    EXPECT_FALSE(std::filesystem::exists(file.PreviousFile()));
    EXPECT_LE(std::filesystem::file_size(file.File()), 1024u * 1024u);
    file.Append(line);  // would pass the limit: the file becomes the previous one
    EXPECT_EQ(std::filesystem::file_size(file.PreviousFile()), perFile * (line.size() + 1));
    EXPECT_EQ(std::filesystem::file_size(file.File()), line.size() + 1);
    // The file already holds one line, so all but the last of these fill it and the last one
    // rotates it again.
    for (std::size_t i = 0; i < perFile; ++i) file.Append(line);  // a second rotation
    EXPECT_EQ(JsonLinesFile::ReadLines(file.PreviousFile()).size(), perFile);
    EXPECT_EQ(JsonLinesFile::ReadLines(file.File()).size(), 1u);
    // The second rotation replaced the earlier previous file; no third file appears.
    EXPECT_EQ(folder.Names(), (Lines{"analytics.1.jsonl", "analytics.jsonl"}));
}

TEST_F(JsonLines, ALineCutShortIsSkippedAndTheNextLineStartsClean) {
    AppendRaw(folder / "crash.log", "{\"kind\":\"log\"}\n{\"kind\":\"lo");  // a torn last line
    EXPECT_EQ(JsonLinesFile::ReadLines(folder / "crash.log"), (Lines{R"({"kind":"log"})"}));
    JsonLinesFile file(folder / "crash.log");
    // The torn line has no line break, so simply appending would join both into one unreadable
    // line and lose the new one as well.
    file.Append(R"({"kind":"next"})");
    EXPECT_EQ(JsonLinesFile::ReadLines(file.File()),
              (Lines{R"({"kind":"log"})", R"({"kind":"next"})"}));
}

TEST_F(JsonLines, RefusesLineBreaksAndOverlongLinesAndReportsFilesItCannotWrite) {
    // A limit of 16 bytes makes the 18-byte line below too long even for an empty file, where
    // rotating could not help.
    JsonLinesFile file(folder / "events.jsonl", 16);
    EXPECT_THROW_MESSAGE(file.Append("{\n}"), ArgumentException,
                         "A JSON line must not hold a line break");
    EXPECT_THROW_MESSAGE(file.Append(R"({"n":"0123456789"})"), ArgumentException,
                         "A JSON line must not be longer than the rotation size");
    // Neither refused line left anything to read back.
    EXPECT_TRUE(JsonLinesFile::ReadLines(file.File()).empty());
    // Constructing on a missing folder does not throw; the error comes with the first Append,
    // which does not create the folder.
    JsonLinesFile missing(folder / "no-folder" / "events.jsonl");
    EXPECT_THROW_MESSAGE(missing.Append("{}"), IOException,
                         "Could not write file '" +
                             (folder / "no-folder" / "events.jsonl").string() +
                             "': No such file or directory");
}

}  // namespace
}  // namespace Qor::Platform::Services
