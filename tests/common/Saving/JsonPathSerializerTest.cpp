/*
 * Tests the JSON counterpart of path-based saving with the same kind of record. Text that is not
 * JSON and JSON of the wrong shape both end in a serialization error, but with different messages.
 * A missing file is an exception for a plain load and a false answer for the trying form.
 */
#include "common/Saving/JsonPathSerializer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Exceptions.h"
#include "tests/common/Saving/TestRecords.h"
#include "tests/platform/services/TempFolder.h"
#include "tests/support/Assertions.h"

namespace Qor::Saving {
namespace {

using Platform::Services::Testing::ReadRaw;
using Platform::Services::Testing::TempFolder;
using Platform::Services::Testing::WriteRaw;
using Qor::Tests::Saving::Progress;

class JsonPathSerializerFiles : public ::testing::Test {
protected:
    TempFolder folder;
    std::string path = (folder / "progress.json").string();
    JsonPathSerializer serializer;
};

TEST_F(JsonPathSerializerFiles, WritesMembersInOrderAndReadsThemBack) {
    serializer.SerializeTo(std::make_shared<Progress>(Progress{3, std::string("h\xC3\xA9")}), path);
    // The comparison is exact: no spaces, Level before Name, and the accented letter as its two
    // UTF-8 bytes and not as an escape.
    EXPECT_EQ(ReadRaw(path), "{\"Level\":3,\"Name\":\"h\xC3\xA9\"}");
    const auto read = serializer.DeserializeFrom<std::shared_ptr<Progress>>(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Level, 3);
    EXPECT_EQ(read->Name, std::optional<std::string>("h\xC3\xA9"));
}

TEST_F(JsonPathSerializerFiles, NullIsNoObject) {
    WriteRaw(path, "null");
    // The JSON word null is a valid text and gives a null pointer without an error.
    EXPECT_EQ(serializer.DeserializeFrom<std::shared_ptr<Progress>>(path), nullptr);
}

TEST_F(JsonPathSerializerFiles, ATextThatIsNotJsonIsARejection) {
    // The text breaks off after the colon, so it fails as JSON before any member is read, and the
    // message names only the file.
    WriteRaw(path, "{\"Level\":");
    EXPECT_THROW_MESSAGE(serializer.DeserializeFrom<Progress>(path),
                         Platform::SerializationException,
                         "The file '" + path + "' does not hold valid JSON");
}

TEST_F(JsonPathSerializerFiles, JsonOfTheWrongShapeIsARejection) {
    // This is valid JSON, so the failure comes later, when Level is converted. The message can
    // therefore name the record type and what was found.
    WriteRaw(path, "{\"Level\":\"three\"}");
    EXPECT_THROW_MESSAGE(serializer.DeserializeFrom<Progress>(path),
                         Platform::SerializationException,
                         "Failed to deserialize Qor.Tests.Saving.Progress from '" + path +
                             "': Expected an integer in JSON, found string");
}

TEST_F(JsonPathSerializerFiles, TryDeserializeAnswersAMissingFileWithFalse) {
    Progress read{5, std::nullopt};
    // The record is passed by value type here, so the level 5 set beforehand shows that a missing
    // file changes nothing.
    EXPECT_FALSE(serializer.TryDeserializeFrom(path, read));
    EXPECT_EQ(read.Level, 5) << "untouched";
    WriteRaw(path, "{\"Level\":6,\"Name\":null}");
    ASSERT_TRUE(serializer.TryDeserializeFrom(path, read));
    EXPECT_EQ(read.Level, 6);
}

TEST_F(JsonPathSerializerFiles, AMissingFileIsFileNotFound) {
    // A plain load has no way to answer that there is no file except by throwing, since a Progress
    // value cannot be null.
    EXPECT_THROW(serializer.DeserializeFrom<Progress>(path), Platform::FileNotFoundException);
}

}  // namespace
}  // namespace Qor::Saving
