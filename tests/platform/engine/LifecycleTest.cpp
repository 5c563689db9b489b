/*
 * Checks which lifecycle calls components receive, and in what order, as nodes are activated,
 * deactivated, destroyed, built from templates or unloaded with their scene. Most scenarios are
 * rows of one parameterized test: a row's function drives the engine through the fixture, probes
 * append entries such as "a.enable" to a shared log, and the whole log is compared with the row's
 * list. The later tests mostly use the same log but empty it with Take between steps, so an
 * expectation covers the calls since the previous Take. The shutdown test builds its own engine,
 * because it has to outlive that engine to see what its destruction logged.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/ComponentTemplate.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "tests/platform/engine/EngineTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Engine {
namespace {

using Testing::EngineTest;
using Testing::Events;
using Testing::Probe;

// One row: a scenario that builds, steps and changes a small tree, and the lifecycle calls it
// must produce, in order. "|" marks where the scenario says a step boundary is.
struct LifecycleCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    // The word "class" declares LifecycleOrder in the enclosing namespace right here. The fixture
    // can't be defined first, since it takes LifecycleCase as its parameter type.
    std::function<void(class LifecycleOrder&)> run;
    // The complete log from the start of the scenario, so the calls made while the tree is being
    // set up have to be listed too.
    Events expected;
};

// The rows' functions are plain lambdas, not members of the fixture, so whatever they need from it
// has to be public here.
class LifecycleOrder : public EngineTest, public ::testing::WithParamInterface<LifecycleCase> {
public:
    using EngineTest::AddProbe;
    using EngineTest::NewNode;
    // The marker goes into the same log as the calls, so the comparison also checks on which side
    // of a boundary a call happened.
    void Mark() { log->push_back("|"); }
    // Marks before stepping: calls made between two frames land before the "|", and those made by
    // the frame itself land after it.
    void Frame() {
        Mark();
        Step();
    }
    Engine& Eng() { return engine; }
    Scene& Main() { return main; }
};

// Compares the full sequence after the scenario has ended, so an extra, missing or moved call
// fails the row.
TEST_P(LifecycleOrder, CallsComponentsInTheLifecycleOrder) {
    GetParam().run(*this);
    EXPECT_EQ(*log, GetParam().expected);
}

// GoogleTest finds this by argument-dependent lookup, which is why it sits in the same namespace
// as LifecycleCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

std::string CaseName(const ::testing::TestParamInfo<LifecycleCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LifecycleOrder,
    ::testing::Values(
        // Created and enabled by AddComponent; started once, before the first update.
        LifecycleCase{"AddToActiveNode",
                      [](LifecycleOrder& t) {
                          t.AddProbe(t.NewNode("n"), "a");
                          // Create and enable were already logged inside AddProbe, before this
                          // frame's mark.
                          t.Frame();
                          // The second frame shows that start is not repeated.
                          t.Frame();
                      },
                      {"a.create", "a.enable", "|", "a.start", "a.update", "a.late", "|",
                       "a.update", "a.late"}},
        // Nothing runs for an inactive node; activation creates, enables, and the next frame
        // starts.
        LifecycleCase{"AddToInactiveNode",
                      [](LifecycleOrder& t) {
                          Node& n = t.NewNode("n");
                          // Has to come before AddProbe; on an active node the probe would be
                          // created and enabled at once.
                          n.SetActive(false);
                          t.AddProbe(n, "a");
                          t.Frame();
                          // Puts a second "|" directly after the frame's own. Two marks with
                          // nothing between them prove that the frame made no calls for the
                          // inactive node.
                          t.Mark();
                          n.SetActive(true);
                          t.Frame();
                      },
                      {"|", "|", "a.create", "a.enable", "|", "a.start", "a.update", "a.late"}},
        // Disabled before its first frame: no start until it is enabled again.
        LifecycleCase{"DisabledBeforeStart",
                      [](LifecycleOrder& t) {
                          Probe& a = t.AddProbe(t.NewNode("n"), "a");
                          // Takes effect immediately, so "a.disable" is logged before the first
                          // mark and the frame that follows finds nothing to start.
                          a.SetEnabled(false);
                          t.Frame();
                          t.Mark();
                          // Logs "a.enable" at once, outside a frame; the start that was held back
                          // waits for the next one.
                          a.SetEnabled(true);
                          t.Frame();
                      },
                      {"a.create", "a.enable", "a.disable", "|", "|", "a.enable", "|", "a.start",
                       "a.update", "a.late"}},
        // Re-enabling does not start again.
        LifecycleCase{"ReenabledAfterStart",
                      [](LifecycleOrder& t) {
                          Probe& a = t.AddProbe(t.NewNode("n"), "a");
                          t.Frame();
                          t.Mark();
                          // Both calls act between frames and are logged as a pair. The frame
                          // after them goes straight to "a.update", with no second create or
                          // start.
                          a.SetEnabled(false);
                          a.SetEnabled(true);
                          t.Frame();
                      },
                      {"a.create", "a.enable", "|", "a.start", "a.update", "a.late", "|",
                       "a.disable", "a.enable", "|", "a.update", "a.late"}},
        // Deactivating a parent reaches every active descendant in hierarchy order; a child
        // that is inactive itself is skipped and stays inactive.
        LifecycleCase{"CascadeInHierarchyOrder",
                      [](LifecycleOrder& t) {
                          Node& p = t.NewNode("p");
                          Node& c1 = t.NewNode("c1", &p);
                          Node& g = t.NewNode("g", &c1);
                          Node& c2 = t.NewNode("c2", &p);
                          Node& c3 = t.NewNode("c3", &p);
                          t.AddProbe(p, "p");
                          t.AddProbe(c1, "c1");
                          t.AddProbe(g, "g");
                          t.AddProbe(c2, "c2a");
                          // Two probes on one node show that a node's components go in the order
                          // they were attached, before the walk moves on to c3.
                          t.AddProbe(c2, "c2b");
                          t.AddProbe(c3, "c3");
                          // Switches off c3's own flag after its probe was created, which accounts
                          // for "c3.disable" before the first mark. From here on c3 is missing
                          // from both cascades.
                          c3.SetActive(false);
                          t.Mark();
                          p.SetActive(false);
                          t.Mark();
                          // The components exist already, so this direction logs enables without
                          // creates, in the same parent-first order as the disables.
                          p.SetActive(true);
                      },
                      {"p.create",   "p.enable",   "c1.create",   "c1.enable",   "g.create",
                       "g.enable",   "c2a.create", "c2a.enable",  "c2b.create",  "c2b.enable",
                       "c3.create",  "c3.enable",  "c3.disable",  "|",           "p.disable",
                       "c1.disable", "g.disable",  "c2a.disable", "c2b.disable", "|",
                       "p.enable",   "c1.enable",  "g.enable",    "c2a.enable",  "c2b.enable"}},
        // Components of a node that was never active are created by its first activation,
        // each created then enabled before the next.
        LifecycleCase{
            "FirstActivationCreates",
            [](LifecycleOrder& t) {
                Node& p = t.NewNode("p");
                p.SetActive(false);
                // The child's own flag is on, but it hangs under an inactive parent, so its probe
                // has to wait as well.
                Node& c = t.NewNode("c", &p);
                t.AddProbe(p, "a");
                t.AddProbe(c, "b");
                // Attached after b, yet expected before it: all components of p are handled before
                // the cascade goes down to c.
                t.AddProbe(p, "a2");
                t.Mark();
                p.SetActive(true);
            },
            {"|", "a.create", "a.enable", "a2.create", "a2.enable", "b.create", "b.enable"}},
        // A component that deactivates its own node inside its OnEnable ends disabled.
        LifecycleCase{"DisableInsideEnable",
                      [](LifecycleOrder& t) {
                          Node& n = t.NewNode("n");
                          n.SetActive(false);
                          Probe& a = t.AddProbe(n, "a");
                          Probe& b = t.AddProbe(n, "b");
                          // Runs in the middle of the activation, before SetActive(true) has
                          // returned. The node is inactive again by the time b's turn would come,
                          // so b is not even created.
                          a.onEnable = [&n] { n.SetActive(false); };
                          n.SetActive(true);
                          // An empty frame after the mark shows that neither probe was left queued
                          // for a start.
                          t.Frame();
                          EXPECT_FALSE(a.IsActiveAndEnabled());
                          EXPECT_FALSE(b.IsActiveAndEnabled());
                      },
                      {"a.create", "a.enable", "a.disable", "|"}},
        // A component disabling itself inside OnEnable: the nested OnDisable runs, the other
        // components go on.
        LifecycleCase{"ComponentDisablesItselfInsideEnable",
                      [](LifecycleOrder& t) {
                          Node& n = t.NewNode("n");
                          n.SetActive(false);
                          Probe& a = t.AddProbe(n, "a");
                          t.AddProbe(n, "b");
                          // Switches off the component and not its node, in contrast to the
                          // previous row. The node stays active, so the activation carries on to
                          // b, which then starts normally.
                          a.onEnable = [&a] { a.SetEnabled(false); };
                          n.SetActive(true);
                          t.Frame();
                      },
                      {"a.create", "a.enable", "a.disable", "b.create", "b.enable", "|", "b.start",
                       "b.update", "b.late"}},
        // An activation undone while it cascades does not reach what it had not reached yet.
        LifecycleCase{"CascadeUndoneMidway",
                      [](LifecycleOrder& t) {
                          Node& p = t.NewNode("p");
                          p.SetActive(false);
                          Node& c = t.NewNode("c", &p);
                          Probe& a = t.AddProbe(p, "a");
                          t.AddProbe(c, "b");
                          // Fires while the activation is still at p. When the cascade gets to c,
                          // that node's own flag is off, so b gets no call at all.
                          a.onEnable = [&c] { c.SetActive(false); };
                          p.SetActive(true);
                      },
                      {"a.create", "a.enable"}},
        // Destroy during an update: the frame finishes (late update included), then the
        // component is disabled and destroyed at its end; nothing more afterwards.
        LifecycleCase{
            "DestroyDuringUpdate",
            [](LifecycleOrder& t) {
                Node& n = t.NewNode("n");
                Probe& a = t.AddProbe(n, "a");
                t.AddProbe(t.NewNode("m"), "b");
                // Runs inside "a.update", yet b's update and both late updates still follow in the
                // log: Destroy marks the node, and the removal waits for the end of the frame.
                a.onUpdate = [&n] { n.Destroy(); };
                t.Frame();
                // Probe b sits on another root and goes on updating, while a no longer appears.
                t.Frame();
            },
            {"a.create", "a.enable", "b.create", "b.enable", "|", "a.start", "b.start", "a.update",
             "b.update", "a.late", "b.late", "a.disable", "a.destroy", "|", "b.update", "b.late"}},
        // A destroyed subtree is disabled as a whole, then destroyed as a whole, in hierarchy
        // order; a component never created gets neither call.
        LifecycleCase{
            "DestroySubtree",
            [](LifecycleOrder& t) {
                Node& p = t.NewNode("p");
                Node& c = t.NewNode("c", &p);
                Node& hidden = t.NewNode("h", &p);
                // Switched off before its probe is attached, so that probe is never created and
                // therefore has nothing to disable or destroy.
                hidden.SetActive(false);
                t.AddProbe(p, "a");
                t.AddProbe(c, "b");
                t.AddProbe(hidden, "never");
                t.Mark();
                // Called before the first frame. The step still gives a and b their start, update
                // and late update, and tears them down afterwards.
                p.Destroy();
                t.Eng().Step(0);
            },
            {"a.create", "a.enable", "b.create", "b.enable", "|", "a.start", "b.start", "a.update",
             "b.update", "a.late", "b.late", "a.disable", "b.disable", "a.destroy", "b.destroy"}},
        // Destroying one component leaves the others of its node running.
        LifecycleCase{
            "DestroyOneComponent",
            [](LifecycleOrder& t) {
                Node& n = t.NewNode("n");
                Probe& a = t.AddProbe(n, "a");
                t.AddProbe(n, "b");
                // Marks the component before it has started. It still gets its whole first frame
                // and is removed at the end of it.
                a.Destroy();
                t.Frame();
                t.Frame();
                // Two were attached; the count shows that the destroyed one has left the node and
                // was not merely silenced.
                EXPECT_EQ(n.ComponentCount(), 1u);
            },
            {"a.create", "a.enable", "b.create", "b.enable", "|", "a.start", "b.start", "a.update",
             "b.update", "a.late", "b.late", "a.disable", "a.destroy", "|", "b.update", "b.late"}},
        // A component enabled during a frame gets its first update in the next frame, started
        // before the others update.
        LifecycleCase{"EnabledDuringUpdateStartsNextFrame",
                      [](LifecycleOrder& t) {
                          Node& n = t.NewNode("n");
                          Probe& a = t.AddProbe(n, "a");
                          bool added = false;
                          // The flag is captured by copy and the lambda is mutable, so its state
                          // lives in the callback and outlasts this function's local. Without it
                          // the second frame would attach another "b".
                          a.onUpdate = [&t, &n, added]() mutable {
                              if (added) return;
                              added = true;
                              // The node is active, so create and enable run on the spot, between
                              // "a.update" and "a.late". The new probe gets no late update in this
                              // frame either.
                              t.AddProbe(n, "b");
                          };
                          t.Frame();
                          t.Frame();
                      },
                      {"a.create", "a.enable", "|", "a.start", "a.update", "b.create", "b.enable",
                       "a.late", "|", "b.start", "a.update", "b.update", "a.late", "b.late"}},
        // Components a builder adds start after it returns, in hierarchy order.
        LifecycleCase{
            "BuilderDefersLifecycle",
            [](LifecycleOrder& t) {
                Template unit("Unit", [&t](Node& root) {
                    t.AddProbe(root, "a");
                    Node& child = root.CreateChild("child");
                    t.AddProbe(child, "b");
                    // Added after the child's probe but expected before it, so the order comes
                    // from the hierarchy and not from the order in which the builder added things.
                    t.AddProbe(root, "a2");
                    // The builder's last statement. Every call is expected after this mark, which
                    // proves that none of them ran while the builder was still working.
                    t.Mark();
                });
                unit.Instantiate(t.NewNode("parent"));
            },
            {"|", "a.create", "a.enable", "a2.create", "a2.enable", "b.create", "b.enable"}},
        // Unloading a scene disables then destroys its nodes in hierarchy order.
        LifecycleCase{
            "SceneUnload",
            [](LifecycleOrder& t) {
                Node& r1 = t.NewNode("r1");
                t.AddProbe(r1, "a");
                t.AddProbe(t.NewNode("c", &r1), "b");
                t.AddProbe(t.NewNode("r2"), "c");
                // The returned task is dropped, not awaited; the unloading itself happens in the
                // step below. It comes before the probes would have started, so no start or update
                // is expected.
                Tasks::Forget(t.Eng().Unload("Main"));
                t.Frame();
            },
            {"a.create", "a.enable", "b.create", "b.enable", "c.create", "c.enable", "|",
             "a.disable", "b.disable", "c.disable", "a.destroy", "b.destroy", "c.destroy"}}),
    CaseName);

// A presenter-like component: subscribes to a model while enabled; the model's first delivery
// happens inside OnEnable and may hide the presenter's own node.
class ModelView : public Component {
public:
    ModelView(Rx::ReactiveProperty<int>& model, std::shared_ptr<Events> log)
        : model(model), log(std::move(log)) {}

protected:
    // Subscribe delivers the current value before it returns, so OnDisable can run nested in here
    // while the handle is not stored yet. The two flags carry that news out. With -1 the callback
    // logs "show -1" and deactivates the node, the nested OnDisable logs "hide" and sets
    // disabledWhileEnabling, and the handle is then disposed of below.
    void OnEnable() override {
        enabling = true;
        // Has to be reset on each enable. Left true from an earlier hidden start, it would make
        // the next enable throw away its good subscription.
        disabledWhileEnabling = false;
        Rx::Disposable handle = model.Subscribe([this](const int& value) {
            log->push_back("show " + std::to_string(value));
            if (value < 0) GetNode().SetActive(false);
        });
        // The first place where the handle is available, so a disable that came during the
        // delivery is made good here.
        if (disabledWhileEnabling) {
            handle.Dispose();
        } else {
            subscription = std::move(handle);
        }
        enabling = false;
    }
    void OnDisable() override {
        log->push_back("hide");
        // During OnEnable the new handle is still inside Subscribe, so disposing of the member
        // would miss it. The request is recorded instead, and OnEnable carries it out.
        if (enabling) {
            disabledWhileEnabling = true;
        } else {
            subscription.Dispose();
        }
    }

private:
    Rx::ReactiveProperty<int>& model;
    std::shared_ptr<Events> log;
    // Filled by an enable that ran through without being undone; OnDisable releases it.
    Rx::Disposable subscription;
    bool enabling = false;
    bool disabledWhileEnabling = false;
};

// Goes through both outcomes of ModelView's OnEnable: first the value hides the view during its
// own enable, then a harmless value lets the subscription stay.
TEST_F(EngineTest, ADisableInsideTheFirstDeliveryOfAnEnableEndsDisabledAndUnsubscribed) {
    // Negative, so the very first delivery deactivates the view's node.
    Rx::ReactiveProperty<int> model(-1);
    Node& node = NewNode("view");
    auto& view = node.AddComponent<ModelView>(model, log);
    EXPECT_EQ(Take(), (Events{"show -1", "hide"}));
    EXPECT_FALSE(view.IsActiveAndEnabled());
    EXPECT_FALSE(node.ActiveSelf());
    // A subscription left behind by the undone enable would log "show 5" here.
    model.Set(5);  // no longer subscribed
    Step();
    EXPECT_TRUE(Take().empty());
    // Enabling again delivers the value the model holds now, the 5 that was set while nobody
    // listened.
    node.SetActive(true);
    EXPECT_EQ(Take(), (Events{"show 5"}));
    // Shows that the second enable kept its subscription and did not just receive the first value.
    model.Set(6);
    EXPECT_EQ(Take(), (Events{"show 6"}));
}

// The same template is instantiated in two places, so the difference in the calls comes from the
// parent's state alone.
TEST_F(EngineTest, ATemplateCopyUnderAnInactiveParentIsCreatedOnActivation) {
    Node& parent = NewNode("parent");
    parent.SetActive(false);
    Template unit("Unit", [this](Node& root) { AddProbe(root, "u"); });
    // The copy exists at once, with its name and parent, although its probe stays silent.
    Node& first = unit.Instantiate(parent);
    Node& second = unit.Instantiate(main);
    EXPECT_EQ(first.Name(), "Unit");
    EXPECT_EQ(first.Parent(), &parent);
    EXPECT_EQ(second.GetScene(), main);
    EXPECT_EQ(Take(), (Events{"u.create", "u.enable"}));  // the root copy only
    // Now the calls for the first copy arrive; the second copy is already enabled and adds
    // nothing.
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Events{"u.create", "u.enable"}));
}

TEST_F(EngineTest, AFailingTemplateBuilderLeavesNothingBehind) {
    Node& parent = NewNode("parent");
    Template broken("Broken", [this](Node& root) {
        // A component and a child are added before the throw, so there is something half-built to
        // clean up.
        AddProbe(root, "b");
        root.CreateChild("half");
        throw FormatException("bad template");
    });
    EXPECT_THROW_MESSAGE(broken.Instantiate(parent), FormatException, "bad template");
    // The copy's root is gone from the parent together with its child "half".
    EXPECT_EQ(parent.ChildCount(), 0u);
    Step();
    // The probe's calls were held back until the builder returned, which it never did, so there is
    // no create and no matching destroy either.
    EXPECT_TRUE(Take().empty());
    // A missing builder is refused when the template is constructed, not at the first Instantiate.
    EXPECT_THROW(Template("Empty", nullptr), ArgumentNullException);
}

TEST_F(EngineTest, AComponentTemplateCopiesItsPlacementAndStartsOnlyWhenActive) {
    Node& parent = NewNode("parent");
    ComponentTemplate<Probe> probe(Template("Probe", [this](Node& root) { AddProbe(root, "p"); }));
    probe.SetLocalPosition({1.0f, 2.0f, 3.0f});
    probe.SetLocalRotation(45.0f);
    probe.SetLocalScale({2.0f, 2.0f, 1.0f});
    // This is the active flag that copies get for themselves. The parent here is active, so the
    // silence below comes from the template.
    probe.SetActive(false);
    // Returns the component on the copy's root, so the node is reached through it.
    Probe& idle = probe.Instantiate(parent);
    EXPECT_TRUE(Take().empty());  // an inactive template: nothing starts
    EXPECT_FALSE(idle.GetNode().ActiveSelf());
    EXPECT_EQ(idle.GetNode().LocalPosition(), (Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(idle.GetNode().LocalRotation(), 45.0f);
    EXPECT_EQ(idle.GetNode().LocalScale(), (Vector3{2.0f, 2.0f, 1.0f}));
    idle.GetNode().SetActive(true);
    EXPECT_EQ(Take(), (Events{"p.create", "p.enable"}));
    // Settings can change between copies: the next one is active and runs its calls inside
    // Instantiate.
    probe.SetActive(true);
    (void)probe.Instantiate(parent);
    EXPECT_EQ(Take(), (Events{"p.create", "p.enable"}));

    // A builder that adds no Probe is accepted here; the lack of one is reported when a copy is
    // made.
    ComponentTemplate<Probe> empty(Template("Empty", [](Node&) {}));
    EXPECT_THROW_MESSAGE(
        (void)empty.Instantiate(parent), InvalidOperationException,
        Format("The template \"Empty\" has no {0} on its root node.", TypeName<Probe>()));
}

// ---- application events and shutdown ---------------------------------------------------------

class ApplicationEvents : public EngineTest {};

// Each kind of event is sent to the same three probes. "off" is left out because the component is
// disabled, and "hidden" because its node is inactive.
TEST_F(ApplicationEvents, GoToActiveEnabledComponentsInHierarchyOrderOnlyOnChange) {
    Node& root = NewNode("root");
    AddProbe(root, "a");
    Probe& off = AddProbe(NewNode("child", &root), "off");
    off.SetEnabled(false);
    Node& hidden = NewNode("hidden");
    AddProbe(hidden, "hidden");
    hidden.SetActive(false);
    Node& kept = NewNode("kept");
    AddProbe(kept, "kept");
    // Explains the expected order: "kept" was created before "last", but its events come after
    // z's, behind those of the scene's remaining nodes.
    kept.DontDestroyOnLoad();
    AddProbe(NewNode("last"), "z");
    // Drops the creates, enables and disables logged while the tree was built.
    Take();

    engine.SetFocus(true);  // no change
    engine.SetFocus(false);
    engine.SetPaused(true);
    // Repeating a state that is already set sends no second event; the same goes for the second
    // Quit.
    engine.SetPaused(true);
    engine.Quit();
    engine.Quit();
    EXPECT_EQ(Take(), (Events{"a.blur", "z.blur", "kept.blur", "a.pause", "z.pause", "kept.pause",
                              "a.quit", "z.quit", "kept.quit"}));
    EXPECT_TRUE(engine.IsQuitRequested());
    EXPECT_FALSE(engine.HasFocus());
    EXPECT_TRUE(engine.IsPaused());
}

TEST(EngineShutdown, DestroysEveryObjectAndCancelsPendingWork) {
    // The log and both tasks are declared outside the inner block, because they are read after the
    // engine is gone.
    auto log = std::make_shared<Events>();
    Tasks::Task<void> load;
    Tasks::Task<void> wait;
    {
        Engine engine;
        engine.RegisterScene("Later", [](Scene) {});
        Scene main = engine.CreateScene("Main");
        main.CreateRoot("n").AddComponent<Probe>("a", log);
        Node& kept = main.CreateRoot("kept");
        kept.AddComponent<Probe>("k", log);
        kept.DontDestroyOnLoad();
        // No step follows, so this load and the wait below are both still pending when the engine
        // is destroyed.
        load = engine.LoadAdditive("Later");
        wait = Tasks::NextFrame();
        // Removes the creates and enables, leaving the log to the teardown.
        log->clear();
    }
    // The scene's node is fully disabled and destroyed before the kept one is touched. Within one
    // scene, all disables would come before the first destroy.
    EXPECT_EQ(*log, (Events{"a.disable", "a.destroy", "k.disable", "k.destroy"}));
    EXPECT_TRUE(load.IsCanceled());
    EXPECT_TRUE(wait.IsCanceled());
}

TEST_F(EngineTest, LogsAFailingLifecycleMethodAndGoesOn) {
    LogCapture capture;
    Node& n = NewNode("Faulty");
    Probe& a = AddProbe(n, "a");
    AddProbe(n, "b");
    // The exception must not leave Step, or this test would end there.
    a.onUpdate = [] { throw InvalidOperationException("boom"); };
    Step();
    EXPECT_EQ(capture.Messages(LogLevel::Exception), (std::vector<std::string>{"boom"}));
    // The log entry names the node of the failing component, not the component.
    EXPECT_EQ(capture.Entries().at(0).context, "Faulty");
    // The last call of the frame comes from the other probe, so the frame went on to its late
    // updates after the throw.
    EXPECT_EQ(Take().back(), "b.late");
}

}  // namespace
}  // namespace Qor::Platform::Engine
