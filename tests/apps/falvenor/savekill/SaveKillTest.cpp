// Kills a run that saves, backs up and uploads the saved game (SaveStress.cpp) with SIGKILL at
// random moments, many times over one data folder, and checks after every kill that nothing
// reported written was lost: the next run starts with a saved game at least as new as the last
// write the killed run reported, the backup decodes and is at least as new as the last backup
// reported, and the cloud copy decodes and is at least as new as the last upload reported. No
// run may find a damaged main file ("data.save.corrupt").
//
// Environment: FALVENOR_SAVE_STRESS (the program), FALVENOR_SAVE_KILL_DIR (a folder for the runs,
// emptied first), FALVENOR_SAVE_KILLS (optional, the number of kills: 40 unless given; the long
// run is 300), FALVENOR_KILL_SEED (optional: the seed of the kill moments).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/Saving/BinaryPathSerializer.h"
#include "project/Domain/Saving/GameSaveData.h"
#include "project/Domain/Saving/GameSaveDataController.h"
#include "tests/support/LocalCloudFixture.h"

extern char** environ;

namespace Qor::Falvenor::App {
namespace {

namespace fs = std::filesystem;

std::string Required(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0')
        throw std::runtime_error(std::string(variable) + " is not set");
    return value;
}

// The last number each kind of line reported ("saved", "backup", "cloud"), -1 when none; and
// the "start" number.
struct Reported {
    double start = -1;
    double saved = -1;
    double backup = -1;
    double cloud = -1;
    std::string user;  // the local cloud's user id
    bool failed = false;
    std::string failure;
};

Reported Parse(const fs::path& log) {
    Reported reported;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("user ", 0) == 0) {
            reported.user = line.substr(5);
            continue;
        }
        std::istringstream words(line);
        std::string kind;
        double value = -1;
        words >> kind >> value;
        if (kind == "start")
            reported.start = value;
        else if (kind == "saved")
            reported.saved = value;
        else if (kind == "backup")
            reported.backup = value;
        else if (kind == "cloud")
            reported.cloud = value;
        else if (!line.empty() && !words) {
            // a line cut off by the kill: ignore it
        } else if (!line.empty()) {
            reported.failed = true;
            reported.failure = line;
        }
    }
    return reported;
}

double CounterOf(const Saving::GameSaveData& game) {
    const auto& amounts = game.InventorySaveData->ItemAmountsPerUniqueId;
    return amounts.ContainsKey("soft-currency") ? amounts.At("soft-currency").ToDouble() : 0;
}

pid_t Start(const std::string& exe, const fs::path& data, const fs::path& log) {
    std::vector<std::string> args = {exe, data.string()};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot start " + exe);
    return pid;
}

TEST(SaveKills, NothingReportedWrittenIsEverLost) {
    const std::string exe = Required("FALVENOR_SAVE_STRESS");
    const fs::path root = Required("FALVENOR_SAVE_KILL_DIR");
    int kills = 40;
    if (const char* given = std::getenv("FALVENOR_SAVE_KILLS"); given && *given)
        kills = std::atoi(given);
    unsigned seed = std::random_device{}();
    if (const char* given = std::getenv("FALVENOR_KILL_SEED"); given && *given)
        seed = static_cast<unsigned>(std::strtoul(given, nullptr, 10));
    std::printf("kill moments seeded with %u (FALVENOR_KILL_SEED), %d kills\n", seed, kills);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> moment(5, 250);  // milliseconds after the start

    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path data = root / "D";
    Qor::Saving::BinaryPathSerializer serializer;
    Reported last;  // the most any killed run reported so far
    int failures = 0;
    for (int run = 0; run <= kills && failures < 5; ++run) {
        const fs::path log = root / ("run-" + std::to_string(run % 4) + ".log");
        const pid_t pid = Start(exe, data, log);
        const bool isLast = run == kills;
        std::this_thread::sleep_for(std::chrono::milliseconds(isLast ? 300 : moment(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        const Reported reported = Parse(log);
        const std::string where =
            "run " + std::to_string(run) + " (seed " + std::to_string(seed) + ")";
        if (reported.failed || (WIFEXITED(status) && WEXITSTATUS(status) != 0)) {
            ADD_FAILURE() << where << " failed: " << reported.failure;
            ++failures;
            continue;
        }
        if (reported.start >= 0) {
            EXPECT_GE(reported.start, last.saved)
                << where << " started with an older game than the last one reported written";
        }
        EXPECT_FALSE(fs::exists(data / Saving::GameSaveDataController::DamagedSaveFileName))
            << where << " found a damaged main file";

        if (!reported.user.empty()) last.user = reported.user;
        last.saved = std::max(last.saved, reported.saved);
        last.backup = std::max(last.backup, reported.backup);
        last.cloud = std::max(last.cloud, reported.cloud);
        if (last.backup >= 0) {
            const auto backup = serializer.DeserializeFrom<std::shared_ptr<Saving::GameSaveData>>(
                (data / "data.backup.save").string());
            ASSERT_TRUE(backup) << where;
            EXPECT_GE(CounterOf(*backup), last.backup) << where << ": the backup went back";
        }
        if (last.cloud >= 0) {
            const auto document =
                Qor::Testing::StoredDocument(data / "cloud.db", "cloud-saves/" + last.user);
            ASSERT_TRUE(document) << where;
            const auto copy = Saving::GameSaveDataController::DecodeCloudSave(
                document->Find("json")->AsText(), last.user);
            EXPECT_GE(CounterOf(*copy), last.cloud) << where << ": the cloud copy went back";
        }
        if (::testing::Test::HasFailure()) ++failures;
    }
    EXPECT_GT(last.saved, 0) << "no run got as far as a write";
    EXPECT_GT(last.backup, 0) << "no run got as far as a backup";
    EXPECT_GT(last.cloud, 0) << "no run got as far as an upload";
}

}  // namespace
}  // namespace Qor::Falvenor::App
