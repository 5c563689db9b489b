/*
 * Checks how temporary files left behind by interrupted writes are recognised and cleared from a
 * folder. Recognition goes by name: a dot, a stem, ".tmp-" and six letters or digits. The cleanup
 * adds conditions of its own, since only regular files directly in the given folder may go. One
 * test takes its leftover from CreateTemporary itself, which ties the accepted form to the names
 * really produced.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/services/Files.h"
#include "platform/services/LocalFileSystem.h"
#include "tests/platform/services/TempFolder.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Services {
namespace {

using Testing::ReadRaw;
using Testing::TempFolder;
using Testing::WriteRaw;

struct NameCase {
    const char* name;
    bool temporary;
};

class TemporaryNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(TemporaryNames, AreTheFormCreateTemporaryGives) {
    EXPECT_EQ(LocalFileSystem::IsTemporaryName(GetParam().name), GetParam().temporary);
}

// The stem may contain dots of its own, as in ".data.save.corrupt.2.tmp-ABCDEF"; the marker and
// the six characters must close the name.
INSTANTIATE_TEST_SUITE_P(
    Names, TemporaryNames,
    ::testing::Values(NameCase{".data.save.tmp-a8Zq01", true}, NameCase{".x.tmp-000000", true},
                      NameCase{".data.save.corrupt.2.tmp-ABCDEF", true},
                      NameCase{"data.save.tmp-a8Zq01", false},    // no leading dot
                      NameCase{"..tmp-a8Zq01", false},            // no stem
                      NameCase{".data.save.tmp-a8Zq0", false},    // five characters
                      NameCase{".data.save.tmp-a8Zq012", false},  // seven: the marker moves
                      NameCase{".data.save.tmp-a8Zq0!", false},   // not a letter or digit
                      NameCase{".data.save.tmp-", false}, NameCase{".data.save", false},
                      NameCase{"data.save", false}, NameCase{"", false}),
    [](const auto& info) {
        std::string name;
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold. GoogleTest accepts only letters, digits and underscores in these names.
        for (const char ch : std::string(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        // The index keeps names apart that differ only in replaced characters, and it gives the
        // empty name a usable form, "n11_".
        return "n" + std::to_string(info.index) + "_" + name;
    });

class StaleTemporaryFiles : public ::testing::Test {
protected:
    TempFolder folder;
    // A second folder outside the cleaned one, to hold the target of a link.
    TempFolder elsewhere;
    Files files;
};

TEST_F(StaleTemporaryFiles, OnlyRegularFilesOfTheTemporaryFormDirectlyInTheFolderGo) {
    WriteRaw(folder / ".data.save.tmp-a8Zq01", "cut off");
    WriteRaw(folder / ".data.save.corrupt.tmp-ZZZZZZ", "cut off");
    WriteRaw(folder / "data.save", "the game");
    WriteRaw(folder / ".data.save.tmp-a8Zq0", "not the form");
    WriteRaw(elsewhere / "target", "someone else's");
    // The link, the folder and the pipe below all have names of the right form, so only their type
    // can save them.
    std::filesystem::create_symlink(elsewhere / "target", folder / ".link.tmp-LLLLLL");
    std::filesystem::create_directory(folder / ".folder.tmp-FFFFFF");
    ASSERT_EQ(::mkfifo((folder / ".fifo.tmp-QQQQQQ").c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "sub");
    WriteRaw(folder / "sub" / ".data.save.tmp-a8Zq01", "in a subfolder");

    const auto removed = files.RemoveStaleTemporaryFiles(folder.Path());

    // The result is in path order, not in the order of writing: ".data.save.corrupt" sorts before
    // ".data.save.tmp", although it was written second.
    EXPECT_EQ(removed, (std::vector<std::filesystem::path>{folder / ".data.save.corrupt.tmp-ZZZZZZ",
                                                           folder / ".data.save.tmp-a8Zq01"}));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{".data.save.tmp-a8Zq0", ".fifo.tmp-QQQQQQ",
                                                        ".folder.tmp-FFFFFF", ".link.tmp-LLLLLL",
                                                        "data.save", "sub"}));
    EXPECT_EQ(ReadRaw(elsewhere / "target"), "someone else's") << "a link is never followed";
    EXPECT_EQ(folder.Names(folder / "sub"), std::vector<std::string>{".data.save.tmp-a8Zq01"});
}

TEST_F(StaleTemporaryFiles, WhatAWriteCutOffLeavesIsFoundAndRemoved) {
    LocalFileSystem local;
    // A write that never reached its rename (the process was killed): the temporary stays.
    auto temporary = local.CreateTemporary(folder.Path(), "data.save");
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    // Goes through the steps of a write up to the close and leaves out the rename, which is the
    // state a killed process would leave on disk.
    temporary->Write(bytes);
    temporary->Close();
    const std::filesystem::path left = temporary->Path();
    ASSERT_TRUE(std::filesystem::exists(left));

    EXPECT_EQ(files.RemoveStaleTemporaryFiles(folder.Path()),
              std::vector<std::filesystem::path>{left});
    EXPECT_TRUE(folder.Names().empty());
    // With nothing left to remove, a second run gives an empty list and no error.
    EXPECT_TRUE(files.RemoveStaleTemporaryFiles(folder.Path()).empty());
}

// A missing folder is reported as an error, unlike an empty one, so a wrong path does not pass for
// a folder with nothing to remove.
TEST_F(StaleTemporaryFiles, AMissingFolderIsAnIOError) {
    const std::filesystem::path missing = folder / "missing";
    EXPECT_THROW_MESSAGE(files.RemoveStaleTemporaryFiles(missing), IOException,
                         "Could not remove the temporary files of folder '" + missing.string() +
                             "': No such file or directory");
}

}  // namespace
}  // namespace Qor::Platform::Services
