/*
 * Checks the Files operations against the real file system, in a fresh temporary folder per test.
 * The first part covers results: round trips, replacement, byte order marks, missing files, entry
 * kinds, the read limit and listing. The second part is a table of failures; each row prepares a
 * folder, runs one operation on one target and states the exception type and exact message. Raw
 * helpers set up and inspect files in many tests, so a fault in Files cannot hide itself by being
 * used on both sides.
 */
#include "platform/services/Files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <stdexcept>
#include <system_error>

#include "platform/core/Exceptions.h"
#include "platform/services/FileError.h"
#include "platform/services/LocalFileSystem.h"
#include "tests/platform/services/TempFolder.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Services {
namespace {

using Testing::Bytes;
using Testing::ReadRaw;
using Testing::TempFolder;
using Testing::WriteRaw;

class FilesTest : public ::testing::Test {
protected:
    TempFolder folder;
    Files files;
};

TEST_F(FilesTest, WritesAndReadsBackEveryByte) {
    std::vector<std::uint8_t> large(200 * 1024 + 7);  // more than one read buffer
    // 31 is odd, so the values run through all 256 bytes before repeating, and a lost or swapped
    // piece of the file is likely to show.
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * 31 + 7);
    // Covers the empty file, zero bytes and both line-break bytes, which a text-mode read or write
    // could change.
    const std::vector<std::vector<std::uint8_t>> contents = {
        {}, {0x00}, {0x00, 0xFF, 0x0A, 0x0D, 0x00}, large};
    for (const auto& content : contents) {
        files.WriteAllBytesAtomic(folder / "data.save", content);
        EXPECT_EQ(files.ReadAllBytes(folder / "data.save"), content) << content.size() << " bytes";
    }
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"data.save"}) << "no temporary file is left";
}

TEST_F(FilesTest, ReplacesAnExistingFileWhole) {
    WriteRaw(folder / "data.save", "an old and rather longer content");
    files.WriteAllTextAtomic(folder / "data.save", "new");
    EXPECT_EQ(ReadRaw(folder / "data.save"), "new");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"data.save"});
}

TEST_F(FilesTest, ReadAllTextDropsOnlyALeadingByteOrderMark) {
    // The mark stands at the start and again at the end; only the first may go, since the later
    // one is content.
    WriteRaw(folder / "a.txt", "\xEF\xBB\xBFh\xC3\xA9llo\xEF\xBB\xBF");
    EXPECT_EQ(files.ReadAllText(folder / "a.txt"), "h\xC3\xA9llo\xEF\xBB\xBF");
    // Two of the mark's three bytes are not a mark and must be kept, without reading past the end
    // of the short text.
    WriteRaw(folder / "b.txt", "\xEF\xBB");
    EXPECT_EQ(files.ReadAllText(folder / "b.txt"), "\xEF\xBB");
}

TEST_F(FilesTest, TryReadAnswersNothingForAMissingFileOrFolder) {
    WriteRaw(folder / "a.txt", "\xEF\xBB\xBFhi");
    // The byte form keeps the mark that the text form drops on the next line.
    EXPECT_EQ(files.TryReadAllBytes(folder / "a.txt"), Bytes("\xEF\xBB\xBFhi"));
    EXPECT_EQ(files.TryReadAllText(folder / "a.txt"), "hi");
    EXPECT_EQ(files.TryReadAllBytes(folder / "missing.save"), std::nullopt);
    EXPECT_EQ(files.TryReadAllText(folder / "missing.json"), std::nullopt);
    // A missing parent folder also counts as missing. A parent that is a regular file does not:
    // TryReadTextBelowAFile in the table below expects an IOException for it.
    EXPECT_EQ(files.TryReadAllBytes(folder / "nope" / "x"), std::nullopt);
}

TEST_F(FilesTest, ExistsOnlyForFiles) {
    WriteRaw(folder / "file", "x");
    std::filesystem::create_directory(folder / "sub");
    std::filesystem::create_symlink(folder / "file", folder / "link");
    EXPECT_TRUE(files.Exists(folder / "file"));
    // Exists follows the link to its file, unlike KindOf in the next test, which reports the link
    // itself.
    EXPECT_TRUE(files.Exists(folder / "link"));
    EXPECT_FALSE(files.Exists(folder / "sub"));
    EXPECT_FALSE(files.Exists(folder / "missing"));
    // A path below a regular file answers false rather than throwing, although reading the same
    // path is an error.
    EXPECT_FALSE(files.Exists(folder / "file" / "below"));
}

TEST_F(FilesTest, KindOfDoesNotFollowLinks) {
    WriteRaw(folder / "file", "x");
    std::filesystem::create_directory(folder / "sub");
    std::filesystem::create_symlink(folder / "file", folder / "link");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(files.KindOf(folder / "file"), EntryKind::RegularFile);
    EXPECT_EQ(files.KindOf(folder / "sub"), EntryKind::Folder);
    EXPECT_EQ(files.KindOf(folder / "link"), EntryKind::Link);
    EXPECT_EQ(files.KindOf(folder / "fifo"), EntryKind::Other);
    EXPECT_EQ(files.KindOf(folder / "missing"), EntryKind::None);
    // Here too "not a folder" on the way down means nothing is there, not a failure.
    EXPECT_EQ(files.KindOf(folder / "file" / "below"), EntryKind::None);
}

// The limit is the file system's parameter; Files passes ReadLimit.
TEST_F(FilesTest, AReadTakesAFileUpToItsLimitAndNoMore) {
    // Calls the file system directly, so a limit of ten bytes can stand in for the much larger
    // ReadLimit.
    LocalFileSystem local;
    WriteRaw(folder / "ten", "0123456789");
    // The limit is inclusive: ten bytes pass with a limit of 10 and fail with 9, with an error and
    // not a shortened result.
    EXPECT_EQ(local.TryReadAll(folder / "ten", 10), Bytes("0123456789"));
    try {
        (void)local.TryReadAll(folder / "ten", 9);
        FAIL() << "no error";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), FileError::TooLarge);
    }
}

TEST_F(FilesTest, DeleteSaysWhetherThereWasAFile) {
    WriteRaw(folder / "file", "x");
    EXPECT_TRUE(files.Delete(folder / "file"));
    EXPECT_FALSE(std::filesystem::exists(folder / "file"));
    // Deleting a missing file is not an error; the result false is the only sign of it.
    EXPECT_FALSE(files.Delete(folder / "file"));
}

TEST_F(FilesTest, ListGivesTheFilesDirectlyInTheFolderByName) {
    for (const char* name : {"b.save", "a.save", "C.save", ".hidden", "a.save.corrupt"})
        WriteRaw(folder / name, name);
    std::filesystem::create_directories(folder / "sub");
    WriteRaw(folder / "sub" / "inner.save", "x");
    std::vector<std::string> names;
    for (const auto& path : files.List(folder.Path())) {
        EXPECT_EQ(path.parent_path(), folder.Path());
        names.push_back(path.filename().string());
    }
    // The order is by byte value, not by alphabet: '.' comes before 'C', and 'C' before 'a'. A
    // name that begins another comes first, as a.save before a.save.corrupt. The folder sub and
    // the file inside it are left out.
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "C.save", "a.save", "a.save.corrupt",
                                               "b.save"}));
}

TEST_F(FilesTest, CreateDirectoriesMakesParentsAndAcceptsExisting) {
    files.CreateDirectories(folder / "a" / "b" / "c");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "a" / "b" / "c"));
    // Asking for a folder that already exists must neither fail nor disturb what is below it.
    files.CreateDirectories(folder / "a" / "b");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "a" / "b" / "c"));
}

TEST_F(FilesTest, AFailureKeepsTheSystemErrorAsInnerError) {
    try {
        // Reading a folder is a failure that every system user gets, root included, so the test
        // needs no special rights.
        files.ReadAllBytes(folder.Path());
        FAIL() << "no error";
    } catch (const IOException& error) {
        try {
            // The inner error is held as an exception pointer, so it has to be thrown again before
            // its code can be read.
            std::rethrow_exception(error.InnerException());
        } catch (const std::system_error& inner) {
            EXPECT_EQ(inner.code(), std::errc::is_a_directory);
        }
    }
}

TEST_F(FilesTest, AFailedWriteOverAFolderLeavesNoTemporaryFile) {
    std::filesystem::create_directory(folder / "sub");
    // The table below checks the message of this failure; this test checks that nothing but the
    // folder remains.
    EXPECT_THROW(files.WriteAllTextAtomic(folder / "sub", "x"), IOException);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"sub"});
}

// ---- every failure is FileNotFoundException for a missing file, IOException otherwise ----

enum class Expected { FileNotFound, OtherIO, Argument };

// One row of the failure table. setup and act are plain function pointers, which is why the small
// functions below all share two signatures.
struct FailureCase {
    const char* name;
    void (*setup)(const TempFolder&);
    // Joined to the temporary folder as written, so a trailing slash as in "sub/" is kept.
    const char* target;  // inside the folder
    void (*act)(const Files&, const std::filesystem::path&);
    // Decides which catch branch of the test may be reached; the other two fail on it.
    Expected kind;
    const char* before;  // the message is before + the target's full path + after
    const char* after;
};

void Nothing(const TempFolder&) {}
void MakeSub(const TempFolder& f) { std::filesystem::create_directory(f / "sub"); }
void MakeFile(const TempFolder& f) { WriteRaw(f / "f", "x"); }
// A FIFO with no writer: opening it for reading the usual way would wait for ever.
void MakeFifo(const TempFolder& f) {
    if (::mkfifo((f / "fifo").c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
}
// A link to an endless device: reading it the usual way would never end.
void MakeLinkToZero(const TempFolder& f) {
    std::filesystem::create_symlink("/dev/zero", f / "zero");
}
// The link exists but its target does not, so a read that follows it must report a missing file.
void MakeDanglingLink(const TempFolder& f) {
    std::filesystem::create_symlink(f / "nowhere", f / "dangling");
}
// A sparse file one byte above the read limit (it takes no room on the disk).
void MakeHugeFile(const TempFolder& f) {
    // The file has to exist first, because resize_file only changes the length of an existing one.
    WriteRaw(f / "huge", "");
    std::filesystem::resize_file(f / "huge", Files::ReadLimit + 1);
}

// This and the next functions give the Files methods one signature for the table. Results are
// dropped, since a row only cares about the exception.
void Read(const Files& files, const std::filesystem::path& p) { files.ReadAllBytes(p); }
void ReadText(const Files& files, const std::filesystem::path& p) { files.ReadAllText(p); }
void TryRead(const Files& files, const std::filesystem::path& p) { files.TryReadAllBytes(p); }
void TryReadText(const Files& files, const std::filesystem::path& p) { files.TryReadAllText(p); }
void Write(const Files& files, const std::filesystem::path& p) { files.WriteAllTextAtomic(p, "x"); }
void Remove(const Files& files, const std::filesystem::path& p) { files.Delete(p); }
void List(const Files& files, const std::filesystem::path& p) { files.List(p); }
void Create(const Files& files, const std::filesystem::path& p) { files.CreateDirectories(p); }

class FileFailures : public ::testing::TestWithParam<FailureCase> {};

// Runs one row in its own folder. Returning normally fails the test, and each catch compares the
// row's kind as well as the text, so the right message on the wrong exception type still fails. An
// exception of any other type escapes and is reported by gtest.
TEST_P(FileFailures, RaiseTheirKindWithPathAndSystemText) {
    const auto& c = GetParam();
    TempFolder folder;
    c.setup(folder);
    const std::filesystem::path target = folder / c.target;
    // Built from the full path, because the folder's name is only known at run time.
    const std::string message = c.before + target.string() + c.after;
    Files files;
    try {
        c.act(files, target);
        FAIL() << "no error";
    } catch (const FileNotFoundException& error) {
        EXPECT_EQ(c.kind, Expected::FileNotFound) << error.what();
        EXPECT_EQ(error.what(), message);
        // The path is also available on its own, so callers need not cut it out of the message.
        EXPECT_EQ(error.FileName(), target.string());
    } catch (const IOException& error) {
        EXPECT_EQ(c.kind, Expected::OtherIO) << error.what();
        EXPECT_EQ(error.what(), message);
    } catch (const ArgumentException& error) {
        EXPECT_EQ(c.kind, Expected::Argument) << error.what();
        EXPECT_EQ(error.what(), message);
        EXPECT_EQ(error.ParamName(), "file");
    }
}

// The same system error can map to different types. A missing file is FileNotFound when read, but
// writing into a missing folder is a plain IOException. "sub/" has no file name at all, so it is
// refused as an argument error although the folder exists. ReadLimit, 67108864 bytes, appears
// written out in the message for the huge file.
INSTANTIATE_TEST_SUITE_P(
    Operations, FileFailures,
    ::testing::Values(FailureCase{"ReadMissing", Nothing, "missing.save", Read,
                                  Expected::FileNotFound, "Could not find file '", "'."},
                      FailureCase{"ReadTextMissing", Nothing, "missing.json", ReadText,
                                  Expected::FileNotFound, "Could not find file '", "'."},
                      FailureCase{"ReadFolder", MakeSub, "sub", Read, Expected::OtherIO,
                                  "Could not read file '", "': Is a directory"},
                      FailureCase{"ReadBelowAFile", MakeFile, "f/x", Read, Expected::OtherIO,
                                  "Could not read file '", "': Not a directory"},
                      FailureCase{"TryReadFolder", MakeSub, "sub", TryRead, Expected::OtherIO,
                                  "Could not read file '", "': Is a directory"},
                      FailureCase{"TryReadTextBelowAFile", MakeFile, "f/x", TryReadText,
                                  Expected::OtherIO, "Could not read file '", "': Not a directory"},
                      FailureCase{"ReadAFifo", MakeFifo, "fifo", Read, Expected::OtherIO,
                                  "Could not read file '", "': Not a regular file"},
                      FailureCase{"ReadALinkToADevice", MakeLinkToZero, "zero", ReadText,
                                  Expected::OtherIO, "Could not read file '",
                                  "': Not a regular file"},
                      FailureCase{"ReadADanglingLink", MakeDanglingLink, "dangling", Read,
                                  Expected::FileNotFound, "Could not find file '", "'."},
                      FailureCase{"ReadAFileAboveTheLimit", MakeHugeFile, "huge", Read,
                                  Expected::OtherIO, "Could not read file '",
                                  "': File too large to read whole (more than 67108864 bytes)"},
                      FailureCase{"WriteIntoMissingFolder", Nothing, "nope/x", Write,
                                  Expected::OtherIO, "Could not write file '",
                                  "': No such file or directory"},
                      FailureCase{"WriteOverFolder", MakeSub, "sub", Write, Expected::OtherIO,
                                  "Could not write file '", "': Is a directory"},
                      FailureCase{"WriteToAFolderName", MakeSub, "sub/", Write, Expected::Argument,
                                  "Path '", "' does not name a file"},
                      FailureCase{"DeleteFolder", MakeSub, "sub", Remove, Expected::OtherIO,
                                  "Could not delete file '", "': Is a directory"},
                      FailureCase{"ListMissing", Nothing, "nope", List, Expected::FileNotFound,
                                  "Could not find a part of the path '", "'."},
                      FailureCase{"ListAFile", MakeFile, "f", List, Expected::OtherIO,
                                  "Could not list folder '", "': Not a directory"},
                      FailureCase{"CreateBelowAFile", MakeFile, "f/sub", Create, Expected::OtherIO,
                                  "Could not create folder '", "': Not a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Qor::Platform::Services
