#include "platform/sdl/SdlLinkOpener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace Qor::Platform::Sdl {
namespace {

struct LinkCase {
    const char* link;
    bool opened;
};

class SdlLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(SdlLinks, OnlyWebAndMailLinksReachTheSystem) {
    std::vector<std::string> handed;
    SdlLinkOpener opener([&](const std::string& link, bool& opened) {
        handed.push_back(link);
        opened = true;
        return std::string();
    });
    LogCapture log;
    opener.OpenLink(GetParam().link);
    if (GetParam().opened) {
        EXPECT_EQ(handed, std::vector<std::string>{GetParam().link});
        EXPECT_TRUE(log.Lines().empty());
    } else {
        EXPECT_TRUE(handed.empty());
        EXPECT_EQ(log.Lines(), std::vector<std::string>{
                                   "warning: Link not opened: only https and mailto links are "
                                   "opened"});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Links, SdlLinks,
    ::testing::Values(
        LinkCase{"https://play.google.com/store/apps/details?id=com.qor.falvenor", true},
        LinkCase{"mailto:support@qor.example?subject=Help with Falvenor&body=Hi%0D%0A", true},
        LinkCase{"http://play.google.com", false}, LinkCase{"file:///etc/passwd", false},
        LinkCase{"javascript:alert(1)", false}, LinkCase{"https://", false}, LinkCase{"", false},
        LinkCase{"https://a.example/\n--help", false}, LinkCase{" https://a.example", false},
        LinkCase{"HTTPS://a.example", false}));

TEST(SdlLinkOpener, ALinkTheSystemCannotOpenIsReported) {
    SdlLinkOpener opener([](const std::string&, bool& opened) {
        opened = false;
        return std::string("No browser");
    });
    LogCapture log;
    opener.OpenLink("https://qor.example");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"warning: Link not opened: No browser"});
}

}  // namespace
}  // namespace Qor::Platform::Sdl
