/*
 * Builds keyed sequences between two frame points, then starts them all and returns each to a
 * shared pool when it ends. Get and GetNested fill the two maps, FrameLoop wakes at the chosen
 * phase and calls StartBuilt, and RunSequence and RunChild drive the sequences to their end. The
 * coroutines hold the manager by weak pointer, so a pending wait or a running sequence does not
 * keep it alive.
 */
#include "common/ActionSequences/ActionSequenceManager.h"

#include <exception>
#include <utility>

#include "common/ActionSequences/IActionSequenceExtensions.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"

namespace Qor::ActionSequences {

ActionSequenceManager::ActionSequenceManager(Platform::Tasks::FramePhase frameTiming)
    : frameTiming(frameTiming) {}

ActionSequenceManager::~ActionSequenceManager() { Dispose(); }

void ActionSequenceManager::AddRunning(std::int32_t delta) {
    const std::int32_t count = runningSequenceCount.Value() + delta;
    runningSequenceCount.Set(count);
    isAnySequenceRunning.Set(count > 0);
}

std::shared_ptr<ActionSequence> ActionSequenceManager::Take() {
    if (pool.empty()) return std::make_shared<ActionSequence>();
    std::shared_ptr<ActionSequence> sequence = std::move(pool.back());
    pool.pop_back();
    return sequence;
}

void ActionSequenceManager::Return(const std::shared_ptr<ActionSequence>& sequence) {
    sequence->Reset();
    pool.push_back(sequence);
}

// Counting starts here and not at the run, so a sequence that stays empty still counts until it
// has run. The reference is good for this frame's building only: once run, the object may serve
// another key.
IActionSequence& ActionSequenceManager::Get(const Key& key) {
    if (auto* found = actionSequencesBeingBuilt.Find(key)) return **found;
    AddRunning(1);
    std::shared_ptr<ActionSequence> sequence = Take();
    actionSequencesBeingBuilt.Add(key, sequence);
    return *sequence;
}

IActionSequence& ActionSequenceManager::GetNested(const std::string& id, const Key& parentId,
                                                  int index) {
    IActionSequence& parent = Get(parentId);
    // For id "fx", a parent printed as "hit" and index 2 the key is fx_hit_2; a second request
    // with it returns the same child and adds no second task to the parent.
    const std::string key = Platform::Format("{0}_{1}_{2}", id, parentId.ToString(), index);
    if (auto found = nestedActionSequencesBeingBuilt.find(key);
        found != nestedActionSequencesBeingBuilt.end())
        return *found->second;
    std::shared_ptr<ActionSequence> child = Take();
    nestedActionSequencesBeingBuilt.emplace(key, child);
    // Weak, because the manager owns the parent, which stores this lambda; a shared pointer here
    // would close an ownership cycle.
    std::weak_ptr<ActionSequenceManager> weak = weak_from_this();
    Group(parent, index, [weak, child]() { return RunChild(weak, child); });
    return *child;
}

// The failure is kept until the child is back in the pool, then rethrown so that the parent's step
// faults. Children are not added to the running count, so nothing is subtracted here.
Platform::Tasks::Task<void> ActionSequenceManager::RunChild(
    std::weak_ptr<ActionSequenceManager> weak, std::shared_ptr<ActionSequence> child) {
    std::exception_ptr failure;
    try {
        Platform::Tasks::Task<void> run = ActionSequence::Run(child);
        co_await std::move(run);
    } catch (...) {
        failure = std::current_exception();
    }
    if (auto manager = weak.lock()) manager->Return(child);
    if (failure) std::rethrow_exception(failure);
}

Platform::Tasks::Task<void> ActionSequenceManager::RunSequence(
    std::weak_ptr<ActionSequenceManager> weak, std::shared_ptr<ActionSequence> sequence) {
    std::exception_ptr failure;
    try {
        Platform::Tasks::Task<void> run = ActionSequence::Run(sequence);
        co_await std::move(run);
    } catch (...) {
        failure = std::current_exception();
    }
    // Whatever the outcome the sequence is done with: it goes back to the pool and stops
    // counting, so a failure cannot leave IsAnySequenceRunning stuck.
    auto manager = weak.lock();
    if (!manager) co_return;
    manager->Return(sequence);
    manager->AddRunning(-1);
    if (failure) Platform::Log::Exception(failure, "ActionSequenceManager");
}

void ActionSequenceManager::StartBuilt() {
    // The frame's sequences are forgotten before they start: a sequence that runs at once and
    // asks for a new one gets it for the next frame.
    auto built = std::move(actionSequencesBeingBuilt);
    actionSequencesBeingBuilt = {};
    // The children live on in the lambdas stored in their parents.
    nestedActionSequencesBeingBuilt.clear();
    std::weak_ptr<ActionSequenceManager> weak = weak_from_this();
    for (const auto& [key, sequence] : built) Platform::Tasks::Forget(RunSequence(weak, sequence));
}

void ActionSequenceManager::Initialize() {
    // Cancels the loop of an earlier call; otherwise two loops would wait for the same phase.
    Dispose();
    cancellationTokenSource.emplace();
    Platform::Tasks::Forget(
        FrameLoop(weak_from_this(), frameTiming, cancellationTokenSource->Token()));
}

Platform::Tasks::Task<void> ActionSequenceManager::FrameLoop(
    std::weak_ptr<ActionSequenceManager> weak, Platform::Tasks::FramePhase timing,
    Platform::Tasks::CancellationToken token) {
    for (;;) {
        Platform::Tasks::Task<void> wait = Platform::Tasks::WaitForPhase(timing, token);
        co_await std::move(wait);  // cancellation ends the loop quietly (Forget)
        auto manager = weak.lock();
        if (!manager) co_return;
        manager->StartBuilt();
    }
}

// Sequences already started run on; only the wait for the next frame point is cancelled. The
// member is emptied before Cancel, so a nested call made during cancellation returns at once.
void ActionSequenceManager::Dispose() {
    if (!cancellationTokenSource) return;
    Platform::Tasks::CancellationSource source = std::move(*cancellationTokenSource);
    cancellationTokenSource.reset();
    source.Cancel();
}

}  // namespace Qor::ActionSequences
