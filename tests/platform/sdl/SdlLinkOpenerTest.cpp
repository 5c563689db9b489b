/*
 * Pins which web links the opener accepts and what becomes of those it refuses or cannot open. A
 * table of addresses drives the link check alone; two further tests send links through OpenLink
 * with an injected function, so no browser starts, while a LogCapture collects the warnings.
 */
#include "platform/sdl/SdlLinkOpener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace Qor::Platform::Sdl {
namespace {

struct LinkCase {
    const char* link;
    bool safe;
};

class WebLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(WebLink, OnlyPlainHttpsAddressesAreSafe) {
    EXPECT_EQ(SdlLinkOpener::IsSafeWebLink(GetParam().link), GetParam().safe) << GetParam().link;
}

// The dollar sign and parentheses are legal in a URL, but a backtick, quote, space or newline is
// not, which is why the two shell-like cases differ. The scheme must match in lower case from the
// first character, and a user name before the host is refused.
INSTANTIATE_TEST_SUITE_P(
    Links, WebLink,
    ::testing::Values(
        LinkCase{"https://www.example.com/falvenor/terms-of-service", true},
        LinkCase{"https://example.com", true}, LinkCase{"https://example.com/a?b=c&d=e#top", true},
        LinkCase{"http://example.com/", false}, LinkCase{"file:///etc/passwd", false},
        LinkCase{"javascript:alert(1)", false}, LinkCase{"https://", false},
        LinkCase{"https://.example.com", false}, LinkCase{"https://example.com/a b", false},
        LinkCase{"https://example.com/$(reboot)", true},  // never reaches a shell
        LinkCase{"https://example.com/`id`", false}, LinkCase{"https://example.com/\"x\"", false},
        LinkCase{"https://example.com/a\nb", false}, LinkCase{"https://user@example.com/", false},
        LinkCase{"HTTPS://example.com/", false}, LinkCase{" https://example.com", false}));

TEST(SdlLinkOpener, HandsSafeLinksOnAndRefusesOthersWithAWarning) {
    LogCapture log;
    std::vector<std::string> opened;
    SdlLinkOpener opener([&opened](const std::string& link) {
        opened.push_back(link);
        return std::string();
    });
    opener.OpenLink("https://www.example.com/falvenor/privacy-policy");
    opener.OpenLink("file:///etc/passwd");
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://www.example.com/falvenor/privacy-policy"}));
    EXPECT_EQ(log.Messages(LogLevel::Warning),
              (std::vector<std::string>{
                  "Not opening the link 'file:///etc/passwd': only plain https addresses are "
                  "opened"}));
}

TEST(SdlLinkOpener, AFailureToOpenIsAWarning) {
    LogCapture log;
    // The returned text is the reason for the failure and ends the warning after the colon.
    SdlLinkOpener opener([](const std::string&) { return std::string("no browser"); });
    opener.OpenLink("https://example.com/");
    EXPECT_EQ(
        log.Messages(LogLevel::Warning),
        (std::vector<std::string>{"Could not open the link 'https://example.com/': no browser"}));
}

}  // namespace
}  // namespace Qor::Platform::Sdl
