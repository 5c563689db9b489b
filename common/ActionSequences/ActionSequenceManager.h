#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/ActionSequences/ActionSequence.h"
#include "common/ActionSequences/IActionSequenceManager.h"
#include "common/Initalizables/IInitializable.h"
#include "platform/core/OrderedMap.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/CancellationSource.h"
#include "platform/tasks/FramePhase.h"

namespace Qor::ActionSequences {

// Collects the sequences contributors build during a frame and runs them.
//
// Get(key): a key not among this frame's sequences gets a sequence from the pool (a new one when
// the pool is empty) and the running count grows by 1. GetNested(id, parentId, index): the child
// "<id>_<parentId>_<index>" of the parent Get(parentId), made once a frame and grouped into step
// `index` of the parent as one task that runs the child, then resets it and returns it to the
// pool.
//
// The frame loop (Initialize, until Dispose): at each `frameTiming` point it starts every
// sequence of the frame in the order their keys were first asked for, without waiting for them,
// and forgets the frame's keys. A started sequence that ends, successfully or not, is reset,
// returned to the pool and no longer counted, so IsAnySequenceRunning turns false when the last
// one has ended; a failure is written to the engine log (Log::Exception). A failing child ends
// the parent's step with its error, and is itself reset and pooled.
//
// Make managers with std::make_shared: the loop holds the manager weakly. Main thread only.
class ActionSequenceManager final : public IActionSequenceManager,
                                    public IInitializable,
                                    public Platform::Rx::IDisposable,
                                    public std::enable_shared_from_this<ActionSequenceManager> {
public:
    explicit ActionSequenceManager(Platform::Tasks::FramePhase frameTiming);
    ~ActionSequenceManager() override;

    IActionSequence& Get(const Key& key) override;
    IActionSequence& GetNested(const std::string& id, const Key& parentId, int index);
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsAnySequenceRunning() override {
        return isAnySequenceRunning;
    }
    std::int32_t RunningSequenceCount() const { return runningSequenceCount.Value(); }
    std::size_t PooledCount() const noexcept { return pool.size(); }

    void Initialize() override;
    void Dispose() override;

private:
    static Platform::Tasks::Task<void> FrameLoop(std::weak_ptr<ActionSequenceManager> weak,
                                                 Platform::Tasks::FramePhase timing,
                                                 Platform::Tasks::CancellationToken token);
    static Platform::Tasks::Task<void> RunSequence(std::weak_ptr<ActionSequenceManager> weak,
                                                   std::shared_ptr<ActionSequence> sequence);
    static Platform::Tasks::Task<void> RunChild(std::weak_ptr<ActionSequenceManager> weak,
                                                std::shared_ptr<ActionSequence> child);
    std::shared_ptr<ActionSequence> Take();
    void Return(const std::shared_ptr<ActionSequence>& sequence);
    void StartBuilt();

    Platform::Tasks::FramePhase frameTiming;
    std::vector<std::shared_ptr<ActionSequence>> pool;
    void AddRunning(std::int32_t delta);

    Platform::Rx::ReactiveProperty<std::int32_t> runningSequenceCount{0};
    // True while the count is above zero; set with it, so it never lags behind.
    Platform::Rx::ReactiveProperty<bool> isAnySequenceRunning{false};
    Platform::OrderedMap<Key, std::shared_ptr<ActionSequence>> actionSequencesBeingBuilt;
    std::unordered_map<std::string, std::shared_ptr<ActionSequence>>
        nestedActionSequencesBeingBuilt;
    std::optional<Platform::Tasks::CancellationSource> cancellationTokenSource;
};

}  // namespace Qor::ActionSequences
