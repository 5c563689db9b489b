/*
 * Plays a battle without a window and writes its summary as text. The options give the
 * configuration folder, the seed and a length in minutes, which becomes a whole number of frames.
 * The summary is taken after the last frame, so a run that throws before then writes none.
 */
#include "apps/falvenor/HeadlessBattleRun.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "project/Configuration/GameConfigurationLoader.h"
#include "project/Simulation/HeadlessBattle.h"

#ifndef QOR_CONFIG_DIR
// A relative path, so this fallback depends on the working directory of the process.
#define QOR_CONFIG_DIR "assets/config"
#endif

namespace Qor::Falvenor::App {

std::filesystem::path DefaultConfigFolder() { return std::filesystem::path(QOR_CONFIG_DIR); }

std::int64_t FramesInMinutes(double minutes) {
    const auto frames = static_cast<std::int64_t>(
        std::llround(minutes * Simulation::HeadlessBattle::FramesPerMinute));
    // A product of 0.4 frames rounds to 0 and becomes 1, as do zero and negative minutes.
    return frames < 1 ? 1 : frames;
}

int RunHeadlessBattle(const LaunchOptions& options, std::FILE* output) {
    namespace Log = Platform::Log;
    try {
        const std::filesystem::path folder = options.configDir.value_or(DefaultConfigFolder());
        const std::int64_t frames = FramesInMinutes(options.minutes.value_or(1.0));
        Log::Information(
            Platform::Format("Running the battle headless: seed {0}, {1} frames, "
                             "configuration from {2}",
                             options.seed, frames, folder.generic_string()));
        const auto assets = Configuration::GameConfigurationLoader().Load(folder);
        Simulation::HeadlessBattle battle(assets, options.seed);
        battle.RunFrames(frames);
        const std::string text =
            Platform::Format("Seed: {0}\n", options.seed) + battle.Summary().ToText();
        std::fputs(text.c_str(), output);
        std::fflush(output);
        return 0;
    } catch (...) {
        // Whatever was thrown ends here: the caller sees only the 1, and the reason goes to the
        // log.
        Log::Exception(std::current_exception(), "headless battle");
        return 1;
    }
}

}  // namespace Qor::Falvenor::App
