/*
 * Loads the bootstrap scene into a bare engine and follows it from its contents to the removal of
 * the loading scene. The fixture fills the settings with a runner around a scripted entry, two
 * delays and a builder for the loading objects. Load registers the scenes and requests the load,
 * and the tests then move time on in steps of a quarter of a second. A last check covers settings
 * that have no runner.
 */
#include "project/Bootstrapping/BootstrapScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/Bootstrap/BootstrapInitializer.h"
#include "common/Bootstrap/LoadBootstrapScene.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/tasks/Forget.h"
#include "project/Bootstrapping/StandInScenes.h"
#include "project/Domain/Constants/SceneIds.h"
#include "tests/common/Bootstrap/BootstrapTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Bootstrapping {
namespace {

using Platform::Engine::Node;
using Tests::BootstrapTesting::ScriptedBootstrapper;
using Tests::BootstrapTesting::TestRunner;

// The bootstrap scene over a runner whose start-up completes at once, with the stand-in loading
// scene, loaded as the game loads it.
class BootstrapSceneTest : public ::testing::Test {
protected:
    BootstrapSceneTest() {
        entry->frameSource = engine.Handle();
        settings.runner = runner;
        settings.unloadLoadingSceneDelayInSeconds = 0.5f;
        settings.badConnectionTimeoutInSeconds = 12.0f;
        // Keeps the address of the new node, so a test can tell both that the builder ran and
        // under which parent it was called.
        settings.buildLoadingObjects = [this](Node& objects) {
            built = &objects.CreateChild("Backdrop");
        };
    }

    void Load() {
        StandInScenes::Register(engine, runner);
        BootstrapScene::Register(engine, settings);
        // Nobody awaits the load here. It comes about in the engine steps that follow, so a test
        // has to step before it looks at the scene.
        Platform::Tasks::Forget(engine.LoadSingle(Qor::Bootstrapping::BootstrapSceneName));
    }
    Node& Root(std::string_view name) const {
        for (Node* root : engine.GetScene(Qor::Bootstrapping::BootstrapSceneName).RootNodes())
            if (root->Name() == name) return *root;
        // Throwing instead of returning null lets the tests use the result directly, and a missing
        // root fails the test with its name.
        throw Platform::InvalidOperationException("No root " + std::string(name));
    }

    Platform::LogCapture log;
    mutable Platform::Engine::Engine engine;
    std::shared_ptr<ScriptedBootstrapper> entry = std::make_shared<ScriptedBootstrapper>();
    std::shared_ptr<TestRunner> runner =
        std::make_shared<TestRunner>(TestRunner::AssetList{}, entry);
    BootstrapSceneSettings settings;
    Node* built = nullptr;
};

TEST_F(BootstrapSceneTest, HoldsTheInitializerWithTheGamesSettings) {
    Load();
    engine.Step(0.25f);
    ASSERT_TRUE(engine.GetScene(Qor::Bootstrapping::BootstrapSceneName).IsLoaded());
    const auto* initializer =
        Root("Bootstrap").GetComponent<Qor::Bootstrapping::BootstrapInitializer>();
    ASSERT_NE(initializer, nullptr);
    EXPECT_EQ(initializer->bootstrapper, runner);
    EXPECT_EQ(initializer->loadingSceneName, "s_Loading");
    EXPECT_EQ(initializer->unloadLoadingSceneDelayInSeconds, 0.5f);
    EXPECT_EQ(initializer->badConnectionTimeoutInSeconds, 12.0f);
    ASSERT_EQ(initializer->deactivateOnLoaded.size(), 1u);
    // The single object to be switched off must be the root that holds the builder's nodes, or the
    // backdrop would stay visible after the start.
    EXPECT_EQ(initializer->deactivateOnLoaded[0].Get(), &Root("Loading Objects"));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->Parent(), &Root("Loading Objects"));
}

TEST_F(BootstrapSceneTest, StartsTheGameAndTakesTheLoadingSceneAwayOnceItHasStarted) {
    Load();
    EXPECT_FALSE(runner->IsBootstrapped().Value());  // nothing happens before the first frame
    engine.Step(0.25f);
    EXPECT_TRUE(runner->IsBootstrapped().Value());
    // A finished start-up alone does not hide the loading objects. The delay is 0.5 s, so with
    // steps of 0.25 s they go two steps after this one.
    EXPECT_TRUE(Root("Loading Objects").ActiveSelf());
    engine.Step(0.25f);
    EXPECT_TRUE(engine.GetScene(SceneIds::Loading).IsLoaded());
    engine.Step(0.25f);  // 0.5 s since the start: the stand-in hides at once
    EXPECT_FALSE(Root("Loading Objects").ActiveSelf());
    engine.Step(0.25f);
    EXPECT_FALSE(engine.GetScene(SceneIds::Loading).IsValid());
    EXPECT_TRUE(engine.GetScene(Qor::Bootstrapping::BootstrapSceneName).IsLoaded());
    // Load drops its task, so an exception in it would not reach the test directly, and the log is
    // checked instead.
    EXPECT_TRUE(log.Messages(Platform::LogLevel::Exception).empty());
}

TEST(BootstrapSceneSettingsCheck, NeedARunner) {
    Platform::Engine::Engine engine;
    // Empty settings hold a null runner, and both ways in have to refuse it by the same parameter
    // name.
    EXPECT_EQ(NullArgumentOf([&] { BootstrapScene::Register(engine, {}); }), "runner");
    EXPECT_EQ(NullArgumentOf([&] { BootstrapScene::Build(engine.CreateScene("s_Bootstrap"), {}); }),
              "runner");
    // The refused Register must leave no trace, so the runner has to be checked before the scene
    // is registered.
    EXPECT_FALSE(engine.IsSceneRegistered(Qor::Bootstrapping::BootstrapSceneName));
}

}  // namespace
}  // namespace Qor::Falvenor::Bootstrapping
