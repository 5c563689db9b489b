/*
 * Checks how the page controller turns load and back requests into a current page, a history and
 * change events. A test calls Initialize and Settle first, so that page A is in place before its
 * own requests. Most requests are settled before the next one; where a test leaves that out, it
 * studies a change that still waits. Results are read from the history, the recorded events, the
 * scene flags and the loader's set of loaded scenes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/SceneManagement/PageSceneLoader.h"
#include "tests/common/SceneManagement/ControllersTestSupport.h"

namespace Qor::SceneManagement {
namespace {

using Names = std::vector<std::string>;

class PageSceneControllerTest : public Testing::ControllersTest {};

struct HistoryCase {
    const char* name;
    Names requests;  // page names, or "back"
    // Oldest page first and the current page last, so it is not empty in any case.
    Names history;
    // Written as from>to:source, with - when there was no page before and none when no source was
    // given.
    Names events;
};

class PageHistory : public Testing::ControllersTest,
                    public ::testing::WithParamInterface<HistoryCase> {};

TEST_P(PageHistory, FollowsTheRequests) {
    Initialize();
    Settle();
    // A page name doubles as the source of its load, and going back gives test, so an event tells
    // which request caused it: A>B:B, then B>A:test.
    for (const std::string& request : GetParam().requests) {
        if (request == "back")
            pagesController->RequestGoBack(std::string("test"));
        else
            pagesController->RequestPageSceneLoad(Page(request[0]), request);
        Settle();
    }
    EXPECT_EQ(History(), GetParam().history);
    EXPECT_EQ(events, GetParam().events);
    // Reads the last element, so a case with an empty expected history would be undefined
    // behaviour here.
    const std::string current = GetParam().history.back();
    EXPECT_TRUE(Wanted(current));
    EXPECT_TRUE(loader->loaded.contains(current));
    // A page that was left must be gone from the loader too. The range covers A to E, so a case
    // that uses a later letter needs a wider one.
    for (char other = 'A'; other <= 'E'; ++other) {
        const std::string name(1, other);
        if (name != current) {
            EXPECT_FALSE(loader->loaded.contains(name)) << name;
        }
    }
}

// Going back drops the last entry, while requesting a visited page moves it: A, B, C with B
// requested again becomes A, C, B.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageHistory,
    ::testing::Values(
        HistoryCase{"StartUp", {}, {"A"}, {"->A:none"}},
        HistoryCase{"ThereAndBack", {"B", "back"}, {"A"}, {"->A:none", "A>B:B", "B>A:test"}},
        HistoryCase{"BackTwice",
                    {"B", "C", "back", "back"},
                    {"A"},
                    {"->A:none", "A>B:B", "B>C:C", "C>B:test", "B>A:test"}},
        HistoryCase{
            "BackOnce", {"B", "C", "back"}, {"A", "B"}, {"->A:none", "A>B:B", "B>C:C", "C>B:test"}},
        HistoryCase{"AVisitedPageMovesToTheEnd",
                    {"B", "C", "B"},
                    {"A", "C", "B"},
                    {"->A:none", "A>B:B", "B>C:C", "C>B:B"}},
        HistoryCase{"BackOnTheInitialPageDoesNothing", {"back"}, {"A"}, {"->A:none"}},
        HistoryCase{
            "TheCurrentPageAgainDoesNothing", {"B", "B"}, {"A", "B"}, {"->A:none", "A>B:B"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A from the start and B to V make 22 pages; the two oldest, A and B, fall out and C to V remain.
TEST_F(PageSceneControllerTest, TheHistoryKeepsTheLatestTwentyPages) {
    Initialize();
    Settle();
    for (char name = 'B'; name <= 'V'; ++name) {  // 21 more pages
        pagesController->RequestPageSceneLoad(Page(name));
        Settle();
    }
    Names expected;
    for (char name = 'C'; name <= 'V'; ++name) expected.emplace_back(1, name);
    EXPECT_EQ(History(), expected);
    pagesController->RequestGoBack();
    Settle();
    EXPECT_EQ(pagesController->CurrentScene()->SceneName(), "U");
}

TEST_F(PageSceneControllerTest, ThereAndBackBeforeTheUpdateDoesNotLeaveTheChangeWaiting) {
    Initialize();
    Settle();
    // Only the scene log is cleared; events keeps its start entry, which is why ->A:none still
    // leads the list below.
    log->clear();
    pagesController->RequestPageSceneLoad(Page('B'));
    // No update has run since B was requested, so A is still loaded and wanting it again needs
    // neither a load nor an unload.
    pagesController->RequestPageSceneLoad(Page('A'));
    Settle();
    EXPECT_FALSE(pagesController->IsWaitingForPageChange());
    EXPECT_TRUE(log->empty());  // no scene work was needed
    EXPECT_EQ(events, (Names{"->A:none", "A>B:none", "B>A:none"}));
    // A has moved to the end of the history, so C follows it and going back from C gives A, not B.
    pagesController->RequestPageSceneLoad(Page('C'));
    Settle();
    pagesController->RequestGoBack();  // not ignored: nothing waits
    Settle();
    EXPECT_EQ(pagesController->CurrentScene()->SceneName(), "A");
}

TEST_F(PageSceneControllerTest, ARequestWhileAChangeWaitsCancelsItAndGoingBackIsIgnored) {
    Initialize();
    Settle();
    pagesController->RequestPageSceneLoad(Page('B'));
    EXPECT_TRUE(pagesController->IsWaitingForPageChange());
    pagesController->RequestGoBack();                  // ignored
    pagesController->RequestPageSceneLoad(Page('B'));  // the current page: nothing
    EXPECT_EQ(events, (Names{"->A:none"}));
    // C replaces the waiting change to B, yet B stays in the history as a visited page.
    pagesController->RequestPageSceneLoad(Page('C'));
    EXPECT_EQ(events, (Names{"->A:none", "A>B:none"}));  // raised at once by the cancellation
    Settle();
    EXPECT_EQ(events, (Names{"->A:none", "A>B:none", "B>C:none"}));
    EXPECT_EQ(History(), (Names{"A", "B", "C"}));
}

TEST_F(PageSceneControllerTest, TheBackKeyGoesBackOnlyOnClosablePagesWithoutPopUps) {
    Initialize();
    Settle();
    PressBack();  // the initial page forbids it
    Settle();
    EXPECT_EQ(events, (Names{"->A:none"}));
    pagesController->RequestPageSceneLoad(Page('B'));
    Settle();
    popUpController->Load(PopUp("Z"), LoadPopUpMode::Immediate);  // not closable
    PressBack();
    Settle();
    EXPECT_EQ(pagesController->CurrentScene()->SceneName(), "B");
    popUpController->Unload(PopUp("Z"));
    // No settle is needed after the unload: without Z in its stack the key works for the page
    // again.
    PressBack();
    Settle();
    EXPECT_EQ(events.back(), "B>A:BackGesture");
}

TEST_F(PageSceneControllerTest, OneBackPressClosesTheLastClosablePopUpAndGoesBack) {
    Initialize();
    Settle();
    pagesController->RequestPageSceneLoad(Page('B'));
    Settle();
    popUpController->Load(PopUp("X"), LoadPopUpMode::Immediate);
    Settle();
    // Closing the pop-up does not use up the press; the same one also takes the page from B to A.
    PressBack();
    Settle();
    EXPECT_TRUE(popUpController->IsEmpty());
    EXPECT_EQ(events.back(), "B>A:BackGesture");
}

// Unload on a page loader means going back, and it acts only while its own page is current: the
// loader of C leaves B in place, the loader of B returns to A.
TEST_F(PageSceneControllerTest, APageLoaderUnloadsOnlyItsCurrentPage) {
    Initialize();
    Settle();
    pagesController->RequestPageSceneLoad(Page('B'));
    Settle();
    PageSceneLoader other(pagesController, Page('C'));
    other.Unload();
    Settle();
    EXPECT_EQ(pagesController->CurrentScene()->SceneName(), "B");
    PageSceneLoader current(pagesController, Page('B'));
    current.Unload();
    Settle();
    EXPECT_EQ(pagesController->CurrentScene()->SceneName(), "A");
    current.Load(std::string("button"));
    Settle();
    EXPECT_EQ(events.back(), "A>B:button");
}

TEST_F(PageSceneControllerTest, DisposeEndsAWaitingChangeAndClearsThePages) {
    Initialize();
    Settle();
    pagesController->RequestPageSceneLoad(Page('B'));
    // The checks follow without a settle, so Dispose itself must raise the event, empty the
    // history and turn the flag of B off.
    pagesController->Dispose();
    EXPECT_EQ(events, (Names{"->A:none", "A>B:none"}));
    EXPECT_TRUE(pagesController->History().empty());
    EXPECT_EQ(pagesController->CurrentScene(), nullptr);
    EXPECT_FALSE(Wanted("B"));
}

}  // namespace
}  // namespace Qor::SceneManagement
