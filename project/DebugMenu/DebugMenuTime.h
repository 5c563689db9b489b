#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/TimeProvider/ITimeProvider.h"
#include "platform/engine/EngineHandle.h"

namespace Qor::Falvenor::DebugControls {

// The debug menu's time controls: the game's time scale, the time provider's debug offset in
// hours, and the time provider's now and UTC now.
//
// OnEnable fills the two fields: the debug offset in hours (0 unless the provider is a
// TimeProvider with an offset) and the engine's time scale. ApplyDebugHours takes the hours
// field when it is a whole number (spaces around it allowed): the offset goes to the provider
// (TimeProvider::DebugSetSystemTimeOffset) and the application quits; otherwise nothing happens
// (false). ApplyDebugTimeScale takes the scale field when it is a finite number and sets the
// engine's time scale to it, clamped to 0 ... MaxTimeScale (a negative scale freezes the game,
// a huge one is MaxTimeScale); otherwise nothing happens (false). Main thread only.
class DebugMenuTime final {
public:
    static constexpr float MaxTimeScale = 100.0f;

    // `quit` ends the application (the engine's Quit when none is given).
    DebugMenuTime(std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
                  std::shared_ptr<Platform::Engine::EngineHandle> engine,
                  std::function<void()> quit = {});

    void OnEnable();
    bool ApplyDebugHours();
    bool ApplyDebugTimeScale();
    // "Now <now>" and "UTC <UTC now>" on two lines, in the round-trip form of the date-times.
    std::string TimeText() const;
    float TimeScale() const;

    // The texts of the two fields, as the player edits them.
    std::string debugHoursInput;
    std::string debugTimeScaleInput;

    // A whole number of hours, or nothing (the text as the hours field holds it).
    static bool TryParseHours(std::string_view text, long long& hours);
    // A finite number, or nothing.
    static bool TryParseScale(std::string_view text, double& scale);

private:
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider;
    std::shared_ptr<Platform::Engine::EngineHandle> engine;
    std::function<void()> quit;
};

}  // namespace Qor::Falvenor::DebugControls
