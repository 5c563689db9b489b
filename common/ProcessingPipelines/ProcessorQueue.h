#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/services/IRandom.h"
#include "platform/services/SeededRandom.h"

namespace Qor::ProcessingPipelines::Detail {

// The ordered processors of one pipeline, with the adds and removals queued since the last run.
//
// Keys are 32-bit floats. A processor added at a free priority gets exactly that priority as its
// key; one added where the key is taken walks upwards in single precision by a step that starts
// at 1e-6 and grows by a random factor in [1.05, 1.2] after every try, so the first processor of
// a priority runs first and the second one next. Queued changes touch only the queues; `Run`
// takes them in before it calls the processors, so processors may add and remove processors
// (of this or any pipeline) while a run is in progress.
template <class T>
class ProcessorQueue {
public:
    using Processor = std::function<void(T&)>;

    // `random` draws the step factors of the key walk; without one the queue draws from its own
    // generator, made on the first collision with a fixed seed (so runs are reproducible).
    explicit ProcessorQueue(std::shared_ptr<Platform::Services::IRandom> random = nullptr)
        : random(std::move(random)) {}

    // The key walk: the first key at or above `priority` that neither an active nor a queued
    // processor holds. Keys queued for removal still count as held until the next run.
    float ChooseKey(std::int32_t priority) {
        float key = static_cast<float>(priority);
        float step = 1e-6f;
        while (IsActive(key) || toAdd.contains(key)) {
            key = key + step;
            step = step * Random().Range(1.05f, 1.2f);
        }
        return key;
    }

    void QueueAdd(float key, Processor processor) { toAdd.emplace(key, std::move(processor)); }
    void QueueRemove(float key) { toRemove.insert(key); }

    // Takes in the queued removals, then the queued adds, then calls every processor in
    // ascending key with `value`. A removal whose key is neither active nor queued for adding is
    // an inconsistency: Exception "Processor to remove not found", with the removals before it
    // applied and no add taken in. An error of a processor passes out unchanged; the processors
    // after it do not run. Entering Run again while it runs is refused with
    // InvalidOperationException (the running set must not change under the caller).
    void Run(T& value) {
        if (running)
            throw Platform::InvalidOperationException(
                "A processing pipeline cannot be processed again while it is processing");
        if (!toRemove.empty() || !toAdd.empty()) TakeInQueued();
        running = true;
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{running};
        for (auto& [key, processor] : active) processor(value);
    }

    bool Empty() const { return active.empty() && toAdd.empty(); }

private:
    using Entry = std::pair<float, Processor>;

    static bool KeyLess(const Entry& entry, float key) { return entry.first < key; }

    typename std::vector<Entry>::iterator Find(float key) {
        auto at = std::lower_bound(active.begin(), active.end(), key, KeyLess);
        return at != active.end() && at->first == key ? at : active.end();
    }

    bool IsActive(float key) {
        auto at = std::lower_bound(active.begin(), active.end(), key, KeyLess);
        return at != active.end() && at->first == key;
    }

    void TakeInQueued() {
        for (float key : toRemove) {
            if (auto at = Find(key); at != active.end()) {
                active.erase(at);
            } else if (auto queued = toAdd.find(key); queued != toAdd.end()) {
                toAdd.erase(queued);  // disposed before any run took it in: it never runs
            } else {
                throw Platform::Exception("Processor to remove not found");
            }
        }
        toRemove.clear();
        for (auto& [key, processor] : toAdd) {
            auto at = std::lower_bound(active.begin(), active.end(), key, KeyLess);
            active.emplace(at, key, std::move(processor));
        }
        toAdd.clear();
    }

    Platform::Services::IRandom& Random() {
        if (!random) random = std::make_shared<Platform::Services::SeededRandom>(0x5eedc0de2104ULL);
        return *random;
    }

    std::vector<Entry> active;         // ascending key, each key once
    std::map<float, Processor> toAdd;  // added since the last run
    std::set<float> toRemove;          // removed since the last run
    std::shared_ptr<Platform::Services::IRandom> random;
    bool running = false;
};

}  // namespace Qor::ProcessingPipelines::Detail
