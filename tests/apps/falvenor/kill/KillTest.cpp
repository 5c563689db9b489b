// Kills the game executable with SIGKILL at random moments of short runs on one data folder and
// checks that no progress is ever lost: every following start reads the saved game as it was
// (nothing damaged, nothing "corrupt"), the saved progress never goes back, and what a killed
// write leaves behind is gone after the next start. The same for fewer runs of the game with
// every feature (its ads, upgrades and pause): no session a finished run reported saved is
// ever missing, and the lemonade stand's level never goes back.
//
// Environment: FALVENOR_EXE (the program), FALVENOR_KILL_DIR (a folder for the runs, emptied
// first), FALVENOR_KILL_SEED (optional: the seed of the kill moments, to repeat a run; a random
// one is printed otherwise).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/Saving/BinaryPathSerializer.h"
#include "platform/services/LocalFileSystem.h"
#include "project/Domain/Saving/GameSaveData.h"

extern char** environ;

namespace Qor::Falvenor::App {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int Kills = 30;
constexpr int KillsWithEveryFeature = 9;

std::string Required(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0')
        throw std::runtime_error(std::string(variable) + " is not set");
    return value;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The temporary files of atomic writes in the folder.
std::set<std::string> Temporaries(const fs::path& folder) {
    std::set<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (Platform::Services::LocalFileSystem::IsTemporaryName(name)) names.insert(name);
    }
    return names;
}

// What the saved game holds of the player's progress; every part only grows.
struct Progress {
    double playSeconds = 0;
    int sessions = 0;
    BigDouble softCurrency;
    int standLevel = 0;  // the lemonade stand's upgrade level
};

Progress ReadProgress(const fs::path& file) {
    Qor::Saving::BinaryPathSerializer serializer;
    const auto game =
        serializer.DeserializeFrom<std::shared_ptr<Saving::GameSaveData>>(file.string());
    if (!game || !game->MetaSaveData || !game->InventorySaveData)
        throw std::runtime_error("the saved game has no meta or inventory record");
    Progress progress;
    progress.playSeconds = game->MetaSaveData->TotalPlaytimeSeconds;
    progress.sessions = game->MetaSaveData->SessionCount;
    const auto& amounts = game->InventorySaveData->ItemAmountsPerUniqueId;
    if (amounts.ContainsKey("soft-currency")) progress.softCurrency = amounts.At("soft-currency");
    if (game->LevelUpgradesSaveData &&
        game->LevelUpgradesSaveData->LevelsPerId.ContainsKey("LemonadeStand"))
        progress.standLevel = game->LevelUpgradesSaveData->LevelsPerId.At("LemonadeStand");
    return progress;
}

class Runs {
public:
    explicit Runs(bool allFeatures)
        : exe(Required("FALVENOR_EXE")),
          root(fs::path(Required("FALVENOR_KILL_DIR")) / (allFeatures ? "all-features" : "game")),
          allFeatures(allFeatures) {
        fs::remove_all(root);
        fs::create_directories(root);
        data = root / "D";
    }

    // Starts a run with its output in its own log; the arguments alternate between the headless
    // battle and the window's frame loop without a display, or, with every feature, between the
    // headless runs of a minute and of half a minute (each with its pause and second start).
    pid_t Start(int index) {
        const fs::path log = LogOf(index);
        std::vector<std::string> args = {
            exe, "--headless", "--seed", std::to_string(index + 1), "--data-dir", data.string()};
        if (allFeatures) {
            args.insert(args.end(), {"--all-features", "--minutes", index % 2 == 0 ? "1" : "0.5"});
        } else if (index % 2 == 0) {
            args.insert(args.end(), {"--minutes", "0.25"});
        } else {
            args.insert(args.end(), {"--frames", "120"});
        }
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = -1;
        const int error = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) throw std::runtime_error("cannot start " + exe);
        return pid;
    }

    fs::path LogOf(int index) const { return root / ("run-" + std::to_string(index) + ".log"); }

    std::string exe;
    fs::path root;
    fs::path data;
    bool allFeatures = false;
};

// The session a finished run reported saved ("Saved game: <path> (session <n>)"), or 0.
int ReportedSession(const std::string& log) {
    const std::string mark = "data.save (session ";
    const auto at = log.rfind(mark);
    return at == std::string::npos ? 0 : std::atoi(log.c_str() + at + mark.size());
}

struct Ended {
    bool killed = false;
    int status = 0;
};

Ended Wait(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) throw std::runtime_error("waitpid failed");
    if (WIFSIGNALED(status)) return {true, WTERMSIG(status)};
    return {false, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// The checks every run's log must pass, whether it was killed or not.
void ExpectACleanStart(const std::string& log, int index) {
    const std::string lower = Lower(log);
    EXPECT_EQ(lower.find("corrupt"), std::string::npos) << "run " << index << ":\n" << log;
    EXPECT_EQ(log.find("Failed to load save data"), std::string::npos) << "run " << index;
    EXPECT_EQ(log.find("may be damaged"), std::string::npos) << "run " << index;
    EXPECT_EQ(log.find("in use by another game"), std::string::npos)
        << "run " << index << ": a killed game left the folder locked";
}

// `kills` runs killed at random moments on one data folder. Spending is part of the game with
// every feature (the lemonade stand's upgrades cost soft currency): there its level must never go
// back, and the soft currency may.
void KillRunsAtRandomMoments(bool allFeatures, int kills) {
    Runs runs(allFeatures);
    unsigned seed = std::random_device{}();
    if (const char* given = std::getenv("FALVENOR_KILL_SEED")) seed = std::stoul(given);
    std::printf("kill moments seeded with %u (FALVENOR_KILL_SEED)\n", seed);
    std::mt19937 random(seed);

    // Runs of each kind to the end: the saved game exists, and their lengths set the windows of
    // the kill moments (a run is killed at a uniform moment of its kind's length). A first start
    // does more than the later ones (it makes the saved game and the kits' files), so each kind
    // runs twice and the shorter run sets the window; else most later runs end before their kill.
    const fs::path save = runs.data / "data.save";
    std::vector<std::uniform_int_distribution<long long>> moments;
    for (int kind = 0; kind < 2; ++kind) {
        long long shortest = 0;
        for (int sample = 0; sample < 2; ++sample) {
            const Clock::time_point began = Clock::now();
            const Ended ended = Wait(runs.Start(kind));
            const auto length =
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - began);
            ASSERT_FALSE(ended.killed);
            ASSERT_EQ(ended.status, 0) << ReadText(runs.LogOf(kind));
            ExpectACleanStart(ReadText(runs.LogOf(kind)), kind);
            if (sample == 0 || length.count() < shortest) shortest = length.count();
        }
        moments.emplace_back(0, shortest);
    }
    Progress best = ReadProgress(save);

    int killed = 0;
    int temporariesLeft = 0;
    for (int i = 2; i < kills + 2; ++i) {
        const std::set<std::string> before = Temporaries(runs.data);
        const pid_t pid = runs.Start(i);
        std::this_thread::sleep_for(std::chrono::microseconds(moments[i % 2](random)));
        ::kill(pid, SIGKILL);
        const Ended ended = Wait(pid);
        const std::string log = ReadText(runs.LogOf(i));
        int reported = 0;
        if (ended.killed) {
            ++killed;
        } else {
            EXPECT_EQ(ended.status, 0) << "run " << i << ":\n" << log;
            reported = ReportedSession(log);
        }
        ExpectACleanStart(log, i);

        // The start-up removes what killed writes left, once it holds the folder.
        if (log.find("Bootstrapper BootstrapProjectInternal completed") != std::string::npos) {
            for (const std::string& name : before) {
                EXPECT_FALSE(fs::exists(runs.data / name))
                    << "run " << i << " started and left " << name;
            }
        }
        if (!Temporaries(runs.data).empty()) ++temporariesLeft;

        ASSERT_TRUE(fs::exists(save)) << "run " << i << " lost the saved game";
        Progress now;
        try {
            now = ReadProgress(save);
        } catch (const std::exception& error) {
            FAIL() << "run " << i << " left a saved game that cannot be read: " << error.what();
        }
        EXPECT_GE(now.playSeconds, best.playSeconds) << "run " << i;
        EXPECT_GE(now.sessions, best.sessions) << "run " << i;
        if (!allFeatures) {
            EXPECT_GE(now.softCurrency, best.softCurrency) << "run " << i;
        }
        EXPECT_GE(now.standLevel, best.standLevel) << "run " << i;
        EXPECT_GE(now.sessions, reported) << "run " << i << " reported a session it did not keep";
        best = now;
    }

    // One more start, to the end: it reads the last save and leaves nothing behind.
    const Ended last = Wait(runs.Start(kills + 2));
    const std::string log = ReadText(runs.LogOf(kills + 2));
    ASSERT_FALSE(last.killed);
    EXPECT_EQ(last.status, 0) << log;
    ExpectACleanStart(log, kills + 2);
    EXPECT_TRUE(Temporaries(runs.data).empty());
    const Progress end = ReadProgress(save);
    EXPECT_GE(end.playSeconds, best.playSeconds);
    EXPECT_GT(end.sessions, best.sessions);
    if (!allFeatures) {
        EXPECT_GE(end.softCurrency, best.softCurrency);
    }
    EXPECT_GE(end.standLevel, best.standLevel);
    EXPECT_EQ(end.sessions, ReportedSession(log));

    std::printf("%d of %d runs killed; %d kills left a temporary file behind\n", killed, kills,
                temporariesLeft);
    // Runs vary in length on a busy machine; a third of them is plenty of kills at work.
    EXPECT_GE(killed, kills / 3) << "the runs must die before their end";
}

TEST(KilledRuns, NeverLoseProgressDamageTheSaveOrLeaveTemporaryFiles) {
    KillRunsAtRandomMoments(false, Kills);
}

TEST(KilledRuns, WithEveryFeatureNeverLoseProgressDamageTheSaveOrLeaveTemporaryFiles) {
    KillRunsAtRandomMoments(true, KillsWithEveryFeature);
}

}  // namespace
}  // namespace Qor::Falvenor::App
