/*
 * Checks what a bootstrapper reports while it runs, when it ends and after a reset, alone and with
 * nested ones. Where a run has to stay open, its work is the task of a CompletionSource;
 * completing that resumes the run within the same call, so the checks follow directly and no
 * frames are stepped. Nested bootstrappers are stubs whose progress, result and reset count the
 * test controls or reads, or scripted ones where real nesting matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Bootstrap/BootstrapperAsset.h"
#include "common/ReactiveAssets/BasicTypes/IntReactiveAsset.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/tasks/Waits.h"
#include "tests/common/Bootstrap/BootstrapTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Tests {

using Bootstrapping::BootstrappingContainer;
using Bootstrapping::IBootstrapper;
using BootstrapTesting::Failed;
using BootstrapTesting::ScriptedBootstrapper;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::CompletionSource;
using Platform::Tasks::Task;

// A nested bootstrapper whose progress the test sets.
class StubBootstrapper final : public IBootstrapper {
public:
    Task<void> CompletedTask() const override { return Platform::Tasks::CompletedTask(); }
    Platform::Rx::IReadOnlyReactiveProperty<float>& Progress() override { return progress; }
    bool IsCompleted() const override { return false; }
    bool NeverTimeout() const override { return neverTimeout; }
    void Reset() override { ++resets; }
    // Ignores the container and the token and stays pending until the test completes or fails
    // `done`; cancelling the token does not end it.
    Task<void> Run(std::shared_ptr<BootstrappingContainer>, CancellationToken) override {
        return done.Task();
    }
    std::vector<std::shared_ptr<IBootstrapper>> GetNestedBootstrappers() const override {
        return {};
    }

    Platform::Rx::ReactiveProperty<float> progress{0.0f};
    CompletionSource<> done;
    bool neverTimeout = false;
    int resets = 0;
};

// Adds nothing but a type name of its own, which shows up in Name, in the log lines and in the
// reset error.
class ShopBootstrapper final : public ScriptedBootstrapper {
public:
    using ScriptedBootstrapper::ScriptedBootstrapper;
};

class BootstrapperTest : public ::testing::Test {
protected:
    LogCapture quiet;
    std::shared_ptr<BootstrappingContainer> container = std::make_shared<BootstrappingContainer>();
};

// Subscribing delivers the current value, 0, at once; the only further value is 1, when the work
// ends. Until then the flag and the completion task both stay open, although Run has already
// returned its task.
TEST_F(BootstrapperTest, WithoutNestedBootstrappersProgressJumpsFromZeroToOne) {
    CompletionSource<> work;
    auto bootstrapper = std::make_shared<ScriptedBootstrapper>(
        [&](ScriptedBootstrapper&, CancellationToken) { return work.Task(); });
    std::vector<float> seen;
    auto subscription =
        bootstrapper->Progress().Subscribe([&](const float& p) { seen.push_back(p); });
    Task<void> run = bootstrapper->Run(container, {});
    EXPECT_FALSE(bootstrapper->IsCompleted());
    EXPECT_FALSE(bootstrapper->CompletedTask().IsCompleted());
    work.SetResult();
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_TRUE(bootstrapper->IsCompleted());
    EXPECT_TRUE(bootstrapper->CompletedTask().IsCompletedSuccessfully());
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 1.0f}));
}

// Progress is the sum of the children's values divided by the number of entries plus one, the one
// being the parent's own work. Three entries give a divisor of 4: 0.5 / 4 = 0.125, then (0.5 +
// 1.0) / 4 = 0.375. When the work ends it becomes 1, though `a` is still at 0.5.
TEST_F(BootstrapperTest, NestedProgressCountsTheBootstrappersOwnShare) {
    auto a = std::make_shared<StubBootstrapper>();
    auto b = std::make_shared<StubBootstrapper>();
    CompletionSource<> work;
    auto parent = std::make_shared<ScriptedBootstrapper>(
        [&](ScriptedBootstrapper&, CancellationToken) { return work.Task(); });
    parent->nested = {a, nullptr, b};  // the empty entry counts, but adds nothing
    Task<void> run = parent->Run(container, {});
    a->progress.Set(0.5f);
    EXPECT_FLOAT_EQ(parent->Progress().Value(), 0.5f / 4.0f);
    b->progress.Set(1.0f);
    EXPECT_FLOAT_EQ(parent->Progress().Value(), 1.5f / 4.0f);
    work.SetResult();
    EXPECT_EQ(parent->Progress().Value(), 1.0f);
}

// Children alone cannot fill the progress: 7 / (7 + 1) = 0.875, and the last eighth comes with the
// parent's own work.
TEST_F(BootstrapperTest, SevenCompletedChildrenShowSevenEighths) {
    std::vector<std::shared_ptr<StubBootstrapper>> children;
    CompletionSource<> work;
    auto parent = std::make_shared<ScriptedBootstrapper>(
        [&](ScriptedBootstrapper&, CancellationToken) { return work.Task(); });
    for (int i = 0; i < 7; ++i) {
        children.push_back(std::make_shared<StubBootstrapper>());
        parent->nested.push_back(children.back());
    }
    Task<void> run = parent->Run(container, {});
    for (auto& child : children) child->progress.Set(1.0f);
    EXPECT_FLOAT_EQ(parent->Progress().Value(), 7.0f / 8.0f);
    work.SetResult();
    EXPECT_EQ(parent->Progress().Value(), 1.0f);
}

TEST_F(BootstrapperTest, LogsItsStartAndItsCompletionWithTheRealSecondsElapsed) {
    // The engine is built on this clock and the bootstrapper's elapsed time follows it, so 1.25
    // seconds pass without any waiting.
    auto clock = std::make_shared<Platform::Tasks::ManualRealTimeClock>();
    Platform::Engine::Engine engine(clock);
    CompletionSource<> work;
    auto bootstrapper = std::make_shared<ShopBootstrapper>(
        [&](ScriptedBootstrapper&, CancellationToken) { return work.Task(); });
    LogCapture log;
    Task<void> run = bootstrapper->Run(container, {});
    clock->Advance(1.25);
    work.SetResult();
    EXPECT_EQ(
        log.Messages(LogLevel::Information),
        (std::vector<std::string>{"Bootstrapper ShopBootstrapper starting",
                                  "Bootstrapper ShopBootstrapper completed in 1.25 seconds"}));
    EXPECT_EQ(bootstrapper->Name(), "ShopBootstrapper");
}

// The error comes out of the task that Run returned. CompletedTask stays pending and does not
// fail, so whoever waits on it alone does not learn of the failure.
TEST_F(BootstrapperTest, AFailureReachesTheCallerAndLeavesItIncomplete) {
    auto bootstrapper =
        std::make_shared<ScriptedBootstrapper>([](ScriptedBootstrapper&, CancellationToken) {
            return Failed(Platform::InvalidOperationException("no store"));
        });
    LogCapture log;
    Task<void> run = bootstrapper->Run(container, {});
    EXPECT_THROW_MESSAGE(run.Get(), Platform::InvalidOperationException, "no store");
    EXPECT_FALSE(bootstrapper->IsCompleted());
    EXPECT_FALSE(bootstrapper->CompletedTask().IsCompleted());
    EXPECT_EQ(bootstrapper->Progress().Value(), 0.0f);
}

// The work is still open at the reset. Cancelling the old task releases its waiters, who would
// otherwise wait for a run that no longer counts.
TEST_F(BootstrapperTest, APendingCompletedTaskFromBeforeAResetEndsCanceled) {
    CompletionSource<> work;
    auto bootstrapper = std::make_shared<ScriptedBootstrapper>(
        [&](ScriptedBootstrapper&, CancellationToken) { return work.Task(); });
    Task<void> run = bootstrapper->Run(container, {});
    Task<void> pending = bootstrapper->CompletedTask();
    bootstrapper->Reset();
    EXPECT_TRUE(pending.IsCanceled());
}

TEST_F(BootstrapperTest, ACompletedTaskFromBeforeAResetBelongsToTheOldRun) {
    auto bootstrapper = std::make_shared<ScriptedBootstrapper>();
    Task<void> first = bootstrapper->Run(container, {});
    EXPECT_TRUE(bootstrapper->CompletedTask().IsCompletedSuccessfully());
    CompletionSource<> work;
    bootstrapper->work = [&](ScriptedBootstrapper&, CancellationToken) { return work.Task(); };
    // Taken after `work` was replaced but before the reset, so it still belongs to the finished
    // first run. The reset starts a new completion, shared by `fresh`, taken before the second
    // Run, and `current`, taken during it: one SetResult completes both.
    Task<void> stale = bootstrapper->CompletedTask();
    bootstrapper->Reset();
    Task<void> fresh = bootstrapper->CompletedTask();
    EXPECT_FALSE(bootstrapper->IsCompleted());
    EXPECT_EQ(bootstrapper->Progress().Value(), 0.0f);
    Task<void> second = bootstrapper->Run(container, {});
    Task<void> current = bootstrapper->CompletedTask();
    work.SetResult();
    EXPECT_TRUE(current.IsCompletedSuccessfully());
    EXPECT_TRUE(stale.IsCompletedSuccessfully());  // it was complete already
    EXPECT_TRUE(fresh.IsCompletedSuccessfully());  // obtained after the reset: this run's
}

// Only the leaf, two levels down, changes its answer. The root asks its descendants again at the
// second call, so the flag takes effect without a run or a reset.
TEST_F(BootstrapperTest, NeverTimeoutIsTrueWhenAnyDescendantSaysSo) {
    auto leaf = std::make_shared<ScriptedBootstrapper>();
    auto middle = std::make_shared<ScriptedBootstrapper>();
    auto root = std::make_shared<ScriptedBootstrapper>();
    middle->nested = {leaf};
    root->nested = {std::make_shared<ScriptedBootstrapper>(), middle};
    EXPECT_FALSE(root->NeverTimeout());
    leaf->neverTimeout = true;
    EXPECT_TRUE(root->NeverTimeout());
}

TEST_F(BootstrapperTest, ResetResetsTheNestedInOrderAndNamesAnEmptyEntry) {
    auto a = std::make_shared<StubBootstrapper>();
    auto b = std::make_shared<StubBootstrapper>();
    auto parent = std::make_shared<ScriptedBootstrapper>();
    parent->nested = {a, b};
    parent->Reset();
    EXPECT_EQ(a->resets, 1);
    // The count of `a` going from 1 to 2 shows that entries before the empty one are reset before
    // the error. The message lists the type names in order and leaves the empty entry blank, hence
    // the two commas.
    parent->nested = {a, nullptr, std::make_shared<ShopBootstrapper>()};
    EXPECT_THROW_MESSAGE(parent->Reset(), Platform::NullReferenceException,
                         "Nested bootstrapper null! StubBootstrapper, , ShopBootstrapper");
    EXPECT_EQ(a->resets, 2);
}

TEST_F(BootstrapperTest, RunsChildrenInItsContainerTogetherOrNone) {
    auto a = std::make_shared<StubBootstrapper>();
    auto b = std::make_shared<StubBootstrapper>();
    std::vector<Task<void>> runs;
    auto parent = std::make_shared<ScriptedBootstrapper>(
        [&](ScriptedBootstrapper& self, CancellationToken token) {
            // The vector type is spelled out because empty braces could also mean the container
            // pointer of the other Run. With no children the task is complete at once; with two it
            // waits for both, so completing `a` leaves the run open, and the failure of `b` then
            // becomes the run's.
            runs.push_back(self.Run(std::vector<std::shared_ptr<IBootstrapper>>{}, token));
            runs.push_back(self.Run(std::vector<std::shared_ptr<IBootstrapper>>{a, b}, token));
            return runs.back();
        });
    Task<void> run = parent->Run(container, {});
    EXPECT_TRUE(runs[0].IsCompletedSuccessfully());
    a->done.SetResult();
    EXPECT_FALSE(run.IsCompleted());
    b->done.SetException(std::make_exception_ptr(Platform::InvalidOperationException("b failed")));
    EXPECT_THROW_MESSAGE(run.Get(), Platform::InvalidOperationException, "b failed");
}

// The callback's result is written into each asset: both ids have four letters, so both values are
// 4. No asset is called "missing", so that callback gets null and returns -1, which is still bound
// in the container under that name.
TEST_F(BootstrapperTest, BindsThroughItsContainerAndItsHolderAssets) {
    auto gold = std::make_shared<ReactiveAssets::IntReactiveAsset>("gold");
    auto gems = std::make_shared<ReactiveAssets::IntReactiveAsset>("gems");
    auto withAssets =
        std::make_shared<BootstrappingContainer>(BootstrappingContainer::AssetList{gold, gems});
    auto bootstrapper =
        std::make_shared<ScriptedBootstrapper>([](ScriptedBootstrapper& self, CancellationToken) {
            self.BindAllReactiveAssets<ReactiveAssets::IntReactiveAsset, int>(
                [](const std::shared_ptr<ReactiveAssets::IntReactiveAsset>& asset) {
                    return static_cast<int>(asset->Id().size());
                });
            self.BindReactiveAsset<ReactiveAssets::IntReactiveAsset, int>(
                "missing", [](const std::shared_ptr<ReactiveAssets::IntReactiveAsset>& asset) {
                    return asset ? 1 : -1;
                });
            return Platform::Tasks::CompletedTask();
        });
    Task<void> run = bootstrapper->Run(withAssets, {});
    run.Get();
    EXPECT_EQ(gold->Value(), 4);
    EXPECT_EQ(gems->Value(), 4);
    EXPECT_EQ(withAssets->Get<int>("missing"), -1);
}

// The typed asset can be used through the default-typed one: Get, called through that base, and
// Value, called on the typed asset, lead to the same object.
TEST(BootstrapperAsset, HoldsItsBootstrapper) {
    auto bootstrapper = std::make_shared<ShopBootstrapper>();
    Bootstrapping::BootstrapperAsset<ShopBootstrapper> asset(bootstrapper);
    const Bootstrapping::BootstrapperAsset<>& untyped = asset;
    EXPECT_EQ(untyped.Get(), bootstrapper);
    EXPECT_EQ(asset.Value(), bootstrapper);
}

}  // namespace Qor::Tests
