/*
 * Checks how a list of argument strings becomes an action, a set of options or an error message.
 * Tables of cases feed parameterised tests that call ParseCommandLine on one case's arguments and
 * compare the result with that case's expectations. One table is for plain runs, one for runs with
 * minutes, one for the choice between running, help and version, and two share a single failure
 * test. Two standalone tests cover the all-features flag and the usage text. No state passes from
 * one parse to the next, so the cases can run in any order.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "apps/falvenor/CommandLine.h"

namespace Qor::Falvenor::App {
namespace {

// One command line that must parse, with the options expected from it. An empty optional means the
// option must be reported as not given, which differs from a given but empty value. The seed is a
// plain number because it has a default: the rows that leave it out expect 1.
struct RunCase {
    const char* name;
    std::vector<std::string> arguments;
    bool headless;
    std::optional<int> frames;
    std::optional<std::string> screenshot;
    std::optional<std::string> dataDir;
    std::uint64_t seed;
};

// GoogleTest finds this overload by the argument's type and prints the case name in messages,
// instead of falling back to a dump of the struct's bytes.
void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class CommandLineRuns : public ::testing::TestWithParam<RunCase> {
protected:
    // Turns an optional path into an optional string, so that it compares directly with the
    // expected field. The empty case is passed on as empty, since turning it into "" would hide
    // the difference between no path and an empty one.
    static std::optional<std::string> Text(const std::optional<std::filesystem::path>& path) {
        if (!path) return std::nullopt;
        return path->string();
    }
};

TEST_P(CommandLineRuns, TakesTheOptions) {
    const RunCase& c = GetParam();
    const ParsedCommandLine parsed = ParseCommandLine(c.arguments);
    // An assertion rather than an expectation: if the parse failed, the option checks below would
    // only add noise. The streamed error then tells why it failed.
    ASSERT_EQ(parsed.action, CommandLineAction::Run) << parsed.error;
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.headless, c.headless);
    EXPECT_EQ(parsed.options.frames, c.frames);
    EXPECT_EQ(Text(parsed.options.screenshot), c.screenshot);
    EXPECT_EQ(Text(parsed.options.dataDir), c.dataDir);
    EXPECT_EQ(parsed.options.seed, c.seed);
}

// The two large numbers are the top of their ranges: 18446744073709551615 is 2^64 - 1 and
// 2147483647 is 2^31 - 1, and the failure table holds each plus one. In ValuesAfterEquals the
// value is what follows the equals sign, so "--data-dir=/tmp/a b" keeps its space, and "--seed=0"
// must give 0 and not the default 1. The closing lambda makes the case name part of the test name,
// so names must be unique within a table and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineRuns,
    ::testing::Values(
        RunCase{"Nothing", {}, false, {}, {}, {}, 1},
        RunCase{"Headless", {"--headless"}, true, {}, {}, {}, 1},
        RunCase{"FramesAndScreenshot",
                {"--headless", "--frames", "30", "--screenshot", "out.png"},
                true,
                30,
                "out.png",
                {},
                1},
        RunCase{"ValuesAfterEquals",
                {"--frames=1", "--data-dir=/tmp/a b", "--seed=0"},
                false,
                1,
                {},
                "/tmp/a b",
                0},
        RunCase{"LargestSeed",
                {"--seed", "18446744073709551615"},
                false,
                {},
                {},
                {},
                18446744073709551615u},
        RunCase{"LargestFrameCount", {"--frames", "2147483647"}, false, 2147483647, {}, {}, 1},
        // A value is taken as it stands, even when it looks like an option.
        RunCase{
            "ValueLikeAnOption", {"--screenshot", "--headless"}, false, {}, "--headless", {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A command line that must be refused, with the full message. The text is compared whole, so
// rewording a message in the parser means changing it here too.
struct FailCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* error;
};

void PrintTo(const FailCase& c, std::ostream* out) { *out << c.name; }

// Has two instantiations, Problems and BattleProblems, which run the same test body over different
// tables.
class CommandLineFailures : public ::testing::TestWithParam<FailCase> {};

TEST_P(CommandLineFailures, SaysWhatIsWrong) {
    const FailCase& c = GetParam();
    const ParsedCommandLine parsed = ParseCommandLine(c.arguments);
    EXPECT_EQ(parsed.action, CommandLineAction::Fail);
    // The parser's string is on the left, so this compares characters and not pointers.
    EXPECT_EQ(parsed.error, c.error);
}

// An unknown option is named without its value: "--fast=yes" is reported as '--fast'. Number
// messages quote the text as typed, so '+5' and '2.5' show up unchanged and an empty seed shows as
// ''. The last two rows fix the order of precedence: a problem beats --help whether it comes
// before or after it, so the whole line has to be examined before help is chosen.
INSTANTIATE_TEST_SUITE_P(
    Problems, CommandLineFailures,
    ::testing::Values(
        FailCase{"UnknownOption", {"--fast"}, "unknown option '--fast'"},
        FailCase{"UnknownOptionWithValue", {"--fast=yes"}, "unknown option '--fast'"},
        FailCase{"SingleDash", {"-x"}, "unknown option '-x'"},
        FailCase{"Argument", {"save.dat"}, "unexpected argument 'save.dat'"},
        FailCase{"MissingValue", {"--frames"}, "option '--frames' needs a value"},
        FailCase{"NotANumber",
                 {"--frames", "ten"},
                 "option '--frames' takes a whole number from 1, not 'ten'"},
        FailCase{"ZeroFrames",
                 {"--frames", "0"},
                 "option '--frames' takes a whole number from 1, not '0'"},
        FailCase{"NegativeFrames",
                 {"--frames=-5"},
                 "option '--frames' takes a whole number from 1, not '-5'"},
        FailCase{"SignedFrames",
                 {"--frames", "+5"},
                 "option '--frames' takes a whole number from 1, not '+5'"},
        FailCase{"TooManyFrames",
                 {"--frames", "2147483648"},
                 "option '--frames' takes a whole number from 1, not '2147483648'"},
        FailCase{"FractionalFrames",
                 {"--frames", "2.5"},
                 "option '--frames' takes a whole number from 1, not '2.5'"},
        FailCase{"SeedTooLarge",
                 {"--seed", "18446744073709551616"},
                 "option '--seed' takes a whole number from 0 to 18446744073709551615, not "
                 "'18446744073709551616'"},
        FailCase{"EmptySeed",
                 {"--seed="},
                 "option '--seed' takes a whole number from 0 to 18446744073709551615, not ''"},
        FailCase{"EmptyScreenshot",
                 {"--screenshot", ""},
                 "option '--screenshot' needs a non-empty file name"},
        FailCase{
            "EmptyDataDir", {"--data-dir="}, "option '--data-dir' needs a non-empty folder name"},
        FailCase{"FlagWithValue", {"--headless=yes"}, "option '--headless' takes no value"},
        FailCase{"GivenTwice", {"--seed", "1", "--seed", "2"}, "option '--seed' given twice"},
        FailCase{"HelpAfterAProblem", {"--fast", "--help"}, "unknown option '--fast'"},
        FailCase{"HelpBeforeAProblem", {"--help", "--frames"}, "option '--frames' needs a value"}),
    [](const auto& info) { return std::string(info.param.name); });

// A headless run measured in minutes. The minutes are a plain double because each row gives them;
// only the config folder may be left out.
struct BattleCase {
    const char* name;
    std::vector<std::string> arguments;
    double minutes;
    std::optional<std::string> configDir;
};

void PrintTo(const BattleCase& c, std::ostream* out) { *out << c.name; }

class CommandLineBattles : public ::testing::TestWithParam<BattleCase> {};

TEST_P(CommandLineBattles, TakesTheMinutesOfAHeadlessBattle) {
    const BattleCase& c = GetParam();
    const ParsedCommandLine parsed = ParseCommandLine(c.arguments);
    ASSERT_EQ(parsed.action, CommandLineAction::Run) << parsed.error;
    // Must hold before the next line, because dereferencing an empty optional is undefined.
    ASSERT_TRUE(parsed.options.minutes.has_value());
    EXPECT_DOUBLE_EQ(*parsed.options.minutes, c.minutes);
    EXPECT_TRUE(parsed.options.headless);
    // The first arm is spelled out as an optional string so that both arms of the conditional have
    // a common type with nullopt.
    EXPECT_EQ(parsed.options.configDir
                  ? std::optional<std::string>(parsed.options.configDir->string())
                  : std::nullopt,
              c.configDir);
}

// AFraction puts --minutes before --headless, so the demand for --headless can't be judged until
// all arguments are read. "3." is accepted as 3, and 10000 itself is still allowed.
INSTANTIATE_TEST_SUITE_P(
    Minutes, CommandLineBattles,
    ::testing::Values(
        BattleCase{"WholeMinutes", {"--headless", "--seed", "7", "--minutes", "10"}, 10, {}},
        BattleCase{"AFraction", {"--minutes=2.5", "--headless"}, 2.5, {}},
        BattleCase{"ATrailingPoint", {"--headless", "--minutes", "3."}, 3, {}},
        BattleCase{"TheLongest", {"--headless", "--minutes", "10000"}, 10000, {}},
        BattleCase{"WithAConfigFolder",
                   {"--headless", "--minutes", "1", "--config-dir", "my config"},
                   1,
                   "my config"}),
    [](const auto& info) { return std::string(info.param.name); });

// Reuses the failure test under a second prefix, which must differ from Problems. The number rows
// pin the accepted form as well as the range: "1e2" would be 100 and ".5" a half, both within the
// limits, yet both are refused for how they are written. 10000.5 lies just past the upper limit
// and 0 just outside the lower one.
INSTANTIATE_TEST_SUITE_P(
    BattleProblems, CommandLineFailures,
    ::testing::Values(
        FailCase{
            "MinutesWithoutHeadless", {"--minutes", "10"}, "option '--minutes' needs --headless"},
        FailCase{"MinutesAndFrames",
                 {"--headless", "--minutes", "1", "--frames", "10"},
                 "option '--minutes' cannot go with '--frames'"},
        FailCase{"MinutesAndScreenshot",
                 {"--headless", "--minutes", "1", "--screenshot", "a.png"},
                 "option '--minutes' cannot go with '--screenshot'"},
        FailCase{"ZeroMinutes",
                 {"--headless", "--minutes", "0"},
                 "option '--minutes' takes a number above 0 and at most 10000, not '0'"},
        FailCase{"TooManyMinutes",
                 {"--headless", "--minutes", "10000.5"},
                 "option '--minutes' takes a number above 0 and at most 10000, not '10000.5'"},
        FailCase{"MinutesInWords",
                 {"--headless", "--minutes", "ten"},
                 "option '--minutes' takes a number above 0 and at most 10000, not 'ten'"},
        FailCase{"SignedMinutes",
                 {"--headless", "--minutes", "-1"},
                 "option '--minutes' takes a number above 0 and at most 10000, not '-1'"},
        FailCase{"MinutesWithAnExponent",
                 {"--headless", "--minutes", "1e2"},
                 "option '--minutes' takes a number above 0 and at most 10000, not '1e2'"},
        FailCase{"ALeadingPoint",
                 {"--headless", "--minutes", ".5"},
                 "option '--minutes' takes a number above 0 and at most 10000, not '.5'"},
        FailCase{"EmptyConfigDir",
                 {"--config-dir="},
                 "option '--config-dir' needs a non-empty folder name"},
        FailCase{"AllFeaturesTwice",
                 {"--all-features", "--headless", "--all-features"},
                 "option '--all-features' given twice"},
        FailCase{"AllFeaturesWithAValue",
                 {"--all-features=yes"},
                 "option '--all-features' takes no value"}),
    [](const auto& info) { return std::string(info.param.name); });

// Expects only an action; the options that come with it are left unchecked.
struct ActionCase {
    const char* name;
    std::vector<std::string> arguments;
    CommandLineAction action;
};

void PrintTo(const ActionCase& c, std::ostream* out) { *out << c.name; }

class CommandLineActions : public ::testing::TestWithParam<ActionCase> {};

TEST_P(CommandLineActions, ChoosesWhatToDo) {
    const ActionCase& c = GetParam();
    const ParsedCommandLine parsed = ParseCommandLine(c.arguments);
    EXPECT_EQ(parsed.action, c.action) << parsed.error;
}

// Help wins by rank and not by position alone: it beats --version and also a valid headless run of
// 3 frames. This holds for lines without a problem, since the failure table expects an error to
// beat help.
INSTANTIATE_TEST_SUITE_P(
    HelpAndVersion, CommandLineActions,
    ::testing::Values(
        ActionCase{"Help", {"--help"}, CommandLineAction::Help},
        ActionCase{"ShortHelp", {"-h"}, CommandLineAction::Help},
        ActionCase{"Version", {"--version"}, CommandLineAction::Version},
        ActionCase{"HelpWinsOverVersion", {"--version", "--help"}, CommandLineAction::Help},
        ActionCase{
            "HelpWinsOverRunning", {"--headless", "--frames", "3", "-h"}, CommandLineAction::Help}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers both sides of the flag: absent it must read false, and together with --minutes it must
// not be refused as --frames and --screenshot are.
TEST(CommandLineAllFeatures, IsOffUnlessGivenAndGoesWithABattleRun) {
    EXPECT_FALSE(ParseCommandLine(std::vector<std::string>{"--headless"}).options.allFeatures);
    const ParsedCommandLine parsed = ParseCommandLine(
        std::vector<std::string>{"--headless", "--all-features", "--minutes", "1"});
    ASSERT_EQ(parsed.action, CommandLineAction::Run) << parsed.error;
    EXPECT_TRUE(parsed.options.allFeatures);
    // An empty optional never equals a value, so this also checks that the minutes were given.
    // Exact comparison is fine as 1.0 has an exact binary form.
    EXPECT_EQ(parsed.options.minutes, 1.0);
}

// Fixes the first line, the final newline and the presence of each option, but leaves order,
// spacing and descriptions free. A new option needs its own entry in the list to be covered.
TEST(CommandLineUsage, NamesTheProgramAndEveryOption) {
    const std::string usage = UsageText("falvenor");
    EXPECT_TRUE(usage.starts_with("Usage: falvenor [options]\n"));
    for (const char* option :
         {"--headless", "--frames N", "--screenshot FILE", "--data-dir DIR", "--seed N",
          "--minutes M", "--config-dir DIR", "--all-features", "-h, --help", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    EXPECT_TRUE(usage.ends_with("\n"));
}

}  // namespace
}  // namespace Qor::Falvenor::App
