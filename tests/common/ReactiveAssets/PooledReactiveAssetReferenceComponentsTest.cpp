/*
 * Exercises lists that show one presenter instance per model and hand unused instances to a shared
 * manager, which keeps them by key for reuse. Presenters log each model delivery, so the tests can
 * check when an instance was activated, given a model or disabled, as well as the final state. A
 * list is used either through Fill or through Add and Remove, never both at once, and Clear
 * empties it. Pool sizes, copy counts and sibling order show where the instances went.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/PooledReactiveAssetReferenceComponents.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/PooledReactiveAssetReferenceComponentsManager.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/PooledReactiveAssetReferenceComponentsManagerReactiveAsset.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "tests/support/Assertions.h"

namespace Qor::Tests {
namespace {

using Platform::Engine::Node;
using ReactiveAssets::PooledReactiveAssetReferenceComponentsManager;
using ReactiveAssets::PooledReactiveAssetReferenceComponentsManagerReactiveAsset;

// A presenter of a level number that writes each delivery to a shared log as "<node> <model>".
class LevelPresenter final : public ReactiveAssets::ReactiveAssetReferenceComponent<int> {
public:
    // Null until the template's builder sets it, so earlier deliveries go unrecorded.
    std::vector<std::string>* log = nullptr;

protected:
    // Also runs on activation, with the model the slot holds, and on disabling, with the empty
    // model 0. Disabling does not overwrite the slot: a pooled instance may log 0 and still hold
    // 50.
    void OnModelChanged(const int& model) override {
        if (log != nullptr) log->push_back(GetNode().Name() + " " + std::to_string(model));
    }
};

using LevelList = ReactiveAssets::PooledReactiveAssetReferenceComponents<int, LevelPresenter>;

class PooledListTest : public ::testing::Test {
protected:
    PooledListTest() {
        managerAsset =
            ReactiveAssets::LoadAsset<PooledReactiveAssetReferenceComponentsManagerReactiveAsset>();
        managerAsset->SetValue(manager);
        parent = &scene.CreateRoot("Content");
    }

    // A template whose copies are named "Level<n>" in order of making and log to `log`.
    LevelList::Template LevelTemplate(bool active = false) {
        // The builder runs once per copy and captures the fixture, which must outlive the
        // template.
        LevelList::Template made(Platform::Engine::Template("Level", [this](Node& root) {
            // The number is given at creation and survives pooling, so a name identifies an
            // instance and `copies` tells whether a new one was made.
            root.SetName("Level" + std::to_string(++copies));
            root.AddComponent<LevelPresenter>().log = &log;
        }));
        // An inactive copy can receive its model before it wakes, which Add relies on.
        made.SetActive(active);
        // A scale other than one, so a change lost or added while moving between parents would
        // show.
        made.SetLocalScale({2.0f, 2.0f, 1.0f});
        return made;
    }
    // Without an override key, instances are pooled under the parent's scene name followed by the
    // template's name: s_Page and Level give s_PageLevel. Each call makes a new template, so lists
    // share instances by key and not by template object.
    LevelList List(bool limit = false, int max = 0, std::string key = {}) {
        return LevelList(managerAsset, LevelTemplate(), *parent, limit, max, std::move(key));
    }
    // Follows the list's own order, which can differ from the sibling order under the parent.
    static std::vector<std::string> Names(const LevelList& list) {
        std::vector<std::string> names;
        for (auto* presenter : list.FilledActiveComponents())
            names.push_back(presenter->GetNode().Name());
        return names;
    }
    static std::vector<int> Models(const LevelList& list) {
        std::vector<int> models;
        for (auto* presenter : list.FilledActiveComponents())
            models.push_back(presenter->Model().Value());
        return models;
    }
    // Empties the log as it returns it, so each comparison covers only what happened since the
    // last one.
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    // Before the engine: its teardown disables the presenters, which still write here.
    std::vector<std::string> log;
    int copies = 0;

    // Declared before the scene, which is created from it.
    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    Platform::Engine::Scene scene = engine.CreateScene("s_Page");
    std::shared_ptr<PooledReactiveAssetReferenceComponentsManager> manager =
        std::make_shared<PooledReactiveAssetReferenceComponentsManager>();
    std::shared_ptr<PooledReactiveAssetReferenceComponentsManagerReactiveAsset> managerAsset;
    Node* parent = nullptr;
};

TEST_F(PooledListTest, FillingReusesTheShownInstancesInOrderAndReturnsTheSurplus) {
    LevelList list = List();
    int signals = 0;
    auto handle = list.OnFilledActiveComponentsChanged().Subscribe([&] { ++signals; });
    list.Fill({1, 2, 3});
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Level1", "Level2", "Level3"}));
    // A new copy is activated before its model is set: it shows the empty model first.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Level1 0", "Level1 1", "Level2 0", "Level2 2",
                                                   "Level3 0", "Level3 3"}));
    // The first three instances keep their places and take new models; only the fourth and fifth
    // are new copies.
    list.Fill({10, 20, 30, 40, 50});
    EXPECT_EQ(Names(list),
              (std::vector<std::string>{"Level1", "Level2", "Level3", "Level4", "Level5"}));
    EXPECT_EQ(Models(list), (std::vector<int>{10, 20, 30, 40, 50}));
    TakeLog();
    signals = 0;
    // Shrinking from five to two updates Level1 and Level2 and returns the other three. The whole
    // fill raises one signal, however many instances it touches.
    list.Fill({7, 8});
    EXPECT_EQ(signals, 1);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Level1", "Level2"}));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Level1 7", "Level2 8", "Level3 0", "Level4 0",
                                                   "Level5 0"}));  // disabled in list order
    EXPECT_EQ(manager->GetPoolSize("s_PageLevel"), 3);
    Node* holder = manager->Holder("s_PageLevel");
    ASSERT_NE(holder, nullptr);
    // Returned instances sit under the key's holder in the order they came back, so child 0 is
    // Level3 and child 2 is Level5, which held 50.
    EXPECT_EQ(holder->ChildCount(), 3u);
    EXPECT_FALSE(holder->Child(0).ActiveSelf());
    EXPECT_EQ(holder->Child(0).Name(), "Level3");
    EXPECT_EQ(holder->Child(2).GetComponent<LevelPresenter>()->Model().Value(), 50);  // kept
    ASSERT_NE(manager->Root(), nullptr);
    EXPECT_EQ(manager->Root()->Name(), "PooledAssetReferenceComponents");
    // The pool's root lives in the persistent scene, so idle instances do not depend on the scene
    // they were shown in.
    EXPECT_TRUE(manager->Root()->GetScene().IsPersistent());
    EXPECT_EQ(holder->Parent(), manager->Root());
}

TEST_F(PooledListTest, ReusedInstancesComeFromThePoolLastReturnedFirst) {
    LevelList list = List();
    list.Fill({1, 2, 3});
    // The element type is spelled out because Fill also accepts pairs of position and model.
    list.Fill(std::vector<int>{});
    EXPECT_TRUE(list.FilledActiveComponents().empty());
    EXPECT_EQ(manager->GetPoolSize("s_PageLevel"), 3);
    TakeLog();
    list.Fill({9});
    EXPECT_EQ(copies, 3);  // no new copy
    // Level1, Level2 and Level3 went back in that order, so the last one, Level3, comes out first.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Level3"}));
    // A reused instance first shows the model it had when it was pooled.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Level3 3", "Level3 9"}));
    Node& shown = list.FilledActiveComponents().front()->GetNode();
    // Taking an instance from the pool moves it from the holder back under the list's parent, with
    // the template's scale intact.
    EXPECT_EQ(shown.Parent(), parent);
    EXPECT_EQ(shown.LocalScale(), (Platform::Vector3{2.0f, 2.0f, 1.0f}));
    EXPECT_EQ(manager->GetPoolSize("s_PageLevel"), 2);
}

TEST_F(PooledListTest, TheLimitStopsAFillBeforeTheInstanceItWouldTake) {
    // Two idle instances under the key and two shown.
    LevelList other = List();
    other.Fill({1, 2});
    other.Clear();
    // The list takes both idle instances, so the pool drops to 0 and no third copy is made. The
    // third list then makes two more and returns them, leaving two shown and two idle.
    LevelList list = List(true, 4);
    list.Fill({1, 2});
    EXPECT_EQ(manager->GetPoolSize("s_PageLevel"), 0);
    EXPECT_EQ(copies, 2);
    LevelList third = List();
    third.Fill({5, 6});
    third.Clear();
    ASSERT_EQ(manager->GetPoolSize("s_PageLevel"), 2);

    int signals = 0;
    auto handle = list.OnFilledActiveComponentsChanged().Subscribe([&] { ++signals; });
    // Two shown plus two idle already equal the limit of 4, so the model 30 gets no instance even
    // though idle ones exist. Passing true ends the fill quietly; without it the same situation
    // throws. Either way the models already placed stay and no signal is raised.
    list.Fill({10, 20, 30}, true);
    EXPECT_EQ(Models(list), (std::vector<int>{10, 20}));
    EXPECT_EQ(signals, 0);
    EXPECT_THROW_MESSAGE(list.Fill({11, 21, 31}), Platform::InvalidOperationException,
                         "Max pool size reached.");
    EXPECT_EQ(Models(list), (std::vector<int>{11, 21}));  // placed before the limit
    EXPECT_EQ(signals, 0);
    EXPECT_EQ(manager->GetPoolSize("s_PageLevel"), 2);
}

TEST_F(PooledListTest, AddShowsTheModelFromTheFirstDeliveryAndRemoveGivesItBack) {
    LevelList list = List();
    int signals = 0;
    auto handle = list.OnFilledActiveComponentsChanged().Subscribe([&] { ++signals; });
    // Add sets the model before it activates the copy, so the first delivery is already 4. Fill
    // activates first and would log 0 before it.
    LevelPresenter& shown = list.Add(4);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Level1 4"}));
    EXPECT_TRUE(list.Contains(4));
    EXPECT_EQ(shown.GetNode().LocalScale(), (Platform::Vector3{2.0f, 2.0f, 1.0f}));
    // Added and filled instances cannot mix: each mode refuses the other until the list is empty
    // again.
    EXPECT_THROW_MESSAGE(list.Fill({1}), Platform::InvalidOperationException,
                         "Cannot fill while there are manually added components.");
    list.Remove(4);
    EXPECT_FALSE(list.Contains(4));
    EXPECT_EQ(signals, 2);
    EXPECT_EQ(shown.Model().Value(), 4);  // the slot keeps the model
    EXPECT_EQ(manager->GetPoolSize("s_PageLevel"), 1);
    // A Remove that finds no such model throws before raising a signal, so the count stays at 2.
    EXPECT_THROW(list.Remove(4), Platform::KeyNotFoundException);
    EXPECT_EQ(signals, 2);
    list.Fill({1});  // allowed again
    EXPECT_EQ(Models(list), std::vector<int>{1});
    EXPECT_FALSE(list.Contains(1));  // filled models are never contained
    EXPECT_THROW_MESSAGE(list.Add(2), Platform::InvalidOperationException,
                         "Cannot add while there are filled components.");
}

// The model is the key of an added instance, so it must be unique within the list. The duplicate
// check has to precede taking an instance, or a failed Add would leave one activated and lost from
// the pool.
TEST_F(PooledListTest, ADuplicateAddFailsBeforeItTakesAnInstance) {
    LevelList list = List();
    list.Add(4);
    list.Add(5);
    list.Remove(5);  // one idle instance under the key
    TakeLog();
    EXPECT_THROW_MESSAGE(list.Add(4), Platform::ArgumentException,
                         "An item with the same key has already been added. Key: 4");
    EXPECT_EQ(manager->GetPoolSize("s_PageLevel"), 1);  // nothing taken
    EXPECT_EQ(copies, 2);
    EXPECT_TRUE(TakeLog().empty());  // nothing activated
    // Only the instance showing 4 remains under the parent; the one that showed 5 moved to the
    // pool.
    EXPECT_EQ(parent->ChildCount(), 1u);
}

// The third Add would exceed the limit of 2. It throws and leaves the model unregistered, so
// Contains stays false.
TEST_F(PooledListTest, AddRespectsTheLimit) {
    LevelList list = List(true, 2);
    list.Add(1);
    list.Add(2);
    EXPECT_THROW_MESSAGE(list.Add(3), Platform::InvalidOperationException,
                         "Max pool size reached.");
    EXPECT_FALSE(list.Contains(3));
}

// Each instance logs 0 twice, once when its model is emptied while still active and once when it
// is disabled. Unlike Remove or a shrinking Fill, Clear therefore leaves no old model in the
// pooled instance.
TEST_F(PooledListTest, ClearEmptiesEachModelWhileActiveThenReturnsIt) {
    LevelList list = List();
    list.Fill({1, 2});
    TakeLog();
    int signals = 0;
    auto handle = list.OnFilledActiveComponentsChanged().Subscribe([&] { ++signals; });
    list.Clear();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Level1 0", "Level1 0", "Level2 0",
                                                   "Level2 0"}));  // set empty, then disabled
    EXPECT_EQ(signals, 1);
    list.Clear();  // idle: the signal fires and nothing else changes
    EXPECT_EQ(signals, 2);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(manager->GetPoolSize("s_PageLevel"), 2);
}

// The first list returns two instances and the second takes one, so two copies suffice and one
// stays idle. That idle instance is not offered to the list keyed "rewards", which makes a third
// copy. Asking for the size of an unused key gives 0.
TEST_F(PooledListTest, ListsWithOneKeyShareIdleInstancesAndOverrideKeysSeparateThem) {
    LevelList first = List();
    LevelList second = List();
    first.Fill({1, 2});
    first.Clear();
    second.Fill({3});
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(manager->GetPoolSize("s_PageLevel"), 1);

    LevelList separate = List(false, 0, "rewards");
    separate.Fill({4});
    EXPECT_EQ(copies, 3);
    separate.Clear();
    EXPECT_EQ(manager->GetPoolSize("rewards"), 1);
    EXPECT_EQ(manager->Holder("rewards")->Name(), "rewards");
    EXPECT_EQ(manager->GetPoolSize("unknown"), 0);
}

TEST_F(PooledListTest, SiblingPositionsFollowThePairsAndOrderBy) {
    LevelList list = List();
    // Each pair is a sibling position and a model: 10 goes to position 2, 20 to position 0 and 30
    // to position 1, which reads 20, 30, 10 from the first child on.
    list.Fill(std::vector<std::pair<int, int>>{{2, 10}, {0, 20}, {1, 30}});
    std::vector<int> byPosition;
    for (Node* child : parent->Children())
        byPosition.push_back(child->GetComponent<LevelPresenter>()->Model().Value());
    EXPECT_EQ(byPosition, (std::vector<int>{20, 30, 10}));

    // Three instances are reused and Level4 is new. The repeated key 3 tests that equal keys keep
    // their list order.
    list.Fill({3, 1, 3, 2});
    list.OrderBy([](const ReactiveAssets::ReactiveAssetReferenceComponent<int>& presenter) {
        return presenter.Model().Value();
    });
    std::vector<std::string> order;
    for (Node* child : parent->Children()) order.push_back(child->Name());
    // Keys 3, 1, 3, 2 on Level1..Level4: 1 (Level2), 2 (Level4), then the two 3s in list order.
    EXPECT_EQ(order, (std::vector<std::string>{"Level2", "Level4", "Level1", "Level3"}));
    EXPECT_EQ(Models(list), (std::vector<int>{3, 1, 3, 2}));  // the list keeps its order
}

TEST_F(PooledListTest, IdleInstancesSurviveTheirScenesUnloadAndDisposeDestroysThem) {
    LevelList list = List();
    list.Fill({1, 2});
    list.Clear();
    engine.RunFrames(1);
    Node* root = manager->Root();
    ASSERT_NE(root, nullptr);
    // Child 0 of the root is the key's holder, and its child 0 is the first idle instance. The
    // weak reference can be queried after the node is destroyed, where a raw pointer would dangle.
    Platform::Engine::WeakRef<Node> idle(root->Child(0).Child(0));
    manager->Dispose();
    // Gives the engine a frame to carry out the destruction before the reference is checked.
    engine.RunFrames(1);
    EXPECT_FALSE(idle.IsAlive());
    EXPECT_EQ(manager->Root(), nullptr);
}

// Constructing the list without a manager is allowed; the error appears only when an instance is
// needed.
TEST_F(PooledListTest, AListWithoutAManagerSaysSo) {
    managerAsset->SetValue(nullptr);
    LevelList list = List();
    EXPECT_THROW_MESSAGE(list.Fill({1}), Platform::InvalidOperationException,
                         "The pooled list has no manager.");
}

// An active template wakes its copy before Add can set the model, so an empty 0 is delivered ahead
// of 6. The default template avoids that first delivery.
TEST_F(PooledListTest, AnActiveTemplateIsCopiedActive) {
    LevelList list(managerAsset, LevelTemplate(true), *parent);
    LevelPresenter& shown = list.Add(6);
    EXPECT_TRUE(shown.GetNode().ActiveSelf());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Level1 0", "Level1 6"}));
}

}  // namespace
}  // namespace Qor::Tests

namespace Qor::Tests {
namespace {

// A presenter that clears its list when it is disabled, as a presenter whose model goes away
// does; its scene's unload disables it while the shown instances are being destroyed.
class ListOwner final : public Platform::Engine::Component {
public:
    // Not owned. The list must outlive this component's last OnDisable.
    LevelList* list = nullptr;

protected:
    void OnDisable() override {
        if (list != nullptr) list->Clear();
    }
};

TEST_F(PooledListTest, InstancesGoingWithTheirSceneAreNotPooled) {
    engine.RegisterScene("s_Popup", [](Platform::Engine::Scene) {});
    Platform::Tasks::Task<void> load = engine.LoadAdditive("s_Popup");
    // Loading completes over engine frames, so the task is checked only after running some.
    engine.RunFrames(2);
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    Node& content = engine.GetScene("s_Popup").CreateRoot("Content");
    LevelList list(managerAsset, LevelTemplate(), content);
    list.Fill({1, 2});
    // Attached after the fill, so when the unload disables it there are two shown instances for
    // Clear to handle.
    content.AddComponent<ListOwner>().list = &list;
    Platform::Tasks::Task<void> unload = engine.Unload("s_Popup");
    engine.RunFrames(2);
    EXPECT_TRUE(unload.IsCompletedSuccessfully());
    // Pooling them here would leave the manager holding nodes that are about to be destroyed. The
    // list must still forget them, which the next check confirms.
    EXPECT_EQ(manager->GetPoolSize("s_PopupLevel"), 0);
    EXPECT_TRUE(list.FilledActiveComponents().empty());
}

}  // namespace
}  // namespace Qor::Tests
