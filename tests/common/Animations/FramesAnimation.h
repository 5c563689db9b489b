/*
 * Gives tests an animation of known length whose steps can be read from a log. Play logs its start
 * at once and hands over to a coroutine that waits the set number of frames, logs the end and
 * calls back, while Skip and Reset only log. The log is shared, so several animations and the test
 * itself can write into one sequence.
 */
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/Animations/SerializableAnimation.h"
#include "platform/tasks/Waits.h"

namespace Qor::Animations::Testing {

// An animation that lasts a number of frames and logs "<name> play", "<name> end", "<name> skip"
// and "<name> reset".
class FramesAnimation final : public SerializableAnimation {
public:
    using Log = std::vector<std::string>;

    FramesAnimation(std::string name, int frames, std::shared_ptr<Log> log)
        : name(std::move(name)), frames(frames), log(std::move(log)) {}

    Platform::Tasks::Task<void> Play(Callback onComplete,
                                     Platform::Tasks::CancellationToken token) override {
        log->push_back(name + " play");
        return Run(name, frames, log, std::move(onComplete), std::move(token));
    }
    void Skip() override { log->push_back(name + " skip"); }
    void Reset() override { log->push_back(name + " reset"); }

private:
    // Static and with its arguments taken by value, so the coroutine owns all it uses and does not
    // depend on the animation object.
    static Platform::Tasks::Task<void> Run(std::string name, int frames, std::shared_ptr<Log> log,
                                           Callback onComplete,
                                           Platform::Tasks::CancellationToken token) {
        for (int i = 0; i < frames; ++i) {
            Platform::Tasks::Task<void> frame = Platform::Tasks::NextFrame(token);
            // If the wait throws, the coroutine leaves here with neither the end entry nor the
            // callback.
            co_await frame;
        }
        log->push_back(name + " end");
        if (onComplete) onComplete();
    }

    std::string name;
    int frames;
    std::shared_ptr<Log> log;
};

}  // namespace Qor::Animations::Testing
