#include <cstdio>
#include <string>
#include <vector>

#include "apps/falvenor/AppRunner.h"
#include "apps/falvenor/CommandLine.h"
#include "apps/falvenor/HeadlessGameRun.h"

// The game executable: parses the command line, then runs the game (see AppRunner.h), or with
// --minutes the real game headless for that long (see HeadlessGameRun.h).
// Exit status: 0 on success, 1 when the run failed (the game did not start, its last save failed,
// or another game holds the data folder), 2 for a bad command line.
int main(int argc, char** argv) {
    using namespace Qor::Falvenor::App;
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const char* program = argc > 0 ? argv[0] : "falvenor";
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    switch (parsed.action) {
        case CommandLineAction::Fail:
            std::fprintf(stderr, "%s: %s\nTry '%s --help' for the options.\n", program,
                         parsed.error.c_str(), program);
            return 2;
        case CommandLineAction::Help:
            std::fputs(UsageText(program).c_str(), stdout);
            return 0;
        case CommandLineAction::Version:
            std::printf("%s %s\n", QOR_PRODUCT_NAME, QOR_VERSION);
            return 0;
        case CommandLineAction::Run:
            break;
    }
    if (parsed.options.minutes) return RunHeadlessGame(parsed.options);
    return RunApp(parsed.options);
}
