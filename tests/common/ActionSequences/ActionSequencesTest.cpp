/*
 * Drives an ActionSequenceManager through a hand-stepped frame loop and checks when its sequences
 * run, in what order and how they end. Most tests put callbacks or tasks into sequences fetched by
 * key, run a frame so the manager starts them, then settle the tasks by name and compare the
 * shared log. The name ties these steps together: Work opens a completion source under it once the
 * task starts, and Finish or Fail settles and removes that source. A task must therefore have
 * started before its name can be finished. The last test uses a bare ActionSequence without a
 * manager.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/ActionSequences/ActionSequence.h"
#include "common/ActionSequences/ActionSequenceManager.h"
#include "common/ActionSequences/IActionSequenceExtensions.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/FrameLoop.h"

namespace Qor::ActionSequences {
namespace {

using Platform::Tasks::CompletionSource;
using Platform::Tasks::FramePhase;
using Platform::Tasks::Task;

// A frame loop, a manager on its post-late-update point, a log of what ran and completion
// sources the test finishes by hand.
class ActionSequencesTest : public ::testing::Test {
protected:
    ActionSequencesTest() { manager->Initialize(); }
    // DisposingEndsTheLoop has already disposed the manager when this runs, so a second Dispose
    // has to be harmless.
    ~ActionSequencesTest() override { manager->Dispose(); }

    // A task function that logs "<name> start" and ends when `Finish(name)` is called.
    IActionSequence::TaskFunction Work(const std::string& name) {
        // The body runs when the sequence reaches the task, not when it is inserted, so a step
        // that is never reached leaves no log line and no entry in `pending`.
        return [this, name]() -> Task<void> {
            log.push_back(name + " start");
            // emplace keeps an entry that is already there, so two running tasks of one name would
            // share a completion source. Give tasks that overlap different names.
            auto [it, added] = pending.emplace(name, CompletionSource<>());
            return it->second.Task();
        };
    }
    IActionSequence::Callback Note(const std::string& name) {
        return [this, name] { log.push_back(name); };
    }
    void Finish(const std::string& name) {
        // The steps that follow can run inside SetResult and add their own entries before it
        // returns, which is why the tests read the log right after Finish. The erase comes
        // afterwards, so a following step must not reuse this name. A name that has not started
        // makes at() throw.
        pending.at(name).SetResult();
        pending.erase(name);
    }
    void Fail(const std::string& name) {
        pending.at(name).SetException(
            std::make_exception_ptr(Platform::InvalidOperationException("The reward is gone.")));
        pending.erase(name);
    }
    void RunFrame() { loop.RunFrame(1.0f / 60.0f); }

    // Declared first, so it is destroyed last and still captures what the loop and the manager log
    // while they go away.
    Platform::LogCapture capture;
    Platform::Tasks::FrameLoop loop;
    std::shared_ptr<ActionSequenceManager> manager =
        std::make_shared<ActionSequenceManager>(FramePhase::PostLateUpdate);
    std::vector<std::string> log;
    // A std::map keeps references to its entries valid when others are added, which matters
    // because SetResult is called on an entry while later steps may insert theirs.
    std::map<std::string, CompletionSource<>> pending;
};

TEST_F(ActionSequencesTest, ContributorsOfOneKeyShareTheSequenceWhichRunsOnceAtTheNextPoint) {
    IActionSequence& first = manager->Get("rewards");
    IActionSequence& second = manager->Get("rewards");
    EXPECT_EQ(&first, &second);
    // Two Gets of one key count once, and the sequence counts from Get on, before it has run
    // anything.
    EXPECT_EQ(manager->RunningSequenceCount(), 1);
    InsertCallback(first, 0, Note("ran"));
    EXPECT_TRUE(log.empty());
    RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"ran"}));
    RunFrame();
    EXPECT_EQ(log.size(), 1u);
    // The same key next frame is a new build (the used sequence was pooled and is handed out).
    EXPECT_EQ(manager->PooledCount(), 1u);
    manager->Get("rewards");
    EXPECT_EQ(manager->PooledCount(), 0u);
}

TEST_F(ActionSequencesTest, SubStepsRunInTurnAndTheTasksOfOneTogether) {
    IActionSequence& sequence = manager->Get(1);
    Insert(sequence, 0, 0, Work("a"));
    Insert(sequence, 0, 0, Work("b"));
    Insert(sequence, 0, 1, Work("c"));
    Insert(sequence, 1, Work("d"));
    // Added after the task of the same sub-step, yet logged before "c start": a sub-step's
    // callbacks run before its tasks start.
    InsertCallback(sequence, 0, 1, Note("c callback"));
    RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"a start", "b start"}));
    Finish("a");
    EXPECT_EQ(log.size(), 2u);  // b still runs
    Finish("b");
    EXPECT_EQ(log, (std::vector<std::string>{"a start", "b start", "c callback", "c start"}));
    Finish("c");
    EXPECT_EQ(log.back(), "d start");
    Finish("d");
    EXPECT_EQ(manager->RunningSequenceCount(), 0);
}

// Count is used as a real step here, index 2, and ChainCallback puts "counted" into it.
enum class Steps { Show = 0, Fly = 1, Count = 2 };

TEST_F(ActionSequencesTest, ChainFollowsAndGroupJoinsTheStepsLastSubStep) {
    IActionSequence& sequence = manager->Get("pop-up");
    EXPECT_EQ(sequence.Count(1), 0);
    Group(sequence, Steps::Fly, Work("fly"));    // an empty step: sub-step 0
    Group(sequence, Steps::Fly, Work("trail"));  // joins it
    Chain(sequence, Steps::Fly, Work("land"));   // after them: sub-step 1
    // Joins sub-step 1, the one "land" opened, so "landing" is logged only after both tasks of
    // sub-step 0 have ended.
    GroupCallback(sequence, Steps::Fly, Note("landing"));
    ChainCallback(sequence, Steps::Count, Note("counted"));
    // Count gives sub-steps, not entries: the step holds four entries in two sub-steps.
    EXPECT_EQ(sequence.Count(IndexOf(Steps::Fly)), 2);
    RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"fly start", "trail start"}));
    Finish("fly");
    Finish("trail");
    EXPECT_EQ(log, (std::vector<std::string>{"fly start", "trail start", "landing", "land start"}));
    Finish("land");
    EXPECT_EQ(log.back(), "counted");
}

TEST_F(ActionSequencesTest, AChildRunsInFullWithinItsParentsStep) {
    IActionSequence& parent = manager->Get("screen");
    // Steps 0 and 1 stay empty and cost no extra frame: step 2 starts within the first RunFrame.
    Insert(parent, 2, 0, Work("step 2"));
    IActionSequence& child = manager->GetNested("icons", "screen", 2);
    // Asking again for the same child, parent and step gives the same sequence and does not add it
    // to the step a second time.
    EXPECT_EQ(&manager->GetNested("icons", "screen", 2), &child);
    Insert(child, 0, Work("icon 1"));
    Insert(child, 1, Work("icon 2"));
    Insert(parent, 3, Work("step 3"));
    RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"step 2 start", "icon 1 start"}));
    Finish("icon 1");
    Finish("step 2");
    EXPECT_EQ(log.back(), "icon 2 start");  // step 3 waits for the whole child
    Finish("icon 2");
    EXPECT_EQ(log.back(), "step 3 start");
    Finish("step 3");
    EXPECT_EQ(manager->RunningSequenceCount(), 0);
    EXPECT_EQ(manager->PooledCount(), 2u);  // the parent and the child
}

TEST_F(ActionSequencesTest, TheRunningFlagFollowsTheSequencesAndThePoolKeepsThem) {
    std::vector<bool> running;
    auto subscription = manager->IsAnySequenceRunning().Subscribe(
        [&running](const bool& r) { running.push_back(r); });
    Insert(manager->Get("a"), 0, Work("a"));
    Insert(manager->Get("b"), 0, Work("b"));
    RunFrame();
    Finish("a");
    // Subscribing delivers the current value, false. Two sequences then give a single true, and
    // ending "a" adds nothing while "b" still runs.
    EXPECT_EQ(running, (std::vector<bool>{false, true}));
    Finish("b");
    EXPECT_EQ(running, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(manager->PooledCount(), 2u);
    // The next frame's sequences come from the pool, emptied.
    IActionSequence& reused = manager->Get("c");
    EXPECT_EQ(reused.Count(0), 0);
    EXPECT_EQ(manager->PooledCount(), 1u);
}

TEST_F(ActionSequencesTest, AFailingSequenceStopsCountingReturnsToThePoolAndIsLogged) {
    std::vector<bool> running;
    auto subscription = manager->IsAnySequenceRunning().Subscribe(
        [&running](const bool& r) { running.push_back(r); });
    IActionSequence& sequence = manager->Get("claim");
    Insert(sequence, 0, Work("grant"));
    Insert(sequence, 1, Work("never"));
    RunFrame();
    Fail("grant");
    EXPECT_EQ(log, (std::vector<std::string>{"grant start"}));  // the run ended there
    EXPECT_EQ(running, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(manager->PooledCount(), 1u);
    const auto errors = capture.Messages(Platform::LogLevel::Exception);
    ASSERT_EQ(errors.size(), 1u);
    // The text is searched for as a part, so the rest of the log entry may change freely.
    EXPECT_NE(errors[0].find("The reward is gone."), std::string::npos);
    // The pooled sequence comes back empty.
    EXPECT_EQ(manager->Get("next").Count(1), 0);
}

TEST_F(ActionSequencesTest, AFailingChildFailsItsParentAndBothAreReturned) {
    IActionSequence& parent = manager->Get("screen");
    Insert(manager->GetNested("icons", "screen", 0), 0, Work("icon"));
    Insert(parent, 1, Work("after"));
    RunFrame();
    Fail("icon");
    // "after" is missing because the child's failure ends the parent before its step 1.
    EXPECT_EQ(log, (std::vector<std::string>{"icon start"}));
    EXPECT_EQ(manager->RunningSequenceCount(), 0);
    EXPECT_EQ(manager->PooledCount(), 2u);
}

TEST_F(ActionSequencesTest, DisposingEndsTheLoop) {
    manager->Dispose();
    // Get and InsertCallback still work on a disposed manager; the callback just never runs, and
    // nothing is logged as an exception.
    InsertCallback(manager->Get("late"), 0, Note("ran"));
    RunFrame();
    RunFrame();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(capture.Messages(Platform::LogLevel::Exception).empty());
}

// The parameter named by the ArgumentOutOfRangeException that `call` throws, with its text.
template <class Call>
std::string RefusedArgument(Call call) {
    // Other exception types pass through and fail the test, so "none" means that the call returned
    // normally.
    try {
        call();
    } catch (const Platform::ArgumentOutOfRangeException& error) {
        return error.ParamName() + ": " + error.what();
    }
    return "none";
}

TEST(ActionSequence, ANegativeIndexIsRefused) {
    ActionSequence sequence;
    EXPECT_EQ(RefusedArgument([&] { sequence.Insert(-1, 0, {}); }),
              "index: Specified argument was out of the range of valid values.");
    EXPECT_EQ(RefusedArgument([&] { sequence.InsertCallback(0, -2, {}); }),
              "subIndex: Specified argument was out of the range of valid values.");
    EXPECT_EQ(RefusedArgument([&] { sequence.Count(-1); }),
              "index: Specified argument was out of the range of valid values.");
    // A step that was never filled counts as 0; the refusal is for negative indices.
    EXPECT_EQ(sequence.Count(3), 0);
}

}  // namespace
}  // namespace Qor::ActionSequences
