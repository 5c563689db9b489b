/*
 * Tests saving a record in binary form to a path and reading it back, with the files in a
 * temporary folder. A save replaces the whole file, and a load keeps three cases apart: a missing
 * file, content that cannot be read as the record, and other file errors. The parameterised suite
 * makes the write fail at one step after another and checks that the previous save survives. Raw
 * reads and writes of the file let the tests check or damage its bytes without going through the
 * serializer.
 */
#include "common/Saving/BinaryPathSerializer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/services/FaultInjectingFileSystem.h"
#include "platform/services/LocalFileSystem.h"
#include "tests/common/Saving/TestRecords.h"
#include "tests/platform/services/TempFolder.h"
#include "tests/support/Assertions.h"

namespace Qor::Saving {
namespace {

using Platform::Services::AtomicWriteStep;
using Platform::Services::Testing::ReadRaw;
using Platform::Services::Testing::TempFolder;
using Platform::Services::Testing::WriteRaw;
using Qor::Tests::Saving::Progress;

class BinaryPathSerializerFiles : public ::testing::Test {
protected:
    TempFolder folder;
    // Built from the folder, which therefore has to be declared first. The file does not exist
    // until a test writes it.
    std::string path = (folder / "data.save").string();
    BinaryPathSerializer serializer;
};

TEST_F(BinaryPathSerializerFiles, WritesTheRecordLayoutAndReadsItBack) {
    serializer.SerializeTo(std::make_shared<Progress>(Progress{7, std::string("k")}), path);
    // The explicit length of 16 is needed because the data contains zero bytes; without it the
    // string would end after the first four.
    EXPECT_EQ(ReadRaw(path),
              std::string("\x02\x04\x09\x07\x00\x00\x00\xFE\xFF\xFF\xFF\x01\x00\x00\x00\x6B", 16));

    const auto read = serializer.DeserializeFrom<std::shared_ptr<Progress>>(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Level, 7);
    EXPECT_EQ(read->Name, std::optional<std::string>("k"));
}

TEST_F(BinaryPathSerializerFiles, ReplacesAnExistingFile) {
    // Longer than the new content, so bytes left over from the old file would show in the size: 11
    // are expected, not 100.
    WriteRaw(path, std::string(100, 'x'));
    serializer.SerializeTo(Progress{1, std::nullopt}, path);
    EXPECT_EQ(ReadRaw(path).size(), 1u + 2 + 4 + 4);
}

TEST_F(BinaryPathSerializerFiles, AMissingFileIsFileNotFound) {
    EXPECT_THROW(serializer.DeserializeFrom<std::shared_ptr<Progress>>(path),
                 Platform::FileNotFoundException);
}

TEST_F(BinaryPathSerializerFiles, TryDeserializeAnswersAMissingFileWithFalse) {
    auto kept = std::make_shared<Progress>(Progress{4, std::nullopt});
    // Both pointers share one object, so the comparison below proves that the pointer was not
    // replaced.
    auto read = kept;
    EXPECT_FALSE(serializer.TryDeserializeFrom(path, read));
    EXPECT_EQ(read, kept) << "untouched";
    serializer.SerializeTo(Progress{9, std::string("k")}, path);
    ASSERT_TRUE(serializer.TryDeserializeFrom(path, read));
    EXPECT_EQ(read->Level, 9);
    WriteRaw(path, "");
    // Only a missing file is answered with false. An empty file exists but holds no record, so it
    // throws, and the caller's object keeps the level 9 from the load before.
    EXPECT_THROW((void)serializer.TryDeserializeFrom(path, read), Platform::SerializationException);
    EXPECT_EQ(read->Level, 9) << "untouched by a rejection";
}

TEST_F(BinaryPathSerializerFiles, AnEmptyFileIsARejection) {
    WriteRaw(path, "");
    // The message names the record type, the path and the offset, which lets a damaged save be
    // found from the log alone.
    EXPECT_THROW_MESSAGE(serializer.DeserializeFrom<std::shared_ptr<Progress>>(path),
                         Platform::SerializationException,
                         "Failed to deserialize Qor.Tests.Saving.Progress from '" + path +
                             "': Unexpected end of data (1 bytes needed, 0 left) at offset 0");
}

TEST_F(BinaryPathSerializerFiles, AFileEndingInsideTheObjectIsARejection) {
    // The first five bytes of the layout tested above, so the data stops in the middle of the
    // record. The length is given because the last byte is zero.
    WriteRaw(path, std::string("\x02\x04\x09\x07\x00", 5));
    EXPECT_THROW(serializer.DeserializeFrom<std::shared_ptr<Progress>>(path),
                 Platform::SerializationException);
}

TEST_F(BinaryPathSerializerFiles, AFileHoldingOnlyFFIsNoObject) {
    WriteRaw(path, "\xFF");
    // A lone FF byte is valid content that stands for a null object, unlike an empty file, which
    // is rejected.
    EXPECT_EQ(serializer.DeserializeFrom<std::shared_ptr<Progress>>(path), nullptr);
}

TEST_F(BinaryPathSerializerFiles, OtherFileErrorsPassUnchanged) {
    // A folder where the file should be: neither missing nor a content defect.
    std::filesystem::create_directory(path);
    // The handlers are tried from top to bottom, so the two specific types have to stand before
    // IOException, which would otherwise take any exception derived from it. The last handler is
    // empty because that is the expected result.
    try {
        serializer.DeserializeFrom<std::shared_ptr<Progress>>(path);
        ADD_FAILURE() << "expected an error";
    } catch (const Platform::FileNotFoundException&) {
        ADD_FAILURE() << "a folder is not a missing file";
    } catch (const Platform::SerializationException&) {
        ADD_FAILURE() << "a folder is not a content defect";
    } catch (const Platform::IOException&) {
    }
}

TEST_F(BinaryPathSerializerFiles, NoObjectToWriteIsANullReference) {
    EXPECT_THROW(serializer.SerializeTo(std::shared_ptr<Progress>(), path),
                 Platform::NullReferenceException);
    // The null is refused before the file is created, so a failed save leaves nothing behind.
    EXPECT_FALSE(std::filesystem::exists(path));
}

class BinaryPathSerializerWriteFailure : public ::testing::TestWithParam<AtomicWriteStep> {
protected:
    TempFolder folder;
    std::string path = (folder / "data.save").string();
    // Wraps the real file system, so steps that are not made to fail act on the temporary folder.
    // It is declared before the serializer, which is built from it.
    std::shared_ptr<Platform::Services::FaultInjectingFileSystem> faults =
        std::make_shared<Platform::Services::FaultInjectingFileSystem>(
            std::make_shared<Platform::Services::LocalFileSystem>());
    BinaryPathSerializer serializer{Platform::Services::Files(faults)};
};

TEST_P(BinaryPathSerializerWriteFailure, LeavesThePreviousFileByteIdentical) {
    // This save runs with no fault armed and gives the later comparison a file to protect. Its
    // text is longer than that of the second save, so a mixture of the two would show.
    serializer.SerializeTo(Progress{1, std::string("first save, long enough to be cut in half")},
                           path);
    const std::string before = ReadRaw(path);

    faults->FailAt(GetParam());
    EXPECT_THROW(serializer.SerializeTo(Progress{2, std::string("second")}, path),
                 Platform::IOException);
    EXPECT_EQ(ReadRaw(path), before);
    // The folder holds nothing but the save, so the temporary file is gone too, whichever step
    // failed.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"data.save"});

    // Disarmed before the load, so that the read cannot meet the injected fault.
    faults->Disarm();
    EXPECT_EQ(serializer.DeserializeFrom<Progress>(path).Level, 1);
}

// Runs the test five times, once for each step. The rename is among them: when it fails, the old
// file is still in place.
INSTANTIATE_TEST_SUITE_P(EveryStepBeforeTheRename, BinaryPathSerializerWriteFailure,
                         ::testing::Values(AtomicWriteStep::CreateTemporary, AtomicWriteStep::Write,
                                           AtomicWriteStep::SyncFile, AtomicWriteStep::Close,
                                           AtomicWriteStep::Rename),
                         [](const auto& info) {
                             // The step's name becomes part of the test name, so a failure shows
                             // which step it belongs to. Such names have to be unique and may hold
                             // only letters, digits and underscores.
                             return std::string(
                                 Platform::Services::AtomicWriteStepName(info.param));
                         });

}  // namespace
}  // namespace Qor::Saving
