#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/ReactiveAssets/BasicTypes/StringReactiveAsset.h"
#include "common/UI/LocaleButtonHandler.h"
#include "common/UI/OpenLinkButton.h"
#include "common/UI/PercentEncoding.h"
#include "common/UI/SendSupportMailLinkButton.h"
#include "common/UI/UserIdText.h"
#include "common/UI/VersionText.h"
#include "platform/services/RecordingClipboard.h"
#include "platform/services/RecordingLinkOpener.h"
#include "platform/ui/Label.h"
#include "tests/platform/ui/UITestSupport.h"

namespace Qor::UI {
namespace {

using Platform::UI::Testing::UITest;

struct EncodeCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the table and hold
    // only letters, digits or underscores.
    const char* name;
    const char* text;
    const char* encoded;
};

class PercentEncoding : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(PercentEncoding, KeepsOnlyTheUnreservedCharacters) {
    EXPECT_EQ(PercentEncode(GetParam().text), GetParam().encoded);
}

// Input is taken as raw text, so a percent sign is itself encoded: %0D%0A turns into %250D%250A,
// and encoding a text twice would change it again. Encoding works byte by byte, so the two bytes
// C3 A4 of one UTF-8 letter give two escapes.
INSTANTIATE_TEST_SUITE_P(
    Texts, PercentEncoding,
    ::testing::Values(EncodeCase{"Plain", "Az09-._~", "Az09-._~"},
                      EncodeCase{"Version", "1.2", "1.2"}, EncodeCase{"Blank", "a b", "a%20b"},
                      EncodeCase{"Headers", "x&cc=evil@example.com", "x%26cc%3Devil%40example.com"},
                      EncodeCase{"LineBreak", "42\r\nBcc: a", "42%0D%0ABcc%3A%20a"},
                      EncodeCase{"Percent", "%0D%0A", "%250D%250A"},
                      EncodeCase{"Query", "?body=#", "%3Fbody%3D%23"},
                      EncodeCase{"Utf8", "F\xC3\xA4", "F%C3%A4"}),
    [](const auto& info) { return std::string(info.param.name); });

class SupportMail : public UITest {
protected:
    SupportMail() {
        Platform::Engine::Node& canvas = NewCanvas("Canvas").GetNode();
        button = &PlaceButton(canvas, "Support", {0, 0, 100, 40});
        // Off while the fields below are filled, so that the component first becomes active with
        // its asset, opener and application info already in place.
        button->GetNode().SetActive(false);
        mail = &button->GetNode().AddComponent<SendSupportMailLinkButton>();
        // Comes before the assignments, so that the values set here have the last word.
        mail->ResetInEditor();
        mail->mailAdress = "support@qor.example";
        mail->subject = "Help with {AppName}";
        mail->body = "Hi";
        userId->ResetValue();
        userId->Set("42");
        mail->userIdAsset = userId;
        mail->linkOpener = opener;
        mail->applicationInfo = info;
        button->GetNode().SetActive(true);
    }

    std::shared_ptr<Platform::Services::RecordingLinkOpener> opener =
        std::make_shared<Platform::Services::RecordingLinkOpener>();
    std::shared_ptr<ReactiveAssets::StringReactiveAsset> userId =
        std::make_shared<ReactiveAssets::StringReactiveAsset>("SDKUserId");
    std::shared_ptr<Platform::Services::ApplicationInfo> info =
        std::make_shared<Platform::Services::ApplicationInfo>("1.2", "Falvenor",
                                                              "com.qor.falvenor");
    // Borrowed pointers to components that sit on a node of the canvas; the fixture does not
    // delete them.
    Platform::UI::Button* button = nullptr;
    SendSupportMailLinkButton* mail = nullptr;
};

TEST_F(SupportMail, AClickOpensTheMailWithTheVersionAndUserIdLines) {
    // The centre of the 100 by 40 button that was placed at the origin.
    Tap({50, 20});
    ASSERT_EQ(opener->OpenedLinks().size(), 1u);
    // The template's own text stays as written, spaces included. The version and user id lines are
    // each joined to the body by an encoded line break, %0D%0A.
    EXPECT_EQ(opener->OpenedLinks()[0],
              "mailto:support@qor.example?subject=Help with Falvenor&body=Hi%0D%0AVersion: "
              "1.2%0D%0AUser ID: 42");
}

TEST_F(SupportMail, LinesThatAreSwitchedOffAreLeftOutAndEveryAppNameIsFilledIn) {
    // Both lines are on by default, as the click test shows. Link builds its result from the
    // current fields, so a change takes effect without switching the node off and on.
    mail->includeVersionNumberInBody = false;
    mail->subject = "{AppName} / {AppName}";
    EXPECT_EQ(mail->Link(),
              "mailto:support@qor.example?subject=Falvenor / Falvenor&body=Hi%0D%0AUser ID: 42");
    mail->includeUserIdInBody = false;
    EXPECT_EQ(mail->Link(), "mailto:support@qor.example?subject=Falvenor / Falvenor&body=Hi");
}

// Each inserted value is encoded before it joins the template. The name Fal&venor becomes
// Fal%26venor, so its ampersand stays part of the subject and does not start a new parameter.
TEST_F(SupportMail, NoInsertedValueCanAddHeadersRecipientsOrLines) {
    userId->Set("42&cc=thief@example.com\r\nBcc: x");
    info = std::make_shared<Platform::Services::ApplicationInfo>("1.2?to=x#", "Fal&venor",
                                                                 "com.qor.falvenor");
    // The info is a new object, so the component has to be given the pointer again. The user id
    // needs no such step, because it changes inside the asset the component already holds.
    mail->applicationInfo = info;
    const std::string link = mail->Link();
    EXPECT_EQ(link,
              "mailto:support@qor.example?subject=Help with Fal%26venor&body=Hi%0D%0AVersion: "
              "1.2%3Fto%3Dx%23%0D%0AUser ID: 42%26cc%3Dthief%40example.com%0D%0ABcc%3A%20x");
    // One query start and exactly the two parameters of the template.
    EXPECT_EQ(std::count(link.begin(), link.end(), '?'), 1);
    EXPECT_EQ(std::count(link.begin(), link.end(), '&'), 1);
    EXPECT_EQ(link.find('\r'), std::string::npos);
    // A raw # would begin a fragment, and the text after it would no longer belong to the body.
    EXPECT_EQ(link.find('#'), std::string::npos);
}

TEST_F(SupportMail, ADisabledButtonOpensNothing) {
    // Only the mail component is switched off. The button is left as it was, so the empty list
    // shows that the component no longer answers its clicks.
    mail->SetEnabled(false);
    Tap({50, 20});
    EXPECT_TRUE(opener->OpenedLinks().empty());
}

TEST_F(UITest, AnOpenLinkButtonOpensItsAddressWhileEnabled) {
    Platform::Engine::Node& canvas = NewCanvas("Canvas").GetNode();
    auto& button = PlaceButton(canvas, "Terms", {0, 0, 100, 40});
    button.GetNode().SetActive(false);
    auto& link = button.GetNode().AddComponent<OpenLinkButton>();
    link.ResetInEditor();
    link.url = "https://qor.example/terms";
    auto opener = std::make_shared<Platform::Services::RecordingLinkOpener>();
    link.linkOpener = opener;
    button.GetNode().SetActive(true);
    Tap({50, 20});
    link.SetEnabled(false);
    Tap({50, 20});
    // One comparison covers both taps: the first added the address, and the second, after
    // disabling, added nothing.
    EXPECT_EQ(opener->OpenedLinks(), (std::vector<std::string>{"https://qor.example/terms"}));
}

TEST_F(UITest, AUserIdTextCopiesOnlyTheLatestId) {
    Platform::Engine::Node& canvas = NewCanvas("Canvas").GetNode();
    Platform::Engine::Node& node = Place(canvas, "User Id", {0, 0, 200, 30}).GetNode();
    node.SetActive(false);
    node.AddComponent<Platform::UI::Label>();
    auto& view = node.AddComponent<TextView>();
    view.SetFormatFromSceneData("ID: {0}");
    auto& copy = PlaceButton(canvas, "Copy", {300, 0, 60, 30});
    auto& text = node.AddComponent<UserIdText>();
    text.ResetInEditor();
    text.copyButton = Platform::Engine::WeakRef<Platform::UI::Button>(copy);
    auto clipboard = std::make_shared<Platform::Services::RecordingClipboard>();
    text.clipboard = clipboard;
    // Set while the node is still off. The text appears on activation, so the component must pick
    // up the current id then and not wait for the next change.
    text.Model().Set("first");
    node.SetActive(true);
    EXPECT_EQ(view.GetText(), "ID: first");
    text.Model().Set("second");
    EXPECT_EQ(view.GetText(), "ID: second");
    Tap({330, 15});
    // Two ids but one tap give one entry. A changed id must therefore not leave an older click
    // handler behind that still copies the previous id.
    EXPECT_EQ(clipboard->History(), (std::vector<std::string>{"second"}));
}

TEST_F(UITest, AVersionTextShowsTheVersionAndALocaleHandlerItsName) {
    Platform::Engine::Node& canvas = NewCanvas("Canvas").GetNode();
    Platform::Engine::Node& node = Place(canvas, "Version", {0, 0, 200, 30}).GetNode();
    node.SetActive(false);
    node.AddComponent<Platform::UI::Label>();
    auto& view = node.AddComponent<TextView>();
    view.SetFormatFromSceneData("v{0}");
    auto& version = node.AddComponent<VersionText>();
    version.applicationInfo =
        std::make_shared<Platform::Services::ApplicationInfo>("0.3.1", "Falvenor", "id");
    node.SetActive(true);
    EXPECT_EQ(view.GetText(), "v0.3.1");

    // Unlike the other nodes, this one is never switched off, and its text view gets no format, so
    // the label shows the bare name as soon as it is set.
    Platform::Engine::Node& language = Place(canvas, "Language", {0, 0, 200, 30}).GetNode();
    auto& label = language.AddComponent<Platform::UI::Label>();
    language.AddComponent<TextView>();
    auto& locale = language.AddComponent<LocaleButtonHandler>();
    locale.SetLocaleName("Deutsch");
    EXPECT_EQ(locale.LocaleName(), "Deutsch");
    EXPECT_EQ(label.Text(), "Deutsch");
}

}  // namespace
}  // namespace Qor::UI
