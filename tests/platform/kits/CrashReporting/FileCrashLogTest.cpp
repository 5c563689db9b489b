/*
 * Checks a crash log that holds entries back until collection is enabled and consent is given,
 * then writes them as one JSON object per line. The fixture keeps hold of the consent property it
 * passes to the log, so a test opens or closes that half of the gate by setting it. Results are
 * read back from the file itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/kits/CrashReporting/FileCrashLog.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/services/JsonLinesFile.h"
#include "tests/platform/services/TempFolder.h"

namespace Qor::Platform::Kits::CrashReporting {
namespace {

using Lines = std::vector<std::string>;

class CrashLog : public ::testing::Test {
protected:
    // Reads only the current file; lines that rotation moved to crash.1.log are not included.
    Lines Written() const { return Services::JsonLinesFile::ReadLines(folder / "crash.log"); }

    // The order of these members matters: the log's initializer uses both the folder and the
    // consent property, so they must be declared before it.
    Services::Testing::TempFolder folder;
    std::shared_ptr<Rx::ReactiveProperty<bool>> consent =
        std::make_shared<Rx::ReactiveProperty<bool>>(false);
    FileCrashLog log{std::make_shared<Services::JsonLinesFile>(folder / "crash.log"), consent};
};

TEST_F(CrashLog, HoldsEverythingUntilCollectionIsOnAndConsentAllowsThenWritesItInOrder) {
    log.Log("Retry bootstrap 1");
    log.RecordException(std::make_exception_ptr(InvalidOperationException("store \"offline\"")));
    log.SetCollectionEnabled(true);
    EXPECT_TRUE(Written().empty()) << "no consent yet";
    EXPECT_EQ(log.HeldCount(), 2u);
    // Setting the property is enough to write out the held entries; no further log call is needed.
    consent->Set(true);
    EXPECT_EQ(
        Written(),
        (Lines{
            R"({"kind":"log","message":"Retry bootstrap 1"})",
            R"({"kind":"exception","message":"Qor.Platform.InvalidOperationException: store \"offline\""})"}));
    log.SetUserId("user-1");
    EXPECT_EQ(Written().back(), R"({"kind":"user_id","value":"user-1"})");
    // Consent withdrawn: new entries wait again.
    consent->Set(false);
    log.Log("Retry bootstrap 2");
    EXPECT_EQ(Written().size(), 3u);
    EXPECT_EQ(log.HeldCount(), 1u);
}

TEST_F(CrashLog, KeepsTheNewestEntriesWhileWaitingAndSaysHowManyItDropped) {
    for (std::size_t i = 0; i < FileCrashLog::HeldLimit + 3; ++i)
        log.Log("line " + std::to_string(i));
    EXPECT_EQ(log.HeldCount(), FileCrashLog::HeldLimit);
    // Here consent comes first and the switch second, the reverse of the earlier test: whichever
    // comes last releases the entries.
    consent->Set(true);
    log.SetCollectionEnabled(true);
    const Lines written = Written();
    ASSERT_EQ(written.size(), FileCrashLog::HeldLimit + 1);
    EXPECT_EQ(written[0], R"({"kind":"dropped","count":3})");
    EXPECT_EQ(written[1], R"({"kind":"log","message":"line 3"})");
    EXPECT_EQ(log.HeldCount(), 0u);
}

TEST_F(CrashLog, RotatesAtOneMegabyte) {
    consent->Set(true);
    log.SetCollectionEnabled(true);
    const std::string message(2000, 'm');
    for (int i = 0; i < 600; ++i) log.Log(message);  // about 1.2 MB
    EXPECT_TRUE(std::filesystem::exists(folder / "crash.1.log"));
    EXPECT_LE(std::filesystem::file_size(folder / "crash.1.log"), 1024u * 1024u);
    // This reading spans the rotated and the current file, so 600 shows that rotation lost no
    // line.
    EXPECT_EQ(log.File()->ReadAllLines().size(), 600u);
}

TEST_F(CrashLog, TextsCannotBreakALine) {
    consent->Set(true);
    log.SetCollectionEnabled(true);
    // A raw newline would split the record in two, so it is written as an escape. The byte 0xFF is
    // not valid UTF-8 and becomes the replacement character, EF BF BD.
    log.Log("two\nlines \xff");
    EXPECT_EQ(Written(), (Lines{"{\"kind\":\"log\",\"message\":\"two\\nlines \xEF\xBF\xBD\"}"}));
}

}  // namespace
}  // namespace Qor::Platform::Kits::CrashReporting
