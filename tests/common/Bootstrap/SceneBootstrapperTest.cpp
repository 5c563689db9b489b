/*
 * Checks the start-up of a scene: a component waits until its scene is loaded and the project is
 * bootstrapped, makes and runs the scene's own bootstrapper on a container below the project's,
 * and then injects values into the presenters found in the scene. The tests add the component to
 * an inactive node, set its fields, and activate the node to start it. Results and errors are read
 * from its StartUpTask, since a failed start-up does not throw out of the activation. Frames pass
 * only when a test steps the engine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Bootstrap/Scenes/SceneBootstrapper.h"
#include "common/DependencyInjection/InjectableData.h"
#include "common/ReactiveAssets/BasicTypes/IntReactiveAsset.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/core/Log.h"
#include "platform/core/TypeName.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/CompletionSource.h"
#include "tests/common/Bootstrap/BootstrapTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Tests {
namespace {

using BootstrapTesting::ScriptedBootstrapper;
using BootstrapTesting::TestRunner;
using DependencyInjection::IInjectable;
using DependencyInjection::Scenes::SceneBootstrapper;
using Platform::Engine::Node;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

class IWallet : public virtual Object {
public:
    virtual std::string Name() const = 0;
};
class Wallet final : public IWallet {
public:
    explicit Wallet(std::string name) : name(std::move(name)) {}
    std::string Name() const override { return name; }

private:
    std::string name;
};

// The scene's own bootstrapper: what it does is scripted by the test through `script`.
class MatchBootstrapper final : public ScriptedBootstrapper {
public:
    // Static because the component makes the bootstrapper itself with the default constructor,
    // which leaves a test no object to configure beforehand. It has to be set before the component
    // starts.
    static inline Work script;
    static inline int resets = 0;
    // Does not own the object. Null means that no bootstrapper has been made since the fixture
    // cleared it, which is what the waiting test looks at.
    static inline MatchBootstrapper* last = nullptr;
    MatchBootstrapper() : ScriptedBootstrapper(script) { last = this; }
    void Reset() override {
        ++resets;
        ScriptedBootstrapper::Reset();
    }
};

// A scene bootstrapper whose scene-loaded answer and project container the test can hold back.
template <class T>
class TestSceneBootstrapper final : public SceneBootstrapper<T> {
public:
    bool sceneLoaded = true;
    bool withoutProjectContainer = false;

protected:
    bool IsSceneLoaded() const override {
        // The flag can only hold the answer back. Set to true, it still leaves the decision to the
        // real check of the scene.
        return sceneLoaded && SceneBootstrapper<T>::IsSceneLoaded();
    }
    std::shared_ptr<Bootstrapping::BootstrappingContainer> GetProjectContainer() const override {
        // Lets a test reach the case of a project that is bootstrapped but gives no container.
        if (withoutProjectContainer) return nullptr;
        return SceneBootstrapper<T>::GetProjectContainer();
    }
};

// A presenter of a wallet that opts in to injection under `key` and writes what it is given.
class WalletPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<std::shared_ptr<IWallet>> {
public:
    bool inject = true;
    std::string key;
    bool yieldNullPoint = false;
    std::vector<std::string>* log = nullptr;

protected:
    bool EnableDependencyInjection() const override { return inject; }
    std::string InjectionKey() const override { return key; }
    void OnModelChanged(const std::shared_ptr<IWallet>& model) override {
        // Writes the node and the wallet, for example "Presenters match", so the log shows who was
        // given what and in which order.
        if (log != nullptr) log->push_back(GetNode().Name() + " " + model->Name());
    }
    std::vector<std::shared_ptr<IInjectable<>>> GetAdditionalInjectables() override {
        // A list with one null element, not an empty list: this is the empty injection point that
        // the start-up has to refuse.
        if (yieldNullPoint) return {nullptr};
        return {};
    }
};

// A presenter of a level number that opts in to injection under "level".
class LevelPresenter final : public ReactiveAssets::ReactiveAssetReferenceComponent<int> {
public:
    // No test binds -1, so this value would mean that no model was ever shown.
    int shown = -1;

protected:
    bool EnableDependencyInjection() const override { return true; }
    std::string InjectionKey() const override { return "level"; }
    void OnModelChanged(const int& model) override { shown = model; }
};

// Sets up a project with a scripted entry bootstrapper and a scene "s_Match". The project is not
// bootstrapped until a test calls BootstrapProject, so that the tests can choose which side is
// ready first.
class SceneBootstrapperTest : public ::testing::Test {
protected:
    SceneBootstrapperTest() {
        // The statics outlive a single test, so script, counter and pointer are cleared before
        // each one. Otherwise the work of an earlier test would run again.
        MatchBootstrapper::script = {};
        MatchBootstrapper::resets = 0;
        MatchBootstrapper::last = nullptr;
        entry->frameSource = engine.Handle();
        // What the project offers to the scene: a wallet without a key, a wallet under "shop" and
        // the number 7 under "level". The scene tests rely on these three.
        entry->work = [this](ScriptedBootstrapper& self, CancellationToken) {
            self.Bind<IWallet>(std::make_shared<Wallet>("project"));
            self.Bind<IWallet>(std::make_shared<Wallet>("project shop"), "shop");
            self.Bind<int>(7, "level");
            // Looked at when the work runs, so a test that wants the project to stay unfinished
            // must fill projectDone before BootstrapProject. Left empty, the project is done at
            // once.
            return projectDone ? projectDone->Task() : Platform::Tasks::CompletedTask();
        };
    }

    void BootstrapProject() { runner->Initialize(Platform::TimeSpan::FromSeconds(30)); }

    template <class B = TestSceneBootstrapper<MatchBootstrapper>>
    B& AddBootstrapper(bool sceneLoaded = true) {
        Node& node = scene.CreateRoot("Bootstrapper");
        // Keeps the component from starting when it is added. Its project bootstrapper and the
        // other fields must be in place first, and Start then activates the node.
        node.SetActive(false);
        auto& component = node.AddComponent<B>();
        component.projectBootstrapper = runner;
        component.sceneLoaded = sceneLoaded;
        components.push_back(&component);
        return component;
    }
    WalletPresenter& AddWalletPresenter(Node& node, std::string key = {}) {
        auto& presenter = node.AddComponent<WalletPresenter>();
        presenter.key = std::move(key);
        presenter.log = &log;
        return presenter;
    }
    static void Start(Platform::Engine::Component& component) {
        component.GetNode().SetActive(true);
    }
    template <class B>
    static void CheckFailed(const B& component, const std::string& message) {
        // An ASSERT, because the next line opens the optional and must not be reached when there
        // is no task.
        ASSERT_TRUE(component.StartUpTask().has_value());
        EXPECT_THROW_MESSAGE(component.StartUpTask()->Get(), Platform::Exception, message);
    }

    // Declared before the engine and so destroyed after it, as the presenters in the scene keep a
    // pointer to this list.
    std::vector<std::string> log;
    Platform::Engine::Engine engine;
    Platform::Engine::Scene scene = engine.CreateScene("s_Match");
    // Must stay ahead of runner, whose initialiser passes this object on: members are initialised
    // in the order of their declaration.
    std::shared_ptr<ScriptedBootstrapper> entry = std::make_shared<ScriptedBootstrapper>();
    std::shared_ptr<TestRunner> runner =
        std::make_shared<TestRunner>(TestRunner::AssetList{}, entry);
    std::optional<Platform::Tasks::CompletionSource<>> projectDone;
    std::vector<Platform::Engine::Component*> components;
    // Captures the log during the test, both to keep expected errors out of the output and to let
    // tests check that none was logged.
    Platform::LogCapture quiet;
};

TEST_F(SceneBootstrapperTest, RunsItsBootstrapperAtOnceWhenEverythingIsReady) {
    BootstrapProject();
    MatchBootstrapper::script = [](ScriptedBootstrapper& self, CancellationToken) {
        self.Bind<IWallet>(std::make_shared<Wallet>("match"), "match");
        return Platform::Tasks::CompletedTask();
    };
    auto& component = AddBootstrapper();
    Node& presenters = scene.CreateRoot("Presenters");
    AddWalletPresenter(presenters, "match");
    Start(component);
    ASSERT_NE(MatchBootstrapper::last, nullptr);
    EXPECT_EQ(MatchBootstrapper::last->runs, 1);  // no frame has passed
    ASSERT_TRUE(component.SceneSubContainer());
    // The scene's container hangs below the project's, so presenters reach scene and project
    // bindings through one look-up.
    EXPECT_EQ(component.SceneSubContainer()->Parent(), runner->GetContainer());
    // The wallet was bound by the scene's script under "match", so its arrival shows that
    // injection came after the bootstrapper had run.
    EXPECT_EQ(log, (std::vector<std::string>{"Presenters match"}));
    EXPECT_TRUE(component.StartUpTask()->IsCompletedSuccessfully());
}

TEST_F(SceneBootstrapperTest, WaitsForTheProjectToBeBootstrapped) {
    projectDone.emplace();
    BootstrapProject();
    auto& component = AddBootstrapper();
    Start(component);
    engine.RunFrames(3);
    EXPECT_EQ(MatchBootstrapper::last, nullptr);  // not made, not run
    // The project finishes here, outside an update. The component notices only when it next looks,
    // which is why nothing has been made two lines further down.
    projectDone->SetResult();
    ASSERT_TRUE(runner->IsBootstrapped().Value());
    EXPECT_EQ(MatchBootstrapper::last, nullptr);
    engine.Step(1.0f / 60.0f);  // the first update after
    ASSERT_NE(MatchBootstrapper::last, nullptr);
    EXPECT_EQ(MatchBootstrapper::last->runs, 1);
    EXPECT_TRUE(component.StartUpTask()->IsCompletedSuccessfully());
}

// The project is not bootstrapped here at all. The missing reference is reported at once and not
// waited for.
TEST_F(SceneBootstrapperTest, WithoutAProjectBootstrapperItSaysWhere) {
    auto& component = AddBootstrapper();
    component.projectBootstrapper = nullptr;
    Start(component);
    CheckFailed(component, "ProjectBootstrapper is not set for Bootstrapper in scene s_Match.");
}

TEST_F(SceneBootstrapperTest, WithoutAProjectContainerItSaysWhere) {
    BootstrapProject();
    auto& component = AddBootstrapper();
    component.withoutProjectContainer = true;
    Start(component);
    CheckFailed(component,
                "InjectableSceneRootComponent Container null for Bootstrapper in s_Match");
}

TEST_F(SceneBootstrapperTest, AnEmptyInjectionPointStopsTheInjection) {
    BootstrapProject();
    auto& component = AddBootstrapper();
    Node& presenters = scene.CreateRoot("Presenters");
    // The one presenter with a null point fails the entire start-up; it is not skipped.
    AddWalletPresenter(presenters).yieldNullPoint = true;
    Start(component);
    CheckFailed(component,
                "InjectableSceneRootComponent injectable null for Bootstrapper in s_Match");
}

// The project has bound an int under "level" already, so the script's Bind throws by the
// container's rule for parents, and the error ends up in the start-up task.
TEST_F(SceneBootstrapperTest, APairBoundInTheProjectCannotBeBoundInTheScene) {
    BootstrapProject();
    MatchBootstrapper::script = [](ScriptedBootstrapper& self, CancellationToken) {
        self.Bind<int>(3, "level");
        return Platform::Tasks::CompletedTask();
    };
    auto& component = AddBootstrapper();
    Start(component);
    CheckFailed(component,
                Platform::Format("Key level already bound in parent container for type {0}",
                                 Platform::TypeName<int>()));
}

TEST_F(SceneBootstrapperTest, AHolderDefaultOfTheSceneWinsAndTheProjectFillsTheRest) {
    BootstrapProject();
    auto& component = AddBootstrapper();
    // A default is bound while the scene's container is being constructed, before it can have been
    // given a parent. That is why 5 does not clash with the project's 7, where a Bind from the
    // script would.
    component.reactiveAssets = {std::make_shared<ReactiveAssets::IntReactiveAsset>("level", 5)};
    Node& presenters = scene.CreateRoot("Presenters");
    auto& level = presenters.AddComponent<LevelPresenter>();
    AddWalletPresenter(presenters, "shop");
    Start(component);
    EXPECT_EQ(level.shown, 5);
    // The scene has nothing under "shop", so the look-up climbs to the project.
    EXPECT_EQ(log, (std::vector<std::string>{"Presenters project shop"}));
}

TEST_F(SceneBootstrapperTest, InjectsFromTheLastParentFoundToTheFirst) {
    BootstrapProject();
    auto& component = AddBootstrapper();
    Node& first = scene.CreateRoot("First");
    AddWalletPresenter(first);
    Node& child = first.CreateChild("Child");
    child.SetActive(false);  // inactive ones are found too
    AddWalletPresenter(child);
    Node& second = scene.CreateRoot("Second");
    // Opts out of injection but is still among the parents found, which is why "Second" is listed
    // twice below.
    auto& skipped = AddWalletPresenter(second);
    skipped.inject = false;
    AddWalletPresenter(second);
    Start(component);
    std::vector<std::string> names;
    for (auto* parent : component.InjectableParents())
        names.push_back(dynamic_cast<Platform::Engine::Component*>(parent)->GetNode().Name());
    // The search meets First, its Child and then the two on Second, and the list is worked through
    // from the end: Second, Second, Child, First.
    EXPECT_EQ(names, (std::vector<std::string>{"Second", "Second", "Child", "First"}));
    EXPECT_EQ(log, (std::vector<std::string>{"Second project", "First project"}));  // Child is off
    EXPECT_FALSE(skipped.Model().HasValue() && skipped.Model().Value() != nullptr);
}

TEST_F(SceneBootstrapperTest, APlainSceneBootstrapperInjectsFromTheProjectContainer) {
    BootstrapProject();
    Node& node = scene.CreateRoot("Bootstrapper");
    node.SetActive(false);
    // With void there is no scene bootstrapper to make, hence no container for the scene, and the
    // presenters are served from the project's container directly.
    auto& component = node.AddComponent<TestSceneBootstrapper<void>>();
    component.projectBootstrapper = runner;
    Node& presenters = scene.CreateRoot("Presenters");
    AddWalletPresenter(presenters);
    node.SetActive(true);
    EXPECT_TRUE(component.StartUpTask()->IsCompletedSuccessfully());
    EXPECT_EQ(component.SceneSubContainer(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"Presenters project"}));
    node.Destroy();
    engine.RunFrames(1);  // no bootstrapper to reset, and no error
    EXPECT_TRUE(quiet.Messages(Platform::LogLevel::Exception).empty());
}

TEST_F(SceneBootstrapperTest, DestructionResetsTheBootstrapperAndEndsTheStartUpQuietly) {
    int runs = 0;
    MatchBootstrapper::script = [&runs](ScriptedBootstrapper&, CancellationToken) {
        ++runs;
        return Platform::Tasks::CompletedTask();
    };
    projectDone.emplace();
    BootstrapProject();
    auto& component = AddBootstrapper();
    Start(component);
    engine.RunFrames(1);
    // Copied before the destruction, because the component may not be asked for it afterwards.
    const auto task = *component.StartUpTask();
    component.GetNode().Destroy();
    engine.RunFrames(1);
    EXPECT_EQ(MatchBootstrapper::resets, 1);  // made and reset at once, at destruction
    EXPECT_FALSE(task.IsCompleted());
    // The project finishes after the component is gone. The waiting start-up wakes up, sees that
    // it is cancelled and ends without an error and without running the script, so runs stays 0.
    projectDone->SetResult();
    engine.RunFrames(1);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(runs, 0);
}

TEST_F(SceneBootstrapperTest, TheWaitForTheSceneEndsWhenTheComponentIsDestroyed) {
    // The scene never counts as loaded here, so the start-up is held at its first wait and does
    // not get to the check of the project bootstrapper.
    auto& component = AddBootstrapper(false);
    component.projectBootstrapper = nullptr;  // going on would fail
    Start(component);
    engine.RunFrames(2);
    const auto task = *component.StartUpTask();
    EXPECT_FALSE(task.IsCompleted());
    component.GetNode().Destroy();
    engine.RunFrames(2);
    EXPECT_TRUE(task.IsCompleted());
    // Ended by the destruction and not by the null project bootstrapper: going on would have left
    // a fault in the task.
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_TRUE(quiet.Messages(Platform::LogLevel::Exception).empty());
}

}  // namespace
}  // namespace Qor::Tests
