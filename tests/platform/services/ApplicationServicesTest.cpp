#include <gtest/gtest.h>

#include "platform/services/ApplicationInfo.h"
#include "platform/services/RecordingClipboard.h"
#include "platform/services/RecordingLinkOpener.h"

namespace Qor::Platform::Services {
namespace {

TEST(ApplicationInfo, KeepsTheValuesGiven) {
    const ApplicationInfo info("0.1.0", "Falvenor", "com.qor.falvenor");
    EXPECT_EQ(info.Version(), "0.1.0");
    EXPECT_EQ(info.ProductName(), "Falvenor");
    EXPECT_EQ(info.Identifier(), "com.qor.falvenor");
    EXPECT_EQ(info.PlatformName(), ApplicationInfo::CurrentPlatformName());
    // A fourth argument replaces the detected platform name, so another platform can be described
    // on any machine.
    EXPECT_EQ(ApplicationInfo("1", "P", "id", "Android").PlatformName(), "Android");
}

#if defined(__linux__) && !defined(__ANDROID__)
// Compiled for desktop Linux alone: Android also defines __linux__, so the guard has to exclude
// it.
TEST(ApplicationInfo, NamesThisPlatform) {
    EXPECT_EQ(ApplicationInfo::CurrentPlatformName(), "Linux");
}
#endif

TEST(RecordingLinkOpener, KeepsEveryLinkInOrder) {
    RecordingLinkOpener opener;
    ILinkOpener& links = opener;
    links.OpenLink("https://example.org/terms");
    links.OpenLink("mailto:support@example.org?subject=Help");
    // Repeats the first link, so a recorder that dropped duplicates would fail.
    links.OpenLink("https://example.org/terms");
    EXPECT_EQ(opener.OpenedLinks(),
              (std::vector<std::string>{"https://example.org/terms",
                                        "mailto:support@example.org?subject=Help",
                                        "https://example.org/terms"}));
    opener.Clear();
    EXPECT_TRUE(opener.OpenedLinks().empty());
}

TEST(RecordingClipboard, ReadsBackTheLastTextAndKeepsTheHistory) {
    RecordingClipboard recording;
    IClipboard& clipboard = recording;
    EXPECT_EQ(clipboard.GetText(), "");
    clipboard.SetText("user-1234");
    // Setting an empty text counts as a call and stays in the history.
    clipboard.SetText("");
    clipboard.SetText("user-5678");
    EXPECT_EQ(clipboard.GetText(), "user-5678");
    EXPECT_EQ(recording.History(), (std::vector<std::string>{"user-1234", "", "user-5678"}));
}

}  // namespace
}  // namespace Qor::Platform::Services
