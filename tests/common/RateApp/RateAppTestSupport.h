/*
 * Supplies the fakes and scoped helpers for the rate prompt tests. The scene loader and the native
 * rating write to a log passed in by the test, which lets their entries interleave in call order.
 * The other two helpers set up process or disk state in their constructors and undo it in their
 * destructors.
 */
#pragma once
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "common/RateApp/INativeRateAppPopUpDialogProvider.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "common/TimeProvider/FakeTimeProvider.h"
#include "platform/services/Files.h"
#include "platform/services/Preferences.h"
#include "platform/tasks/CompletionSource.h"

namespace Qor::RateApp::Tests {

// A scene loader that writes "load" and "unload" into a shared log.
class LoggingSceneLoader final : public SceneManagement::ISceneLoader {
public:
    explicit LoggingSceneLoader(std::shared_ptr<std::vector<std::string>> log)
        : log(std::move(log)) {}
    // A load without a source is logged as "load"; with source "x" it would be "load x".
    void Load(std::optional<std::string> source) override {
        log->push_back(source ? "load " + *source : "load");
    }
    void Unload() override { log->push_back("unload"); }
    const std::shared_ptr<SceneManagement::IScene>& Scene() const override { return scene; }

private:
    std::shared_ptr<std::vector<std::string>> log;
    std::shared_ptr<SceneManagement::IScene> scene;
};

// A native rating that runs until the test ends it; writes "native show" into the shared log.
class HeldNativeRating final : public INativeRateAppPopUpDialogProvider {
public:
    explicit HeldNativeRating(std::shared_ptr<std::vector<std::string>> log)
        : log(std::move(log)) {}
    // Each call replaces the previous completion source, so End and Fail act on the latest Show.
    // Neither may be called before the first Show, when `running` is empty.
    Platform::Tasks::Task<void> Show() override {
        log->push_back("native show");
        running.emplace();
        return running->Task();
    }
    void End() {
        // Logged before completion, because continuations may run inside SetResult and write their
        // own entries.
        log->push_back("native end");
        running->SetResult();
    }
    void Fail(std::exception_ptr error) { running->SetException(std::move(error)); }

private:
    std::shared_ptr<std::vector<std::string>> log;
    std::optional<Platform::Tasks::CompletionSource<>> running;
};

// Puts the process in the Europe/Berlin zone (UTC+1 in January) while it lives.
class BerlinZone {
public:
    BerlinZone() {
        // Copied into a string at once, since setenv can invalidate the pointer getenv returned.
        if (const char* old = std::getenv("TZ")) previous = old;
        // Tells an unset variable from one set to empty text, so the destructor restores the right
        // state.
        hadZone = std::getenv("TZ") != nullptr;
        setenv("TZ", "Europe/Berlin", 1);
        // Makes the C library reread TZ. The setting is process-wide.
        tzset();
    }
    ~BerlinZone() {
        if (hadZone)
            setenv("TZ", previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    BerlinZone(const BerlinZone&) = delete;
    BerlinZone& operator=(const BerlinZone&) = delete;

private:
    std::string previous;
    bool hadZone = false;
};

// Preferences in a folder of the test's own, removed afterwards.
class PreferencesFolder {
public:
    // The process id and test name keep runs apart. A test must be running, since
    // current_test_info is null otherwise. Leftovers under the same name are removed first.
    PreferencesFolder()
        : folder(std::filesystem::temp_directory_path() /
                 ("qor-rateapp-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~PreferencesFolder() { std::filesystem::remove_all(folder); }
    // Each call builds a new object over the same file, so a second one sees only what was saved
    // to disk.
    std::shared_ptr<Platform::Services::Preferences> Open() const {
        return std::make_shared<Platform::Services::Preferences>(Platform::Services::Files(),
                                                                 folder / "preferences.json");
    }

private:
    std::filesystem::path folder;
};

}  // namespace Qor::RateApp::Tests
