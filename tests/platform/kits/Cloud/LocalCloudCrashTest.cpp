#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "tests/support/LocalCloudFixture.h"

namespace Qor::Platform::Kits::Cloud {
namespace {

// The child: opens the database and writes documents one after another, telling the parent the
// number of each write once the kit has reported it done. It never returns.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& file, int round, int pipe) {
    Tasks::FrameLoop loop;
    LocalCloud cloud(file, loop.Dispatcher());
    auto writes = cloud.ServerDocuments().Collection("crash");
    for (std::int32_t n = 0;; ++n) {
        auto id = std::to_string(round) + "-" + std::to_string(n);
        auto task = writes.Document(id).SetAsync(
            {{"round", round}, {"n", n}, {"pad", std::string(200, 'p')}});
        if (!task.IsCompletedSuccessfully()) _exit(3);
        if (::write(pipe, &n, sizeof n) != sizeof n) _exit(4);
    }
}

TEST(LocalCloudCrashSafety, AKilledWriterLosesNoWriteReportedDone) {
    Testing::LocalCloudFixture fixture;
    fixture.cloud.reset();  // the children own the database while they run
    std::mt19937 random(25);
    std::uniform_int_distribution<int> pause(0, 3000);
    std::set<std::string> reported;
    for (int round = 0; round < 200; ++round) {
        int pipes[2];
        ASSERT_EQ(::pipe(pipes), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipes[0]);
            WriteUntilKilled(fixture.DatabaseFile(), round, pipes[1]);
        }
        ::close(pipes[1]);
        // The kill comes at a random moment once the writer is under way.
        std::int32_t first = 0;
        ASSERT_EQ(::read(pipes[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
        reported.insert(std::to_string(round) + "-" + std::to_string(first));
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in round " << round;
        std::int32_t n = 0;
        while (::read(pipes[0], &n, sizeof n) == sizeof n)
            reported.insert(std::to_string(round) + "-" + std::to_string(n));
        ::close(pipes[0]);
    }
    fixture.Reopen();
    auto stored =
        fixture.cloud->ServerDocuments().Collection("crash").GetSnapshotAsync().Result().Documents;
    std::set<std::string> ids;
    for (const auto& document : stored) ids.insert(document.Id());
    std::size_t lost = 0;
    for (const auto& id : reported) lost += ids.count(id) == 0;
    EXPECT_EQ(lost, 0u) << "of " << reported.size() << " writes reported done";
    EXPECT_GE(reported.size(), 200u) << "every writer got some work done";
}

}  // namespace
}  // namespace Qor::Platform::Kits::Cloud
