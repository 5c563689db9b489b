/*
 * Checks how a pooled list hands out, takes back and reuses presenters for shared models. The
 * fixture's template counts each copy it builds, and each presenter logs the models it receives,
 * so the tests can tell a reused presenter from a new one by count, address and log. Presenters
 * enter the list either one by one through Add or as a whole through Fill, and Add is refused
 * while filled ones exist. The last two tests cover lists that cannot produce a presenter at all.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "project/Presentation/PooledReactiveAssetReferenceComponents.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Presentation {
namespace {

struct Named {
    std::string name;
};
using Shown = std::shared_ptr<Named>;

// Records the models it is given, "-" for the empty one.
class NamePresenter final : public ReactiveAssets::ReactiveAssetReferenceComponent<Shown> {
public:
    std::vector<std::string> seen;

protected:
    // The model is dereferenced without a check because the empty model is reported through the
    // other hook.
    void OnModelChanged(const Shown& model) override { seen.push_back(model->name); }
    void OnModelChangedToNull() override {
        // The base class handles the change first, and the mark is logged after it.
        ReactiveAssetReferenceComponent::OnModelChangedToNull();
        seen.push_back("-");
    }
};

using List = PooledReactiveAssetReferenceComponents<Shown, NamePresenter>;

class PooledList : public ::testing::Test {
protected:
    // The declaration order is also the construction order: the list needs the parent, the parent
    // needs the scene, and the scene needs the engine.
    Platform::Engine::Engine engine;
    Platform::Engine::Scene scene = engine.CreateScene("Main");
    Platform::Engine::Node& parent = scene.CreateRoot("Pool");
    int made = 0;
    List list{Platform::Engine::Template("Name",
                                         [this](Platform::Engine::Node& root) {
                                             // Runs only when the template builds a new copy, so
                                             // an unchanged count after an Add proves that a
                                             // pooled presenter was used. The presenter goes on
                                             // the root node, where the list looks for it.
                                             ++made;
                                             root.AddComponent<NamePresenter>();
                                         }),
              parent};
    Shown a = std::make_shared<Named>(Named{"a"});
    Shown b = std::make_shared<Named>(Named{"b"});
    Shown c = std::make_shared<Named>(Named{"c"});
};

TEST_F(PooledList, AddShowsTheModelFirstAndRemoveTakesThePresenterBackForTheNextAdd) {
    NamePresenter& first = list.Add(a);
    NamePresenter& second = list.Add(b);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(first.seen, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(first.GetNode().ActiveSelf());
    EXPECT_TRUE(list.Remove(a));
    EXPECT_FALSE(first.GetNode().ActiveSelf());
    EXPECT_EQ(first.Model().Value(), nullptr);
    EXPECT_EQ(first.seen, (std::vector<std::string>{"a", "-"}));
    // A model that is no longer shown is reported as false and changes nothing: the pool still
    // holds a single presenter afterwards.
    EXPECT_FALSE(list.Remove(a));
    EXPECT_EQ(list.PooledCount(), 1u);
    NamePresenter& third = list.Add(c);
    EXPECT_EQ(&third, &first);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(third.seen, (std::vector<std::string>{"a", "-", "c"}));
    // The order follows the calls to Add, not the age of the presenters: the reused first
    // presenter now stands behind the second.
    EXPECT_EQ(list.AddedComponents(), (std::vector<NamePresenter*>{&second, &third}));
    list.Clear();
    EXPECT_EQ(list.PooledCount(), 2u);
    EXPECT_TRUE(list.AddedComponents().empty());
}

TEST_F(PooledList, FillReusesWhatItFilledAndReturnsTheSurplus) {
    list.Fill({a, b, c});
    const std::vector<NamePresenter*> filled = list.FilledActiveComponents();
    ASSERT_EQ(filled.size(), 3u);
    // Presenters are matched by position, not by model. Slot 0 goes from a to c and slot 1 from b
    // to a, even though a was already shown in slot 0, and slot 2 is the surplus. The logs hold no
    // "-", so a kept slot changes its model directly.
    list.Fill({c, a});
    EXPECT_EQ(list.FilledActiveComponents(), (std::vector<NamePresenter*>{filled[0], filled[1]}));
    EXPECT_EQ(filled[0]->seen, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(filled[1]->seen, (std::vector<std::string>{"b", "a"}));
    EXPECT_FALSE(filled[2]->GetNode().ActiveSelf());
    EXPECT_EQ(made, 3);
    // The second argument caps the fill: of four models, one of them repeated, only two presenters
    // become active.
    list.Fill({a, b, c, a}, 2);
    EXPECT_EQ(list.FilledActiveComponents().size(), 2u);
}

TEST_F(PooledList, AddIsRefusedWhileFilledPresentersExist) {
    list.Fill({a});
    EXPECT_THROW_MESSAGE(list.Add(b), Platform::InvalidOperationException,
                         "Cannot add while there are filled components.");
    // Clearing also releases the filled presenters, after which Add works again.
    list.Clear();
    EXPECT_EQ(list.Add(b).seen.back(), "b");
}

TEST(PooledListWithoutTemplate, RefusesToAdd) {
    Platform::Engine::Engine engine;
    // A default-constructed list has neither template nor parent, so Add has nothing to build
    // from.
    List list;
    EXPECT_THROW_MESSAGE(list.Add(std::make_shared<Named>(Named{"a"})),
                         Platform::InvalidOperationException, "This pooled list has no template.");
}

TEST(PooledListOfATemplateWithoutThePresenter, RefusesToAddAndLeavesNoCopy) {
    Platform::Engine::Engine engine;
    Platform::Engine::Scene scene = engine.CreateScene("Main");
    Platform::Engine::Node& parent = scene.CreateRoot("Pool");
    List list(Platform::Engine::Template("Empty", [](Platform::Engine::Node&) {}), parent);
    EXPECT_THROW_MESSAGE(list.Add(std::make_shared<Named>(Named{"a"})),
                         Platform::InvalidOperationException,
                         "The template \"Empty\" has no " + Platform::TypeName<NamePresenter>() +
                             " on its root node.");
    // One frame of zero time passes before the children are counted, so the expectation describes
    // the parent after a frame and not right after the throw.
    engine.Step(0.0f);
    EXPECT_EQ(parent.ChildCount(), 1u);  // the pool's nursery alone
}

}  // namespace
}  // namespace Qor::Falvenor::Presentation
