/*
 * Drives the rewards pop-up controller frame by frame and checks when pop-ups open, how they queue
 * and how each Show task ends. The loader and the fixture's subscriptions write into one shared
 * journal, so a single comparison covers the order of scene loads, flag changes and title changes.
 * Tests call Show, run a frame or some of its phases, then close, dispose or destroy the
 * controller and look at the task. Errors are observed through a recording crash reporter, the
 * captured log or the task itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/Bootstrap/ICrashReporter.h"
#include "common/Inventory/InventoryItem.h"
#include "common/Inventory/RewardsPopUp/RewardsPopUpController.h"
#include "common/Inventory/RewardsPopUp/RewardsPopUpControllerReactiveAsset.h"
#include "common/Inventory/SerializableInventoryItemCollection.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "common/SceneManagement/Scene.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/FrameLoop.h"
#include "platform/tasks/Task.h"
#include "tests/support/Assertions.h"

namespace Qor::Items {
namespace {

using Platform::Tasks::FramePhase;
using Platform::Tasks::Task;
using Journal = std::vector<std::string>;
using ItemPointer = IRewardsPopUpController::ItemPointer;

// A loader that writes "load <scene>" and "unload <scene>" to the journal; it can be told to
// throw on its next load.
class JournalLoader final : public SceneManagement::ISceneLoader {
public:
    explicit JournalLoader(std::shared_ptr<Journal> journal)
        : journal(std::move(journal)),
          scene(std::make_shared<SceneManagement::Scene>(
              "s_RewardsPopUp", std::make_shared<Platform::Rx::ReactiveProperty<bool>>(false))) {}

    void Load(std::optional<std::string> source) override {
        // Written before the possible throw, so a failed load leaves its line in the journal too.
        journal->push_back("load " + scene->SceneName() + (source ? " from " + *source : ""));
        if (failNextLoad) {
            // Reset before throwing, so one request fails one load and the following load
            // succeeds.
            failNextLoad = false;
            throw Platform::InvalidOperationException("the pop-up scene cannot load");
        }
    }
    void Unload() override { journal->push_back("unload " + scene->SceneName()); }
    const std::shared_ptr<SceneManagement::IScene>& Scene() const override { return scene; }

    bool failNextLoad = false;

private:
    std::shared_ptr<Journal> journal;
    // Held as a pointer to the interface, because Scene() returns a reference to this very field.
    // With a pointer to the concrete type, the conversion would make a temporary and the reference
    // would dangle.
    std::shared_ptr<SceneManagement::IScene> scene;
};

// Keeps the error kind with the message, so a test can tell a null-reference record.
class RecordingCrashReporter final : public Bootstrapping::ICrashReporter {
public:
    void Log(std::string_view message) override { lines.emplace_back(message); }
    void RecordException(std::exception_ptr error) override {
        // An exception_ptr does not reveal its type, so it is rethrown and sorted by the handlers.
        // The null-reference handler comes first, or the general one could take its errors.
        try {
            std::rethrow_exception(error);
        } catch (const Platform::NullReferenceException& nullReference) {
            reports.push_back(std::string("null reference: ") + nullReference.what());
        } catch (const std::exception& other) {
            reports.push_back(std::string("other: ") + other.what());
        }
    }

    Journal lines;
    Journal reports;
};

ItemPointer Item(const char* id, double amount) {
    return std::make_shared<const InventoryItem>(id, BigDouble(amount));
}

// Joins the rewards as id:amount with commas, for example "soft-currency:1000,gear-chest-keys:2".
// Amounts are cut to whole numbers, so 2.9 would read 2, and an empty list gives an empty string.
std::string Describe(const std::vector<ItemPointer>& rewards) {
    std::string text;
    for (const ItemPointer& reward : rewards)
        text += (text.empty() ? "" : ",") + reward->UniqueId() + ":" +
                std::to_string(static_cast<int>(reward->Amount().ToDouble()));
    return text;
}

// Awaits a Show and then writes what the caller sees: "<title> closed, open <flag>".
Task<void> AwaitShow(std::shared_ptr<RewardsPopUpController> controller, Task<void> show,
                     std::shared_ptr<Journal> journal) {
    // The parameters are taken by value so that the coroutine keeps its own controller, task and
    // journal while it is suspended here.
    co_await std::move(show);
    // Reads the flag at the moment of resumption, which shows how far closing had got when the
    // caller continued.
    journal->push_back(controller->Title().Value() + " closed, open " +
                       (controller->IsPopUpOpen().Value() ? "true" : "false"));
}

class RewardsPopUp : public ::testing::Test {
protected:
    RewardsPopUp() {
        subscriptions.push_back(controller->IsPopUpOpen().Subscribe([this](const bool& open) {
            journal->push_back(std::string("open ") + (open ? "true" : "false"));
        }));
        subscriptions.push_back(controller->Title().Subscribe(
            [this](const std::string& title) { journal->push_back("title " + title); }));
        // Drops whatever was written while subscribing, such as the current values, so each test
        // starts from an empty journal.
        journal->clear();
    }

    void Frame() { loop.RunFrame(1.0f / 60.0f); }
    // Runs the phases of a new frame up to and including `last`.
    void FrameUpTo(FramePhase last) {
        loop.BeginFrame(1.0f / 60.0f);
        for (int phase = 0; phase <= static_cast<int>(last); ++phase)
            loop.RunPhase(static_cast<FramePhase>(phase));
    }
    // Completes a frame begun with FrameUpTo. Pass the phase after the last one that ran, since
    // the given phase itself is run and would otherwise run twice.
    void FinishFrameFrom(FramePhase first) {
        for (int phase = static_cast<int>(first); phase < Platform::Tasks::FramePhaseCount; ++phase)
            loop.RunPhase(static_cast<FramePhase>(phase));
    }
    // Empties the shared vector and leaves the pointer alone, so the loader and the subscriptions
    // go on writing to the same journal. Each call returns just what was added since the previous
    // one.
    Journal Take() { return std::exchange(*journal, {}); }

    // Declared first, so it exists before the controller is built and is destroyed after it.
    Platform::LogCapture capture;
    Platform::Tasks::FrameLoop loop;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::shared_ptr<JournalLoader> loader = std::make_shared<JournalLoader>(journal);
    std::shared_ptr<RecordingCrashReporter> reporter = std::make_shared<RecordingCrashReporter>();
    std::shared_ptr<RewardsPopUpController> controller =
        std::make_shared<RewardsPopUpController>(loader, reporter);
    // Declared last and therefore destroyed first, while the journal that the callbacks write to
    // through this fixture still exists.
    std::vector<Platform::Rx::Disposable> subscriptions;
};

TEST_F(RewardsPopUp, OpensAtTheEndOfTheFrameInTheStatedOrder) {
    // Show is called in the middle of a frame, after Update, and the two phases run by hand next
    // must leave the journal empty. The opening belongs to LastPostLateUpdate.
    FrameUpTo(FramePhase::Update);
    Task<void> show = controller->Show({Item("soft-currency", 1000), Item("gear-chest-keys", 2)},
                                       "Instant income");
    loop.RunPhase(FramePhase::LateUpdate);
    loop.RunPhase(FramePhase::PostLateUpdate);
    EXPECT_TRUE(Take().empty());
    loop.RunPhase(FramePhase::LastPostLateUpdate);
    EXPECT_EQ(Take(), (Journal{"open true", "title Instant income", "load s_RewardsPopUp"}));
    EXPECT_EQ(Describe(controller->Rewards()), "soft-currency:1000,gear-chest-keys:2");
    EXPECT_FALSE(show.IsCompleted());

    Frame();
    EXPECT_FALSE(show.IsCompleted());
    controller->ClosePopUp();
    // The task completes within ClosePopUp itself, with no further frame run.
    EXPECT_TRUE(show.IsCompletedSuccessfully());
    EXPECT_EQ(Take(), (Journal{"unload s_RewardsPopUp", "open false"}));
    EXPECT_EQ(controller->Title().Value(), "Instant income");  // kept after closing
    EXPECT_EQ(controller->Rewards().size(), 2u);
    EXPECT_TRUE(reporter->reports.empty());
    EXPECT_TRUE(reporter->lines.empty());
}

TEST_F(RewardsPopUp, TheAwaitingCallerContinuesInsideCloseWhileThePopUpStillReadsOpen) {
    Task<void> caller =
        AwaitShow(controller, controller->Show({Item("hard-currency", 5)}, "A"), journal);
    Frame();
    Take();
    controller->ClosePopUp();
    // The caller's line comes first: closing resumes the awaiting code before it unloads the scene
    // and before the flag turns false. Code placed after an awaited Show therefore still reads the
    // pop-up as open.
    EXPECT_EQ(Take(), (Journal{"A closed, open true", "unload s_RewardsPopUp", "open false"}));
    EXPECT_TRUE(caller.IsCompletedSuccessfully());
}

TEST_F(RewardsPopUp, RequestsOfOneFrameOpenOneAfterAnotherEachWithItsOwnContent) {
    Task<void> first = controller->Show({Item("soft-currency", 1)}, "First");
    Task<void> second = controller->Show({Item("hard-currency", 2)}, "Second");
    Task<void> third = controller->Show(std::vector<ItemPointer>{}, "Third");
    // Three requests are pending, yet this frame opens just the first.
    Frame();
    EXPECT_EQ(Take(), (Journal{"open true", "title First", "load s_RewardsPopUp"}));
    Frame();
    Frame();
    EXPECT_TRUE(Take().empty());  // the others wait while it is open

    controller->ClosePopUp();
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    Take();
    // Stops one phase short of Update to show that a waiting request does not open as soon as the
    // previous pop-up closes, nor in an early phase.
    FrameUpTo(FramePhase::EarlyUpdate);
    EXPECT_TRUE(Take().empty());
    loop.RunPhase(FramePhase::Update);  // the next update point opens the next one, alone
    EXPECT_EQ(Take(), (Journal{"open true", "title Second", "load s_RewardsPopUp"}));
    EXPECT_EQ(Describe(controller->Rewards()), "hard-currency:2");
    // Finishes the frame that was started by phases, so that the next Frame() begins a new one.
    FinishFrameFrom(FramePhase::LateUpdate);

    controller->ClosePopUp();
    Frame();
    EXPECT_EQ(controller->Title().Value(), "Third");
    EXPECT_TRUE(controller->Rewards().empty());  // an empty list opens with no rewards
    EXPECT_TRUE(controller->IsPopUpOpen().Value());
    controller->ClosePopUp();
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_TRUE(third.IsCompletedSuccessfully());
}

TEST_F(RewardsPopUp, ARequestMadeWhileOneIsOpenWaitsForItToClose) {
    Task<void> first = controller->Show({Item("soft-currency", 1)}, "First");
    Frame();
    // Requested in a later frame than the first, with that one still open, so it has to wait for
    // the close and not merely for the next frame.
    Task<void> later = controller->Show({Item("soft-currency", 3)}, "Later");
    Frame();
    Frame();
    EXPECT_EQ(controller->Title().Value(), "First");
    controller->ClosePopUp();
    Frame();
    EXPECT_EQ(controller->Title().Value(), "Later");
    EXPECT_EQ(Describe(controller->Rewards()), "soft-currency:3");
    EXPECT_FALSE(later.IsCompleted());
}

// One row of the closing test: what to do, then the exact reports, log lines and number of unloads
// expected.
struct CloseCase {
    const char* name;
    bool openFirst;
    int closes;
    Journal reports;
    Journal lines;
    int unloads;
};

// GoogleTest finds this by argument-dependent lookup to print a parameter, so it must stay in the
// namespace of CloseCase.
void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class ClosingWithNothingOpen : public RewardsPopUp,
                               public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingWithNothingOpen, RecordsTheNullCompletionAndUnloadsTheLastSceneAgain) {
    const CloseCase& c = GetParam();
    // Declared outside the branch so that the task lives on through the closes. When nothing is
    // opened it stays a default task and is not examined.
    Task<void> show;
    if (c.openFirst) {
        show = controller->Show({Item("soft-currency", 1)}, "Old title");
        Frame();
    }
    Take();
    // With two closes after one pop-up, the first ends it normally and the second finds no
    // completion source, which gives one report but two unloads. With one close and no earlier
    // pop-up, there is a report, a log line and no unload.
    for (int i = 0; i < c.closes; ++i) controller->ClosePopUp();
    EXPECT_EQ(reporter->reports, c.reports);
    EXPECT_EQ(reporter->lines, c.lines);
    int unloads = 0;
    // The comparison adds 1 for a match and 0 otherwise, so the title and flag lines in the
    // journal do not count.
    for (const std::string& line : *journal) unloads += line == "unload s_RewardsPopUp";
    EXPECT_EQ(unloads, c.unloads);
    EXPECT_FALSE(controller->IsPopUpOpen().Value());
}

// The row names become part of the test names, so they must be unique and free of spaces and
// punctuation. In the second row title and scene are blank in the messages because no Show has set
// them.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClosingWithNothingOpen,
    ::testing::Values(
        CloseCase{"TwiceAfterAPopUp",
                  true,
                  2,
                  {"null reference: Completion source is null when trying to close the rewards "
                   "pop-up for title: Old title | scene: s_RewardsPopUp."},
                  {},
                  2},
        CloseCase{"BeforeAnyPopUp",
                  false,
                  1,
                  {"null reference: Completion source is null when trying to close the rewards "
                   "pop-up for title:  | scene: ."},
                  {"No last scene loader found when trying to close the rewards pop-up for "
                   "title: ."},
                  0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardsPopUp, WithoutACrashReporterTheRecordsGoToTheEngineLog) {
    // Built without a reporter. The same two texts then reach the log, one as an exception and one
    // as a warning, without the "null reference: " prefix that the recording reporter adds.
    auto alone = std::make_shared<RewardsPopUpController>(loader);
    alone->ClosePopUp();
    EXPECT_EQ(capture.Messages(Platform::LogLevel::Exception),
              (Journal{"Completion source is null when trying to close the rewards pop-up for "
                       "title:  | scene: ."}));
    EXPECT_EQ(capture.Messages(Platform::LogLevel::Warning),
              (Journal{"No last scene loader found when trying to close the rewards pop-up for "
                       "title: ."}));
}

TEST_F(RewardsPopUp, ALoaderFailureEndsThatShowAndLeavesThePopUpFreeForTheNext) {
    loader->failNextLoad = true;
    Task<void> failed = controller->Show({Item("soft-currency", 1)}, "Broken");
    Task<void> next = controller->Show({Item("soft-currency", 2)}, "Next");
    Frame();
    // The loader's error reaches the caller through its own task, and the crash reporter stays
    // empty, as checked at the end.
    EXPECT_THROW_MESSAGE(failed.Get(), Platform::InvalidOperationException,
                         "the pop-up scene cannot load");
    // The failed one left the pop-up closed, so the next one opened at the same point.
    EXPECT_EQ(Take(), (Journal{"open true", "title Broken", "load s_RewardsPopUp", "open false",
                               "open true", "title Next", "load s_RewardsPopUp"}));
    EXPECT_TRUE(controller->IsPopUpOpen().Value());
    controller->ClosePopUp();
    EXPECT_TRUE(next.IsCompletedSuccessfully());
    EXPECT_TRUE(reporter->reports.empty());
}

TEST_F(RewardsPopUp, DisposeEndsTheOpenAndTheWaitingShowsCanceled) {
    Task<void> open = controller->Show({Item("soft-currency", 1)}, "Open");
    Task<void> waiting = controller->Show({Item("soft-currency", 2)}, "Waiting");
    Frame();
    // Cancels both the show that is open and the one still queued. A Show made afterwards comes
    // back already canceled.
    controller->Dispose();
    EXPECT_TRUE(open.IsCanceled());
    EXPECT_TRUE(waiting.IsCanceled());
    EXPECT_TRUE(controller->Show({Item("soft-currency", 3)}, "After").IsCanceled());
    Frame();
    // The title is unchanged after another frame, so neither the waiting request nor the late one
    // was opened.
    EXPECT_EQ(controller->Title().Value(), "Open");
}

TEST_F(RewardsPopUp, DestroyingTheControllerEndsItsShowsCanceled) {
    Task<void> open = controller->Show({Item("soft-currency", 1)}, "Open");
    Task<void> waiting = controller->Show({Item("soft-currency", 2)}, "Waiting");
    Frame();
    subscriptions.clear();
    // This destroys the controller only if no other owner is left, so the canceled tasks also show
    // that a pending Show does not keep its controller alive.
    controller.reset();
    EXPECT_TRUE(open.IsCanceled());
    EXPECT_TRUE(waiting.IsCanceled());
    // Runs a frame with the controller gone, since work left in the loop must not depend on it.
    Frame();
}

TEST_F(RewardsPopUp, ItemListsOfAnyKindAreShownAsCopiesInOrder) {
    const SerializableInventoryItemCollection configured =
        SerializableInventoryItemCollection::Parse("hard-currency:50,gear-chest-keys");
    Task<void> show = controller->Show(configured, "Daily reward");
    Frame();
    // The second entry was written without an amount and counts as 1.
    EXPECT_EQ(Describe(controller->Rewards()), "hard-currency:50,gear-chest-keys:1");
    // Compares addresses: the shown reward must be an object of its own, not the one inside the
    // configured collection.
    EXPECT_NE(controller->Rewards().front().get(), &configured.Items().front());
    controller->ClosePopUp();
}

TEST_F(RewardsPopUp, RefusesANullRewardAndANullLoader) {
    // One null entry refuses the whole request, although the first reward is valid.
    EXPECT_THROW_MESSAGE(controller->Show({Item("soft-currency", 1), nullptr}, "x").Get(),
                         Platform::ArgumentNullException, "Value cannot be null.");
    EXPECT_THROW_MESSAGE(RewardsPopUpController(nullptr), Platform::ArgumentNullException,
                         "Value cannot be null.");
    // A refused request must leave nothing queued, so a full frame opens no pop-up and loads no
    // scene.
    Frame();
    EXPECT_TRUE(Take().empty());
}

TEST(RewardsPopUpControllerReactiveAsset, HoldsTheControllerUnderItsInterface) {
    // The asset reports the interface as its value type, not the concrete controller.
    EXPECT_EQ(RewardsPopUpControllerReactiveAsset().GetValueType(),
              Type::Of<IRewardsPopUpController>());
}

}  // namespace
}  // namespace Qor::Items
