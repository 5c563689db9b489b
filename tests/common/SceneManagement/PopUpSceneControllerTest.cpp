/*
 * Checks how the pop-up controller keeps a stack for each layer, decides which pop-ups and
 * background are wanted, announces requests and answers the back key. Load and Unload change the
 * stacks at once, whereas the scene flags follow later in the frame, so tests of flags run frames
 * first and tests of stacks need not. An immediate pop-up becomes the head of its layer, and a
 * delayed one is placed by priority. Expected stacks are listed from the head down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/SceneManagement/PopUpSceneLoader.h"
#include "platform/input/InputState.h"
#include "platform/ui/UISystem.h"
#include "tests/common/SceneManagement/ControllersTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::SceneManagement {
namespace {

using Names = std::vector<std::string>;

class PopUpSceneControllerTest : public Testing::ControllersTest {};

struct StackCase {
    const char* name;
    // Applied in order with no frame between them; the mode beside an unload is not used.
    std::vector<std::pair<std::string, LoadPopUpMode>> loads;  // "-X" unloads X
    // Head first: X and then Y, both immediate, give Y, X.
    Names layer0;
    // In the fixed order X, Y, Z, Own in which the test collects them, not in stack order.
    Names shown;  // the pop-ups whose flags are true
    // Whether the BG scene is wanted, which depends on the whole stack and not just on its head.
    bool background;
};

class PopUpStacks : public Testing::ControllersTest,
                    public ::testing::WithParamInterface<StackCase> {};

TEST_P(PopUpStacks, FollowTheRequests) {
    Initialize();
    Settle();
    for (const auto& [name, mode] : GetParam().loads) {
        // The minus sign is cut off before the lookup, so a pop-up whose own name begins with one
        // could not be loaded by this table.
        if (name[0] == '-')
            popUpController->Unload(PopUp(name.substr(1)));
        else
            popUpController->Load(PopUp(name), mode);
    }
    // One settle after the whole list, so the flags are judged from the final stack and not from
    // the steps on the way.
    Settle();
    EXPECT_EQ(Stack(0), GetParam().layer0);
    Names shown;
    for (const char* name : {"X", "Y", "Z", "Own"})
        if (Wanted(name)) shown.emplace_back(name);
    EXPECT_EQ(shown, GetParam().shown);
    EXPECT_EQ(Wanted("BG"), GetParam().background);
    for (const auto& name : shown) EXPECT_TRUE(loader->loaded.contains(name)) << name;
}

constexpr auto Now = LoadPopUpMode::Immediate;
constexpr auto Later = LoadPopUpMode::Delayed;

// A delayed entry goes before the first one of lower priority: Z (5) added to Y, X (both 0)
// becomes the head, while Y (0) added to X (0) finds none lower and goes last. X waiting under Own
// still wants the background, which stays away when Own is alone. X loaded twice holds two
// entries, and one unload removes one of them.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopUpStacks,
    ::testing::Values(
        StackCase{"ImmediateGoesOnTop", {{"X", Now}, {"Y", Now}}, {"Y", "X"}, {"Y"}, true},
        StackCase{"ClosingTheTopShowsTheOneUnder",
                  {{"X", Now}, {"Y", Now}, {"-Y", Now}},
                  {"X"},
                  {"X"},
                  true},
        StackCase{"DelayedEqualPrioritiesQueueBehind",
                  {{"X", Now}, {"Y", Later}},
                  {"X", "Y"},
                  {"X"},
                  true},
        StackCase{"DelayedHigherPriorityBecomesTheHead",
                  {{"X", Now}, {"Y", Now}, {"Z", Later}},
                  {"Z", "Y", "X"},
                  {"Z"},
                  true},
        StackCase{"LoadedTwiceUnloadedOnceStaysShown",
                  {{"X", Now}, {"X", Now}, {"-X", Now}},
                  {"X"},
                  {"X"},
                  true},
        StackCase{"AWaitingPopUpWithoutBackdropWantsTheBackground",
                  {{"X", Now}, {"Own", Now}},
                  {"Own", "X"},
                  {"Own"},
                  true},
        StackCase{"OwnBackdropsOnlyKeepTheBackgroundAway", {{"Own", Now}}, {"Own"}, {"Own"}, false},
        StackCase{"UnloadingWhatIsNotOpenChangesNothing", {{"-X", Now}}, {}, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopUpSceneControllerTest, ADelayedPopUpGoesBeforeTheFirstLowerPriority) {
    Initialize();
    popUpController->Load(PopUp("Z"), LoadPopUpMode::Immediate);  // priority 5
    popUpController->Load(PopUp("X"), LoadPopUpMode::Delayed);    // 0
    // X and Y tie at 0, so Y does not pass X and the order of the requests is kept.
    popUpController->Load(PopUp("Y"), LoadPopUpMode::Delayed);    // 0
    EXPECT_EQ(Stack(0), (Names{"Z", "X", "Y"}));
    popUpController->Unload(PopUp("X"));
    // The same pop-up may stand in a layer more than once; the Z already there is neither moved
    // nor replaced.
    popUpController->Load(PopUp("Z"), LoadPopUpMode::Delayed);  // 5 on [Z(5), Y(0)]: between them
    EXPECT_EQ(Stack(0), (Names{"Z", "Z", "Y"}));
}

TEST_F(PopUpSceneControllerTest, FlagsChangeAtThePostLateUpdatePointAndIsEmptyAtOnce) {
    Initialize();
    Settle();
    popUpController->Load(PopUp("X"), LoadPopUpMode::Immediate);
    // IsEmpty answers from the stacks, which Load has already changed, while the flag of X is
    // still false until the frame has run. Layer 3 holds nothing and counts as empty.
    EXPECT_FALSE(popUpController->IsEmpty());
    EXPECT_FALSE(popUpController->IsEmpty(0));
    EXPECT_TRUE(popUpController->IsEmpty(3));
    EXPECT_FALSE(Wanted("X"));
    engine.Loop();
    engine.Step(Dt);
    EXPECT_TRUE(Wanted("X"));
    EXPECT_TRUE(Wanted("BG"));
}

TEST_F(PopUpSceneControllerTest, EveryRequestIsAnnouncedAlsoForWhatIsNotOpen) {
    Initialize();
    Names seen;
    auto loaded = popUpController->OnPopUpLoaded().Subscribe(
        [&seen](const PopUpSceneController::PopUpLoaded& e) {
            seen.push_back("+" + e.scene->SceneName() + ":" + e.source.value_or("none"));
        });
    auto unloaded =
        popUpController->OnPopUpUnloaded().Subscribe([&seen](const std::shared_ptr<IScene>& scene) {
            seen.push_back("-" + scene->SceneName());
        });
    PopUpSceneLoader loader(popUpController, PopUp("X"), LoadPopUpMode::Immediate);
    loader.Load(std::string("shop"));
    popUpController->Unload(PopUp("Y"));
    popUpController->Load(PopUp("Y"), LoadPopUpMode::Immediate);
    popUpController->Load(PopUp("W"), LoadPopUpMode::Immediate);
    // Goes through the layers upwards and through each from its head: layer 0 holds Y, X and layer
    // 1 holds W, which gives -Y, -X, -W.
    popUpController->UnloadAll();
    EXPECT_EQ(seen, (Names{"+X:shop", "-Y", "+Y:none", "+W:none", "-Y", "-X", "-W"}));
    EXPECT_TRUE(popUpController->IsEmpty());
}

TEST_F(PopUpSceneControllerTest, MisuseIsRefused) {
    Initialize();
    EXPECT_THROW_MESSAGE(
        popUpController->Load(PopUp("X"), static_cast<LoadPopUpMode>(2)),
        Platform::ArgumentOutOfRangeException,
        "Specified argument was out of the range of valid values. Actual value was 2.");
    // The refused call must leave nothing behind in a stack.
    EXPECT_TRUE(popUpController->IsEmpty());
    // B is a page, so the lookup among the pop-ups does not find it.
    EXPECT_THROW_MESSAGE(popUpController->Load(Page('B'), LoadPopUpMode::Immediate),
                         Platform::KeyNotFoundException,
                         "The given key 'B' was not present in the dictionary.");
}

TEST_F(PopUpSceneControllerTest, TheBackKeyClosesTheHighestClosableHeadAndPassesOverTheOthers) {
    Initialize();
    popUpController->Load(PopUp("X"), LoadPopUpMode::Immediate);    // layer 0, closable
    popUpController->Load(PopUp("W"), LoadPopUpMode::Immediate);    // layer 1, not closable
    popUpController->Load(PopUp("Neg"), LoadPopUpMode::Immediate);  // layer -1: never searched
    // W is in the higher layer but cannot be closed, so the search moves down and closes X. The
    // second press finds no closable head in the layers it searches and changes nothing.
    PressBack();
    EXPECT_EQ(Stack(0), Names{});
    EXPECT_EQ(Stack(1), Names{"W"});
    PressBack();
    EXPECT_EQ(Stack(1), Names{"W"});
    EXPECT_EQ(Stack(-1), Names{"Neg"});
}

TEST_F(PopUpSceneControllerTest, ADisposedControllerStopsCheckingTheBackKey) {
    Initialize();
    popUpController->Dispose();
    // Load still fills the stack after Dispose, which lets the test see that the press closed
    // nothing.
    popUpController->Load(PopUp("X"), LoadPopUpMode::Immediate);
    PressBack();
    EXPECT_EQ(Stack(0), Names{"X"});
}

// Without a reader of its own the controller reads the back key of its own engine's UI system,
// not of whichever engine is current.
TEST_F(PopUpSceneControllerTest, WithoutAReaderTheBackKeyIsTheOneOfItsOwnEngine) {
    // With an empty reader the key has to come from a UI system, so this test sets input states
    // instead of calling PressBack.
    popUpController->SetBackKeyReader({});
    Platform::UI::UISystem ui(engine);
    Platform::Engine::Engine other;  // the current engine from here on
    Platform::UI::UISystem otherUi(other);
    Platform::Input::InputState back;
    back.backPressed = true;
    otherUi.GetInput().SetState(back);
    Initialize();
    popUpController->Load(PopUp("X"), LoadPopUpMode::Immediate);
    // Here the key is down only on the other engine, so X must survive these frames.
    Step(2);
    EXPECT_EQ(Stack(0), Names{"X"});
    ui.GetInput().SetState(back);
    Step();
    EXPECT_EQ(Stack(0), Names{});
}

}  // namespace
}  // namespace Qor::SceneManagement
