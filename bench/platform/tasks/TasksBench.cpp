/*
 * Times a frame loop with 10,000 coroutines waiting on it in three situations: all resumed once
 * and finished, all resumed and waiting again every frame, and all left waiting on long delays.
 * The coroutines of a benchmark share one counter of resumptions, which the first two situations
 * compare with iterations times 10,000, so a lost wait shows up as an error and not as a faster
 * result.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/tasks/Tasks.h"

namespace Qor::Platform::Tasks {
namespace {

constexpr int WaitCount = 10'000;
constexpr float Dt = 1.0f / 60.0f;

// Both parameters are taken by value because they must live in the coroutine's frame: the caller's
// temporaries are gone by the time the wait resumes.
Task<void> WaitOnce(Task<void> wait, std::shared_ptr<int> resumed) {
    co_await wait;
    ++*resumed;
}

Task<void> EveryFrame(CancellationToken token, std::shared_ptr<int> resumed) {
    while (!token.IsCancellationRequested()) {
        co_await NextFrame(token);
        ++*resumed;
    }
}

Task<void> EveryFrameDelay(CancellationToken token, std::shared_ptr<int> resumed) {
    while (!token.IsCancellationRequested()) {
        co_await Delay(0, token);
        ++*resumed;
    }
}

// 10,000 coroutines wait for this frame's Update point; the timed part is the one RunPhase that
// resumes them all (each resumed coroutine then ends and frees its frame).
void ResumeTenThousandPendingWaitsInOneFrame(benchmark::State& state) {
    FrameLoop loop;
    auto resumed = std::make_shared<int>(0);
    std::vector<Task<void>> coroutines;
    coroutines.reserve(WaitCount);
    for (auto _ : state) {
        state.PauseTiming();
        // Destroys the previous iteration's finished tasks here, while the timer is paused.
        coroutines.clear();
        loop.BeginFrame(Dt);
        loop.RunPhase(FramePhase::EarlyUpdate);
        // The waits are made after EarlyUpdate has run, so the next phase, the timed Update, is
        // the one that resumes them.
        for (int i = 0; i < WaitCount; ++i) {
            coroutines.push_back(WaitOnce(loop.NextFrame(), resumed));
        }
        state.ResumeTiming();
        loop.RunPhase(FramePhase::Update);
        state.PauseTiming();
        // The rest of the frame runs untimed, so that the next BeginFrame follows a completed one.
        loop.RunPhase(FramePhase::LateUpdate);
        loop.RunPhase(FramePhase::PostLateUpdate);
        loop.RunPhase(FramePhase::LastPostLateUpdate);
        state.ResumeTiming();
    }
    if (*resumed != static_cast<int>(state.iterations()) * WaitCount) {
        state.SkipWithError("not every wait was resumed");
    }
    state.SetItemsProcessed(state.iterations() * WaitCount);
}
BENCHMARK(ResumeTenThousandPendingWaitsInOneFrame)->Unit(benchmark::kMicrosecond);

// 10,000 coroutines that wait one frame in a loop, with a token: each timed frame resumes all of
// them and registers 10,000 new waits.
template <Task<void> (*Body)(CancellationToken, std::shared_ptr<int>)>
void TenThousandLoopingCoroutinesPerFrame(benchmark::State& state) {
    FrameLoop loop;
    CancellationSource stop;
    auto resumed = std::make_shared<int>(0);
    std::vector<Task<void>> coroutines;
    for (int i = 0; i < WaitCount; ++i) coroutines.push_back(Body(stop.Token(), resumed));
    // One untimed frame runs first and its resumptions are wiped from the counter, so the check
    // after the loop covers the measured frames alone: 3 frames must give exactly 30,000.
    loop.RunFrame(Dt);
    *resumed = 0;
    for (auto _ : state) loop.RunFrame(Dt);
    if (*resumed != static_cast<int>(state.iterations()) * WaitCount) {
        state.SkipWithError("not every wait was resumed");
    }
    // The coroutine bodies loop until their token is cancelled; without this their loop condition
    // would never turn false.
    stop.Cancel();
    state.SetItemsProcessed(state.iterations() * WaitCount);
}
BENCHMARK(TenThousandLoopingCoroutinesPerFrame<EveryFrame>)
    ->Name("NextFrameInALoop_TenThousandPerFrame")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(TenThousandLoopingCoroutinesPerFrame<EveryFrameDelay>)
    ->Name("DelayInALoop_TenThousandPerFrame")
    ->Unit(benchmark::kMicrosecond);

// 10,000 long delays checked (not resumed) at every Update point.
void TenThousandPendingDelaysCheckedPerFrame(benchmark::State& state) {
    FrameLoop loop;
    CancellationSource stop;
    auto resumed = std::make_shared<int>(0);
    std::vector<Task<void>> coroutines;
    for (int i = 0; i < WaitCount; ++i) {
        // The counter is passed only because WaitOnce needs one; the delays are meant to outlast
        // the run, so nothing is compared at the end.
        coroutines.push_back(WaitOnce(loop.Delay(1e9, DelayTiming::Scaled, stop.Token()), resumed));
    }
    for (auto _ : state) loop.RunFrame(Dt);
    stop.Cancel();
    state.SetItemsProcessed(state.iterations() * WaitCount);
}
BENCHMARK(TenThousandPendingDelaysCheckedPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Qor::Platform::Tasks
