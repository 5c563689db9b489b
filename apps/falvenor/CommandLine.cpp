/*
 * Turns the program's arguments into a ParsedCommandLine in one pass from left to right. An
 * argument is split at its "=" where it has one, looked up in the Options table, checked for
 * repetition, given its value and stored by a switch on its Option. Numbers go through ParseWhole
 * or ParseDecimal, which accept less than std::from_chars does. The first failure returns at once,
 * while rules that join several options wait for the end of the loop, because options may come in
 * any order.
 */
#include "apps/falvenor/CommandLine.h"

#include <charconv>
#include <limits>
#include <system_error>

#include "platform/core/Format.h"

#ifndef QOR_CONFIG_DIR
// Used when the build defines no folder. The path is relative, so it is looked up from the
// directory the process runs in.
#define QOR_CONFIG_DIR "assets/config"
#endif

namespace Qor::Falvenor::App {

namespace {

using Platform::Format;

// ParseCommandLine indexes its array of 10 flags with these values, so they have to stay
// consecutive from 0, and an eleventh needs a larger array.
enum class Option {
    Headless,
    Frames,
    Screenshot,
    DataDir,
    Seed,
    Help,
    Version,
    Minutes,
    ConfigDir,
    AllFeatures
};

struct OptionSpec {
    std::string_view name;
    Option option;
    bool takesValue;
};

// Names that share an Option count as one option: "--help -h" is refused as given twice. A new row
// also needs a case in ParseCommandLine's switch and a line in UsageText.
constexpr OptionSpec Options[] = {
    {"--headless", Option::Headless, false},
    {"--frames", Option::Frames, true},
    {"--screenshot", Option::Screenshot, true},
    {"--data-dir", Option::DataDir, true},
    {"--seed", Option::Seed, true},
    {"--help", Option::Help, false},
    {"-h", Option::Help, false},
    {"--version", Option::Version, false},
    {"--minutes", Option::Minutes, true},
    {"--config-dir", Option::ConfigDir, true},
    {"--all-features", Option::AllFeatures, false},
};

constexpr double MostMinutes = 10000.0;

// Needs the exact name, without abbreviations or case folding, and gives null for an unknown one.
// The result points into the static table, so it stays valid.
const OptionSpec* FindOption(std::string_view name) {
    for (const OptionSpec& spec : Options)
        if (spec.name == name) return &spec;
    return nullptr;
}

// Digits only (no sign, no spaces, no leading "+"), within the type's range.
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // std::from_chars takes a leading minus for signed types, so "-5" has to be stopped here.
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Catches values that are all digits but too large: "18446744073709551616" is one above the
    // largest 64-bit seed and gives none.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Digits with at most one "." between or after them ("10", "2.5", "0.25"; no sign, no exponent).
std::optional<double> ParseDecimal(std::string_view text) {
    if (text.empty() || text.front() == '.') return std::nullopt;
    bool point = false;
    // std::from_chars would also read "1e3", "inf" and "nan"; letting through only digits and a
    // single point keeps them out.
    for (char c : text) {
        if (c == '.') {
            if (point) return std::nullopt;
            point = true;
        } else if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string> arguments) {
    ParsedCommandLine parsed;
    // One flag for each Option value, set when the option is first met.
    bool seen[10] = {};
    bool help = false;
    bool version = false;
    // Returns a copy of the result, so callers can leave the parse with "return fail(...)".
    // Options stored before the failure stay in it.
    const auto fail = [&parsed](std::string message) {
        parsed.action = CommandLineAction::Fail;
        parsed.error = std::move(message);
        return parsed;
    };

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        std::string_view name = argument;
        std::optional<std::string_view> value;
        // Only names starting with "--" are split, and at the first "=": "--data-dir=a=b" gives
        // the value "a=b", while "-h=1" stays whole and is an unknown option.
        if (const auto equals = argument.find('=');
            argument.starts_with("--") && equals != std::string_view::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        const OptionSpec* spec = FindOption(name);
        if (!spec) {
            if (!argument.starts_with('-'))
                return fail(Format("unexpected argument '{0}'", argument));
            return fail(Format("unknown option '{0}'", name));
        }
        const auto index = static_cast<std::size_t>(spec->option);
        if (seen[index]) return fail(Format("option '{0}' given twice", spec->name));
        seen[index] = true;

        // "--headless=" fails here too, because an empty value after "=" still counts as a value.
        if (!spec->takesValue) {
            if (value) return fail(Format("option '{0}' takes no value", spec->name));
        } else if (!value) {
            if (i + 1 >= arguments.size())
                return fail(Format("option '{0}' needs a value", spec->name));
            // Takes the next argument whatever it looks like and moves past it, so "--frames
            // --headless" fails on the value '--headless' instead of turning headless on.
            value = arguments[++i];
        }

        switch (spec->option) {
            case Option::Headless:
                parsed.options.headless = true;
                break;
            case Option::AllFeatures:
                parsed.options.allFeatures = true;
                break;
            case Option::Help:
                help = true;
                break;
            case Option::Version:
                version = true;
                break;
            case Option::Frames: {
                const auto frames = ParseWhole<int>(*value);
                if (!frames || *frames < 1)
                    return fail(Format("option '{0}' takes a whole number from 1, not '{1}'",
                                       spec->name, *value));
                parsed.options.frames = *frames;
                break;
            }
            case Option::Seed: {
                const auto seed = ParseWhole<std::uint64_t>(*value);
                if (!seed)
                    return fail(Format("option '{0}' takes a whole number from 0 to {1}, not '{2}'",
                                       spec->name, std::numeric_limits<std::uint64_t>::max(),
                                       *value));
                parsed.options.seed = *seed;
                break;
            }
            case Option::Minutes: {
                const auto minutes = ParseDecimal(*value);
                // ParseDecimal lets "0" and "0.0" through, so zero is refused here; the upper
                // limit itself is accepted.
                if (!minutes || !(*minutes > 0.0) || *minutes > MostMinutes)
                    return fail(
                        Format("option '{0}' takes a number above 0 and at most {1}, "
                               "not '{2}'",
                               spec->name, MostMinutes, *value));
                parsed.options.minutes = *minutes;
                break;
            }
            case Option::Screenshot:
            case Option::DataDir:
            case Option::ConfigDir:
                // An empty name can come from "--data-dir=" or from an empty argument in the
                // shell.
                if (value->empty())
                    return fail(
                        Format("option '{0}' needs a non-empty {1}", spec->name,
                               spec->option == Option::Screenshot ? "file name" : "folder name"));
                if (spec->option == Option::Screenshot)
                    parsed.options.screenshot = std::filesystem::path(std::string(*value));
                else if (spec->option == Option::DataDir)
                    parsed.options.dataDir = std::filesystem::path(std::string(*value));
                else
                    parsed.options.configDir = std::filesystem::path(std::string(*value));
                break;
        }
    }
    // Help and version are settled before the --minutes rules, so "--help --minutes 5" shows the
    // help even though --headless is absent.
    if (help) {
        parsed.action = CommandLineAction::Help;
    } else if (version) {
        parsed.action = CommandLineAction::Version;
    } else if (parsed.options.minutes) {
        if (!parsed.options.headless) return fail("option '--minutes' needs --headless");
        if (parsed.options.frames) return fail("option '--minutes' cannot go with '--frames'");
        if (parsed.options.screenshot)
            return fail("option '--minutes' cannot go with '--screenshot'");
    }
    return parsed;
}

// Written by hand apart from the program name, so the options and the default seed named here must
// be kept in step with the Options table and LaunchOptions.
std::string UsageText(std::string_view program) {
    return Format(
        "Usage: {0} [options]\n"
        "\n"
        "Starts Falvenor in a window, or headless when there is no display.\n"
        "\n"
        "Options:\n"
        "  --headless          run without a window even when a display is there\n"
        "  --frames N          stop after N frames (60 frames are one second)\n"
        "  --screenshot FILE   save the last frame as a PNG file (works headless too)\n"
        "  --data-dir DIR      keep saved data in DIR instead of $XDG_DATA_HOME/falvenor\n"
        "  --seed N            seed of the run's randomness (default 1)\n"
        "  --minutes M         with --headless: run the seeded battle for M minutes of game\n"
        "                      time, print its summary and exit\n"
        "  --config-dir DIR    read the game's configuration assets from DIR\n"
        "  --all-features      also start the features the game leaves out for now (sign-in,\n"
        "                      energy, lucky wheel, lucky draw, battle pass, random shop...)\n"
        "  -h, --help          print this help and exit\n"
        "  --version           print the version and exit\n"
        "\n"
        "Exit status: 0 on success, 1 when the run failed, 2 for a bad command line.\n",
        program);
}

std::filesystem::path DefaultConfigFolder() { return std::filesystem::path(QOR_CONFIG_DIR); }

}  // namespace Qor::Falvenor::App
