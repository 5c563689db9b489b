/*
 * Lets the debug menu change the game's clock through two editable texts, one for hours and one
 * for the time scale. OnEnable loads both from the live values, the caller edits the strings, and
 * each Apply method parses its own string and changes nothing when the parse fails. Applied hours
 * go to the time provider and end the run, while an applied scale goes straight to the engine's
 * loop and play continues.
 */
#include "project/DebugMenu/DebugMenuTime.h"

#if QOR_DEBUG_MENU
#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "common/TimeProvider/TimeProvider.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/engine/Engine.h"

namespace Qor::Falvenor::DebugControls {
namespace {

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

DebugMenuTime::DebugMenuTime(std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
                             std::shared_ptr<Platform::Engine::EngineHandle> engine,
                             std::function<void()> quit)
    : timeProvider(std::move(timeProvider)), engine(std::move(engine)), quit(std::move(quit)) {
    // The parameters share the members' names and have been moved from by now, so the checks must
    // go through this->.
    if (!this->timeProvider) throw Platform::ArgumentNullException("timeProvider");
    if (!this->engine) throw Platform::ArgumentNullException("engine");
    if (!this->quit) {
        // The handle is copied into the lambda so that the default quit does not depend on this
        // object's address or lifetime.
        const auto handle = this->engine;
        this->quit = [handle] { handle->Get().Quit(); };
    }
}

bool DebugMenuTime::TryParseHours(std::string_view text, long long& hours) {
    const std::string_view trimmed = Trimmed(text);
    if (trimmed.empty()) return false;
    long long value = 0;
    const auto [end, error] =
        std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    // The number must reach the end of the text: "12h" and "1.5" stop early and fail, and a value
    // too big for long long reports an error.
    if (error != std::errc() || end != trimmed.data() + trimmed.size()) return false;
    // A week of years either way is more than any test needs and keeps the offset in range.
    if (value > 24LL * 365 * 1000 || value < -24LL * 365 * 1000) return false;
    // The limit is inclusive: 8760000 hours pass and 8760001 fail. The caller's variable is
    // written on success only.
    hours = value;
    return true;
}

bool DebugMenuTime::TryParseScale(std::string_view text, double& scale) {
    const std::string_view trimmed = Trimmed(text);
    if (trimmed.empty()) return false;
    double value = 0;
    const auto [end, error] =
        std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    // from_chars also accepts "inf" and "nan", hence the extra check for a finite value.
    if (error != std::errc() || end != trimmed.data() + trimmed.size() || !std::isfinite(value))
        return false;
    scale = value;
    return true;
}

void DebugMenuTime::OnEnable() {
    double offsetHours = 0;
    if (const auto provider = std::dynamic_pointer_cast<TimeProviders::TimeProvider>(timeProvider))
        offsetHours = provider->DebugSystemTimeOffset().TotalHours();
    debugHoursInput = Platform::Format("{0}", offsetHours);
    debugTimeScaleInput = Platform::Format("{0}", static_cast<double>(TimeScale()));
}

bool DebugMenuTime::ApplyDebugHours() {
    long long hours = 0;
    if (!TryParseHours(debugHoursInput, hours)) return false;
    if (const auto provider = std::dynamic_pointer_cast<TimeProviders::TimeProvider>(timeProvider))
        provider->DebugSetSystemTimeOffset(
            Platform::TimeSpan::FromHours(static_cast<double>(hours)));
    quit();
    return true;
}

bool DebugMenuTime::ApplyDebugTimeScale() {
    double scale = 0;
    if (!TryParseScale(debugTimeScaleInput, scale)) return false;
    // Clamping happens in double, before narrowing, so a text like "1e300" becomes 100 instead of
    // overflowing float.
    const float clamped =
        static_cast<float>(std::clamp(scale, 0.0, static_cast<double>(MaxTimeScale)));
    engine->Get().Loop().SetTimeScale(clamped);
    // The text is rewritten to show what was really set: "250" turns into "100".
    debugTimeScaleInput = Platform::Format("{0}", static_cast<double>(clamped));
    return true;
}

float DebugMenuTime::TimeScale() const { return engine->Get().Loop().TimeScale(); }

std::string DebugMenuTime::TimeText() const {
    return "Now " + timeProvider->GetNow().ToString() + "\nUTC " +
           timeProvider->GetNowUTC().ToString();
}

}  // namespace Qor::Falvenor::DebugControls
#endif
