#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Qor::Falvenor::App {

// What the player (or a script) asked for on the command line.
struct LaunchOptions {
    // Run without a window even when a display is there.
    bool headless = false;
    // Stop after this many frames; none runs until the window is closed (or, headless, until
    // the process is interrupted).
    std::optional<int> frames;
    // Render the last frame into this PNG file before exiting.
    std::optional<std::filesystem::path> screenshot;
    // The persistent data folder; none uses the environment's (see Services::DataFolder).
    std::optional<std::filesystem::path> dataDir;
    // The seed of everything random in a run (1 by default, so runs repeat).
    std::uint64_t seed = 1;
    // With --headless: run the seeded battle for this many minutes of game time (60 frames a
    // second, as fast as it goes), print its summary and stop; no window and no demo scene.
    std::optional<double> minutes;
    // The folder of the game's configuration assets; none uses the one built in.
    std::optional<std::filesystem::path> configDir;
    // Also start the features the game's start-up leaves out (GameLaunch's allFeatures).
    bool allFeatures = false;
};

enum class CommandLineAction { Run, Help, Version, Fail };

// The outcome of parsing: what to do, the options for Run, and for Fail the one-line reason.
struct ParsedCommandLine {
    CommandLineAction action = CommandLineAction::Run;
    LaunchOptions options;
    std::string error;
};

// Parses the arguments after the program name. Options:
//   --headless, --frames N (a whole number from 1), --screenshot FILE, --data-dir DIR,
//   --seed N (a whole number from 0 to 2^64 - 1), --minutes M (a number above 0 and at most
//   10000, such as 10 or 2.5; needs --headless and goes with neither --frames nor --screenshot),
//   --config-dir DIR, --all-features, --help (-h), --version.
// A value may follow its option as the next argument or after "=" ("--frames=30"). The first
// problem met ends the parse with Fail and a message such as "unknown option '--fast'", "option
// '--frames' needs a value", "option '--frames' takes a whole number from 1, not 'ten'", "option
// '--headless' takes no value", "option '--seed' given twice", "option '--minutes' takes a number
// above 0 and at most 10000, not 'ten'", "option '--minutes' needs --headless" or "option
// '--minutes' cannot go with '--frames'"; empty file and folder names are refused too. When the
// whole line parses, --help wins over --version, and either over running.
ParsedCommandLine ParseCommandLine(std::span<const std::string> arguments);

// The text --help prints, ending with a newline; `program` is the name to show.
std::string UsageText(std::string_view program);

// The folder of the configuration assets the executable reads unless --config-dir names another.
std::filesystem::path DefaultConfigFolder();

}  // namespace Qor::Falvenor::App
