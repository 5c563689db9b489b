#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/tasks/Tasks.h"

namespace Qor::Platform::Tasks::Testing {

// Where and how an awaited operation ended, as seen by the coroutine that awaited it.
struct Outcome {
    bool ended = false;
    std::int64_t frame = -1;
    std::optional<FramePhase> phase;
    std::string error;  // "" when it succeeded, else the error's message
    int resumes = 0;
};

// Awaits `task` and records the frame, the running phase and the error at the moment of resuming.
inline Task<void> Record(Task<void> task, std::shared_ptr<Outcome> outcome) {
    std::string error;
    try {
        co_await task;
    } catch (const std::exception& e) {
        error = e.what();
    }
    outcome->ended = true;
    ++outcome->resumes;
    outcome->error = error;
    if (auto* loop = FrameLoop::TryCurrent()) {
        outcome->frame = loop->FrameCount();
        outcome->phase = loop->CurrentPhase();
    }
}

// A loop whose real time moves only when the test says so.
class LoopTest : public ::testing::Test {
protected:
    static constexpr float Dt = 0.25f;

    std::shared_ptr<ManualRealTimeClock> clock = std::make_shared<ManualRealTimeClock>();
    FrameLoop loop{clock};
};

// An ordered record of events, shared by the coroutines of one test.
using Events = std::shared_ptr<std::vector<std::string>>;
inline Events MakeEvents() { return std::make_shared<std::vector<std::string>>(); }

// Counts the coroutine frames alive: a coroutine holds one as a local, so the count drops when
// its frame is freed.
struct FrameCounter {
    explicit FrameCounter(std::shared_ptr<int> alive) : alive(std::move(alive)) { ++*this->alive; }
    FrameCounter(const FrameCounter&) = delete;
    FrameCounter& operator=(const FrameCounter&) = delete;
    ~FrameCounter() { --*alive; }
    std::shared_ptr<int> alive;
};

}  // namespace Qor::Platform::Tasks::Testing
