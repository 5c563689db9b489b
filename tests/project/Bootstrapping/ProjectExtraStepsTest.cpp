/*
 * Checks how extra install steps take part in a start-up: when they are called, what happens when
 * one throws, and what the live-ops step needs to find. A step is a name with a function; the
 * tests put steps into the project's list before the launch begins, and the start-up calls them
 * with the project and its container. A throwing step surfaces as the runner's last failure, which
 * the tests poll for frame by frame. The last test starts no game and edits just the list of named
 * steps.
 */
#include "project/Configuration/GameConfigurationAssets.h"
// (first: its headers name the framework's Bootstrapping namespace relative to Qor::Falvenor)

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/NotificationBadges/NotificationBadgeController.h"
#include "platform/core/Culture.h"
#include "platform/core/Exceptions.h"
#include "project/Bootstrapping/AllFeatures.h"
#include "project/Domain/Saving/GameSaveDataController.h"
#include "project/Domain/Saving/MetaSaveDataController.h"
#include "tests/project/Bootstrapping/ProjectStartupSupport.h"

namespace Qor::Falvenor::Bootstrapping {
namespace {

using Saving::Testing::SaveFolder;
using Testing::Launch;
using Container = Qor::Bootstrapping::BootstrappingContainer;

class ProjectExtraSteps : public ::testing::Test, protected SaveFolder {
protected:
    // Runs after the test body, when its local launch is already gone, so the launch cannot change
    // the culture again.
    void TearDown() override { Platform::Culture::SetCurrent(Platform::Culture::Invariant()); }
};

TEST_F(ProjectExtraSteps, RunInTheirOrderAfterTheBadgesAndBeforeTheSavedGamesControllers) {
    Launch launch(dataFolder);
    std::vector<std::string> seen;
    // Builds a step that records what the container holds at the moment of its call. The name is
    // copied into the inner function, which outlives this call, while `seen` is shared by
    // reference so that both steps append to one list in the order they run.
    const auto step = [&seen](std::string name) {
        return BootstrapProjectInternal::ExtraInstallStep{
            name, [&seen, name](BootstrapProjectInternal&, Container& container) {
                // HasValue tells whether a binding exists, which is how a step can place itself in
                // the install order. One of the two save controllers is enough to count as after
                // the saved game, so the expected text proves that neither was bound yet.
                seen.push_back(
                    name +
                    (container.HasValue<NotificationBadges::INotificationBadgeController>()
                         ? " after the badges"
                         : " before the badges") +
                    (container.HasValue<Saving::MetaSaveDataController>() ||
                             container.HasValue<Saving::GameSaveDataController>()
                         ? ", after the saved game"
                         : ", before the saved game"));
            }};
    };
    // The list has to be filled before Start, since the steps run as part of the start-up.
    launch.Project().extraInstallSteps = {step("first"), step("second")};
    launch.Start();
    ASSERT_TRUE(launch.runner->IsBootstrapped().Value());
    EXPECT_EQ(seen, (std::vector<std::string>{"first after the badges, before the saved game",
                                              "second after the badges, before the saved game"}));
}

TEST_F(ProjectExtraSteps, AFailingStepFailsTheAttempt) {
    Launch launch(dataFolder);
    launch.Project().extraInstallSteps = {{"needs more", [](BootstrapProjectInternal&, Container&) {
                                               throw Platform::InvalidOperationException(
                                                   "a step is missing what it needs");
                                           }}};
    launch.Begin();
    // Stops at the first failure, so the flag and the message are read right after it; the limit
    // of 30 frames ends the loop if no failure comes.
    for (int i = 0; i < 30 && !launch.runner->LastFailure(); ++i) launch.Frame();
    EXPECT_FALSE(launch.runner->IsBootstrapped().Value());
    // Asserted before the message is taken, because MessageOf needs a failure to read.
    ASSERT_TRUE(launch.runner->LastFailure());
    EXPECT_EQ(Platform::MessageOf(launch.runner->LastFailure()), "a step is missing what it needs");
}

// A step that installs a feature does not bring that feature's scene along: the scene has to be
// bound beforehand, or the attempt fails when the step looks for it.
TEST_F(ProjectExtraSteps, TheLiveOpsStepNeedsTheSceneOfTheLuckyWheel) {
    // The live-ops configuration but none of the scenes the all-features launch binds.
    const auto configuration = Testing::GameConfiguration();
    // Starts from the game's own assets and adds the live-ops ones, so that the scene is the first
    // thing found missing and not a configuration.
    Testing::AssetList assets = Testing::GameAssets(configuration);
    assets.push_back(configuration.liveOpsEvents);
    assets.push_back(configuration.luckyWheels);
    for (auto& holder : AllFeatures::HolderAssets()) assets.push_back(std::move(holder));
    Launch launch(dataFolder, std::move(assets));
    launch.Project().extraInstallSteps = {
        {"live ops",
         [](BootstrapProjectInternal& project, Container&) { project.InstallLiveOps(); }}};
    launch.Begin();
    for (int i = 0; i < 30 && !launch.runner->LastFailure(); ++i) launch.Frame();
    ASSERT_TRUE(launch.runner->LastFailure());
    // The message names both the type and the key, which tells a missing scene from a missing
    // loader of another scene.
    EXPECT_EQ(Platform::MessageOf(launch.runner->LastFailure()),
              "No value found for type Qor.SceneManagement.ISceneLoader and key s_LuckyWheelPopUp");
}

// InsertAfter puts the new step directly behind the named one; with a name that is not in the list
// it appends at the end. So "after energy" lands between "energy" and "notification settings", and
// "last" follows "app rating".
TEST(AllFeaturesSteps, AreNamedInTheirOrderAndTakeMoreByName) {
    std::vector<AllFeatures::Step> steps = AllFeatures::Steps();
    // An empty function will do here, as the test reads names and calls no step.
    AllFeatures::InsertAfter(steps, "energy", {"after energy", nullptr});
    AllFeatures::InsertAfter(steps, "no such step", {"last", nullptr});
    std::vector<std::string> names;
    for (const auto& step : steps) names.push_back(step.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{
                  "quest conditions", "active events", "energy", "after energy",
                  "notification settings", "live ops", "level upgrades", "income generators",
                  "idle income", "daily login rewards", "scene analytics", "celebration texts",
                  "ad and performance analytics", "app rating", "last"}));
}

}  // namespace
}  // namespace Qor::Falvenor::Bootstrapping
