#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/UI/TextViewBase.h"
#include "platform/core/Color.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/core/TimeSpan.h"
#include "platform/tasks/CancellationSource.h"
#include "platform/tasks/Task.h"

namespace Qor::UI {

// The label of an on-screen duration or countdown: its units follow the magnitude ("1d 2h",
// "2h 5m", "5m 3s", "42s"; see DurationText) and, when asked, it counts down once a second
// against the device clock.
//
// SetTimespan(span, format, autoTickDown, arguments) stores the request and applies it: the
// running countdown ends; the text is written (with extra arguments: slot 0 the duration text,
// the arguments after it, and the label's format becomes `format` with that many slots; without
// them the duration text goes into slot 0 of the label's own format, `format` unused); with
// autoTickDown on an active object the countdown starts. The short form uses the label's own
// format and AutoTickDown.
//
// The countdown (a routine of the label, ended by StopCounter, a new request or deactivation):
// it notes the device clock, waits the fraction of a second of the duration in real time, then
// while less than the duration has passed on the device clock since it began, writes the text of
// the duration minus that time and waits one second of real time; when the duration has passed
// it writes "0s" and ends. So the text changes as whole seconds are crossed and reads "0s" when
// the duration is over, not earlier. The device clock is DateTimeOffset::Now unless scene data
// sets another (a fake one in tests); the waits follow the frame loop's real time.
//
// Enabling the object re-applies the last request with the time that is left of it: the time
// that passed on the device clock since the request (while the object was inactive too) counts,
// so a countdown goes on where it would be, and ends at once ("0s") when it is over. A request
// without countdown shows its duration as given.
class TimeSpanView final : public TextViewBase {
public:
    using DeviceClock = std::function<Platform::DateTimeOffset()>;

    struct Context {
        Platform::TimeSpan timeSpan;
        std::string format;
        bool autoTickDown = false;
        std::vector<std::string> otherFormatArguments;
        Platform::DateTimeOffset requestedAt;  // on the device clock
    };

    // The text of a duration by its magnitude, each test on the total in that unit: at least a
    // day "d\d\ h\h", else at least an hour "h\h\ m\m", else at least a minute "m\m\ s\s", else
    // "s\s" (components without leading zeros, never rounded up: 59.9 s is "59s"). A negative
    // duration falls to the seconds pattern, written without its sign.
    static std::string DurationText(Platform::TimeSpan span);

    // --- scene data ---
    bool AutoTickDown() const noexcept { return autoTickDown; }
    void SetAutoTickDown(bool value) noexcept { autoTickDown = value; }
    void SetDeviceClock(DeviceClock clock) { deviceClock = std::move(clock); }

    void SetTimespan(Platform::TimeSpan timeSpan, std::vector<std::string> arguments = {});
    void SetTimespan(Platform::TimeSpan timeSpan, std::string formatString, bool autoTickDown,
                     std::vector<std::string> arguments = {});
    void SetFormatString(std::string formatString, int argumentCount) {
        SetFormat(std::move(formatString), argumentCount);
    }
    void SetColor(const Platform::Color& color) { SetTextColor(color); }
    void StopCounter();

    const std::optional<Context>& CurrentContext() const noexcept { return currentContext; }
    // A countdown is running: started and neither ended nor stopped.
    bool IsCountingDown() const noexcept { return counting; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static Platform::Tasks::Task<void> TickDownTimespan(
        Platform::Engine::WeakRef<TimeSpanView> self, Platform::TimeSpan timeSpan,
        std::string format, std::vector<std::string> arguments,
        Platform::Tasks::CancellationToken token);

    void Apply(const Context& context, Platform::TimeSpan shown);
    void SetTimeSpanText(Platform::TimeSpan timeSpan, const std::string& format,
                         const std::vector<std::string>& arguments);
    Platform::DateTimeOffset Now() const;

    bool autoTickDown = false;
    DeviceClock deviceClock;
    std::optional<Context> currentContext;
    std::optional<Platform::Tasks::CancellationSource> tickDownRoutine;
    std::optional<std::vector<std::string>> argumentStrings;
    bool counting = false;
};

}  // namespace Qor::UI
