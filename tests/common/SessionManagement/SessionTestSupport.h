#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "common/TimeProvider/FakeTimeProvider.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/ManualRealTimeClock.h"

namespace Qor::SessionManagement::Testing {

// The process's time zone while it lives (TZ plus tzset), restored afterwards. POSIX zone texts
// such as "<-05>5" need no zone data.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            hadZone = true;
            previous = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (hadZone)
            setenv("TZ", previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool hadZone = false;
    std::string previous;
};

inline Platform::DateTimeOffset At(const char* text) {
    return Platform::DateTimeOffset::Parse(text);
}

// A headless engine whose real time moves only when told, and a fake wall clock.
class EngineWithClocks {
public:
    EngineWithClocks() { time->SetFakeNow(At("2024-05-01T10:00:00Z")); }

    // One frame after `realSeconds` of real time passed since the previous one.
    void FrameAfter(double realSeconds) {
        realTime->Advance(realSeconds);
        engine.Step(1.0f / 60.0f);
    }

    std::shared_ptr<Platform::Tasks::ManualRealTimeClock> realTime =
        std::make_shared<Platform::Tasks::ManualRealTimeClock>();
    Platform::Engine::Engine engine{realTime};
    std::shared_ptr<TimeProviders::FakeTimeProvider> time =
        std::make_shared<TimeProviders::FakeTimeProvider>();
};

}  // namespace Qor::SessionManagement::Testing
