/*
 * Checks the container that binds values under a pair of type and key, looks them up with a
 * fall-back to a parent container, and carries its objects through start-up and disposal. Holder
 * assets are handed over at construction, values are bound later, and a bound value is pushed into
 * the holder or observable property of the same type and key. The phases run over what is bound by
 * then, and disposal looks at which objects finished them. Tests that depend on call order let
 * fake controllers write to a shared Journal, and Take() hands over and empties what was written.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Bootstrap/BootstrappingContainer.h"
#include "common/Bootstrap/ContainerFactory.h"
#include "common/ReactiveAssets/BasicTypes/IntReactiveAsset.h"
#include "common/ReactiveAssets/BasicTypes/StringReactiveAsset.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/Ticks/CompositeTickable.h"
#include "common/Ticks/TickProvider.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/rx/ReactiveProperty.h"
#include "tests/common/Bootstrap/BootstrapTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Tests {

using Bootstrapping::BootstrappingContainer;
using BootstrapTesting::Controller;
using BootstrapTesting::IOtherService;
using BootstrapTesting::IService;
using BootstrapTesting::Journal;
using BootstrapTesting::Resource;
using Platform::ArgumentException;
using Platform::KeyNotFoundException;
using Platform::LogCapture;
using Platform::LogLevel;
using ReactiveAssets::LoadAsset;

class IInventory : public virtual Object {
public:
    virtual int Coins() const = 0;
};
class Inventory final : public IInventory {
public:
    explicit Inventory(int coins = 0) : coins(coins) {}
    int Coins() const override { return coins; }

private:
    int coins;
};

// The held type is the shared pointer that Bind<IInventory> stores, so an asset with id "shop"
// pairs with the binding of IInventory under the key "shop".
class InventoryReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IInventory>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

// A holder that only reads: the container cannot push into it.
class ReadOnlyInventoryAsset final
    : public ReactiveAssets::ReadOnlyReactiveAsset<std::shared_ptr<IInventory>> {
public:
    explicit ReadOnlyInventoryAsset(std::string id) : ReadOnlyReactiveAsset(std::move(id)) {}
    const std::shared_ptr<IInventory>& Value() const override { return value.Value(); }
    bool HasValue() const override { return true; }
    Platform::Rx::Disposable Subscribe(
        Platform::Rx::Observer<std::shared_ptr<IInventory>> o) override {
        return value.Subscribe(std::move(o));
    }
    // Does nothing, so a container that resets its holders at construction leaves this one as it
    // was.
    void ResetValue() override {}
    // Without a default nothing is bound at construction. The type and key stay free, and a test's
    // own Bind gets as far as the push into the holder instead of being refused as a duplicate.
    bool HasDefaultValue() const override { return false; }

private:
    Platform::Rx::ReactiveProperty<std::shared_ptr<IInventory>> value;
};

// Get is inherited and goes to the container the factory was bound into, so the inventory is
// looked up at the call and not when the factory is made.
class ItemFactory final : public Bootstrapping::ContainerFactory {
public:
    int CoinsOfTheInventory() const { return Get<IInventory>()->Coins(); }
};

// North has the same number as the int key 1 on purpose, which lets a test show that keys of
// different types stay apart even when their numbers agree.
enum class Region { North = 1, South = 2 };

// Containers are held by shared_ptr because SetParentContainer takes its parent as one. The assets
// have to be passed here, as the constructor is where they are registered and their defaults
// bound.
std::shared_ptr<BootstrappingContainer> MakeContainer(
    BootstrappingContainer::AssetList assets = {}) {
    return std::make_shared<BootstrappingContainer>(assets);
}

TEST(BootstrappingContainer, GetsWhatWasBoundByTypeAndKey) {
    auto container = MakeContainer();
    const auto shop = std::make_shared<Inventory>(3);
    const auto match = std::make_shared<Inventory>(9);
    container->Bind<IInventory>(shop);
    container->Bind<IInventory>(match, "match-inventory");
    // Compares pointers, not coins: the container hands back the very object that was bound.
    EXPECT_EQ(container->Get<IInventory>(), shop);
    EXPECT_EQ(container->Get<IInventory>("match-inventory")->Coins(), 9);
    EXPECT_TRUE(container->HasValue<IInventory>("match-inventory"));
    EXPECT_FALSE(container->HasValue<Inventory>());  // bound under the interface only
    // The look-up by runtime type gives a box, and the box holds a pointer to the interface the
    // value was bound under, so it has to be opened as that exact pointer type.
    EXPECT_EQ(container->Get(Type::Of<IInventory>()).As<std::shared_ptr<IInventory>>(), shop);
}

// A key is matched by its type as well as its value. Region::North and the int 1 are both 1 as
// numbers, yet binding 5 under the one and 6 under the other is no clash, and each look-up returns
// its own value.
TEST(BootstrappingContainer, BindsPlainValuesBoxedAndKeysOfAnyType) {
    auto container = MakeContainer();
    container->Bind<std::string>("user-17", "SDKUserId");
    container->Bind<int>(5, Region::North);
    container->Bind<int>(6, 1);
    EXPECT_EQ(container->Get<std::string>("SDKUserId"), "user-17");
    EXPECT_EQ(container->Get<int>(Region::North), 5);
    EXPECT_EQ(container->Get<int>(1), 6);
    // The text "1" is not converted to the int key 1, so nothing is found.
    EXPECT_FALSE(container->HasValue<int>("1"));
    EXPECT_FALSE(container->HasValue<int>(Region::South));
}

TEST(BootstrappingContainer, AMissingValueNamesTheTypeAndTheKey) {
    auto container = MakeContainer();
    // A look-up without a key uses an empty one, which is why the expected message ends in a
    // blank.
    EXPECT_THROW_MESSAGE((void)container->Get<IInventory>(), KeyNotFoundException,
                         "No value found for type Qor.Tests.IInventory and key ");
    EXPECT_THROW_MESSAGE((void)container->Get<IInventory>("shop"), KeyNotFoundException,
                         "No value found for type Qor.Tests.IInventory and key shop");
    // The error names IInventory, the type the asset holds, and not the asset class that was asked
    // for.
    EXPECT_THROW_MESSAGE((void)container->GetReactiveAsset<InventoryReactiveAsset>("x"),
                         KeyNotFoundException,
                         "No value found for type Qor.Tests.IInventory and key x");
}

TEST(BootstrappingContainer, RefusesASecondBindingOfOneTypeAndKey) {
    auto container = MakeContainer();
    container->Bind<IInventory>(std::make_shared<Inventory>(1));
    // The two blanks after "Key" enclose the empty key of a binding made without one.
    EXPECT_THROW_MESSAGE(container->Bind<IInventory>(std::make_shared<Inventory>(2)),
                         ArgumentException, "Key  already bound to type Qor.Tests.IInventory");
    // The refused call changed nothing: the first inventory with 1 coin is still bound, not the
    // second with 2.
    EXPECT_EQ(container->Get<IInventory>()->Coins(), 1);
    container->Bind<IInventory>(std::make_shared<Inventory>(3), 7);
    // The clash is reported for a null value too, so passing nullptr is no way to clear or replace
    // a binding.
    EXPECT_THROW_MESSAGE(container->Bind<IInventory>(nullptr, 7), ArgumentException,
                         "Key 7 already bound to type Qor.Tests.IInventory");
}

TEST(BootstrappingContainer, AChildFindsItsParentsValuesAndCannotRebindThem) {
    auto parent = MakeContainer();
    auto child = MakeContainer();
    // The parent is set before the child binds, because Bind can compare a key only with a parent
    // it already has.
    child->SetParentContainer(parent);
    const auto inventory = std::make_shared<Inventory>(4);
    parent->Bind<IInventory>(inventory, "shop");
    EXPECT_EQ(child->Get<IInventory>("shop"), inventory);
    EXPECT_TRUE(child->HasValue<IInventory>("shop"));
    // The child itself holds nothing under "shop" at this point. The refusal comes from the
    // parent's binding and has a message of its own.
    EXPECT_THROW_MESSAGE(
        child->Bind<IInventory>(std::make_shared<Inventory>(), "shop"), ArgumentException,
        "Key shop already bound in parent container for type Qor.Tests.IInventory");
    child->Bind<IInventory>(std::make_shared<Inventory>(8), "match-inventory");
    // The child sees its own "match-inventory" and the parent's "shop", which makes 2. The parent
    // does not look down into its children and sees 1.
    EXPECT_EQ(child->GetAll<IInventory>().size(), 2u);
    EXPECT_EQ(parent->GetAll<IInventory>().size(), 1u);
}

TEST(BootstrappingContainer, ParentsMustBeGivenAndMustNotCycle) {
    auto a = MakeContainer();
    auto b = MakeContainer();
    EXPECT_THROW_MESSAGE(a->SetParentContainer(nullptr), ArgumentException,
                         "Parent container cannot be null.");
    // The same call again, this time caught by hand, since the name of the offending parameter is
    // read from the exception object.
    try {
        a->SetParentContainer(nullptr);
    } catch (const ArgumentException& error) {
        EXPECT_EQ(error.ParamName(), "parent");
    }
    b->SetParentContainer(a);
    // b already has a as its parent, so giving a the parent b would close the loop a, b, a and a
    // look-up that climbs the parents would have no end.
    EXPECT_THROW_MESSAGE(a->SetParentContainer(b), ArgumentException,
                         "Circular dependency detected in parent containers.");
    // A container as its own parent is the shortest loop and gets the same error.
    EXPECT_THROW_MESSAGE(a->SetParentContainer(a), ArgumentException,
                         "Circular dependency detected in parent containers.");
    // A refused parent is not stored: after three kinds of bad argument a still has none.
    EXPECT_EQ(a->Parent(), nullptr);
}

TEST(BootstrappingContainer, SequencesComeInBindingOrderOwnBeforeParent) {
    Journal journal;
    auto parent = MakeContainer();
    auto child = MakeContainer();
    child->SetParentContainer(parent);
    auto p = std::make_shared<Controller>(journal, "p");
    auto a = std::make_shared<Controller>(journal, "a");
    auto b = std::make_shared<Controller>(journal, "b");
    parent->Bind<IService>(p);
    // b is bound before a, so that binding order differs from the alphabetical order of names and
    // keys and the test can tell the two apart.
    child->Bind<IService>(b, "b");
    child->Bind<IService>(a, "a");
    child->Bind<IOtherService>(a);  // the same object under a second type
    // GetAll goes by the type given to Bind, so a appears once here although it is also bound as
    // IOtherService. The parent's p comes last even though it was bound first.
    std::vector<std::shared_ptr<IService>> expected{b, a, p};
    EXPECT_EQ(child->GetAll<IService>(), expected);
    // GetAllOfType goes by what the object is and passes over all bindings: b and a as IService, a
    // again as IOtherService, then p from the parent, 4 in total.
    const auto all = child->GetAllOfType<Controller>();
    ASSERT_EQ(all.size(), 4u);  // once per binding
    EXPECT_EQ(all[0], b);
    EXPECT_EQ(all[1], a);
    EXPECT_EQ(all[2], a);
    EXPECT_EQ(all[3], p);
}

TEST(BootstrappingContainer, GetAllWithIdConvertsKeysAndRefusesKeysOfBothContainers) {
    auto parent = MakeContainer();
    auto child = MakeContainer();
    child->SetParentContainer(parent);
    parent->Bind<int>(1, "gold");
    child->Bind<int>(2, "gems");
    // The result lists the container's own pairs first and then the parent's, so "gems" is at 0
    // and "gold" follows.
    const auto values = child->GetAllWithId<std::string, int>();
    ASSERT_EQ(values.Count(), 2u);
    EXPECT_EQ(values.KeyAt(0), "gems");
    EXPECT_EQ(values.At("gold"), 1);
    // The keys are strings and cannot be given back as int. The call fails as a whole and does not
    // leave the unsuitable keys out.
    EXPECT_THROW((void)(child->GetAllWithId<int, int>()), Platform::InvalidCastException);
    auto other = MakeContainer();
    other->SetParentContainer(parent);
    other->Bind<int>(3, "silver");
    EXPECT_EQ((other->GetAllWithId<std::string, int>().Count()), 2u);
    auto clash = MakeContainer();
    clash->Bind<int>(4, "gold");
    clash->SetParentContainer(parent);  // set afterwards: the bind saw no parent
    // The clash of the two "gold" keys comes to light only when both containers are merged into
    // one map, hence the map's message and not the one Bind gives.
    EXPECT_THROW_MESSAGE((void)(clash->GetAllWithId<std::string, int>()), ArgumentException,
                         "An item with the same key has already been added. Key: gold");
}

// The asset's id serves as the key, so a holder "coins" with the default 40 answers
// Get<int>("coins") without any Bind call.
TEST(BootstrappingContainer, AHolderAssetWithADefaultIsBoundAtConstruction) {
    auto coins = std::make_shared<ReactiveAssets::IntReactiveAsset>("coins", 40);
    auto container = MakeContainer({coins});
    EXPECT_EQ(container->Get<int>("coins"), 40);
    EXPECT_EQ(coins->Value(), 40);  // the container reset it
}

TEST(BootstrappingContainer, TwoHolderAssetsOfOneTypeAndIdAbortTheConstruction) {
    auto a = std::make_shared<ReactiveAssets::IntReactiveAsset>("coins");
    auto b = std::make_shared<ReactiveAssets::IntReactiveAsset>("coins");
    // Neither asset is given a default, and the message is not the one of a second Bind. What
    // collides is the registration of the holders, by held type and id.
    EXPECT_THROW_MESSAGE(MakeContainer({a, b}), ArgumentException,
                         "An item with the same key has already been added. Key: coins");
}

TEST(BootstrappingContainer, BindingPushesTheValueIntoItsHolderAssetOnce) {
    auto asset = LoadAsset<InventoryReactiveAsset>("shop");
    auto container = MakeContainer({asset});
    std::vector<IInventory*> seen;
    // Subscribing delivers the current value at once. That is where the leading nullptr in the
    // expected list comes from.
    auto subscription =
        asset->Subscribe([&](const std::shared_ptr<IInventory>& i) { seen.push_back(i.get()); });
    const auto inventory = std::make_shared<Inventory>();
    container->Bind<IInventory>(inventory, "shop");
    container->Bind<IInventory>(std::make_shared<Inventory>(), "other");
    // Two entries: null at the subscription, then the inventory bound under "shop". The one bound
    // under "other" has no holder with that id and does not reach this asset.
    EXPECT_EQ(seen, (std::vector<IInventory*>{nullptr, inventory.get()}));
    EXPECT_EQ(container->GetReactiveAsset<InventoryReactiveAsset>("shop"), asset);
    EXPECT_EQ(container->GetAllReactiveAssets<InventoryReactiveAsset>().size(), 1u);
}

TEST(BootstrappingContainer, ARebuiltContainerStartsItsHolderAssetsAfresh) {
    auto asset = LoadAsset<InventoryReactiveAsset>("");
    auto first = MakeContainer({asset});
    first->Bind<IInventory>(std::make_shared<Inventory>());
    int calls = 0;
    // Counts 1 straight away, for the inventory that the first container had pushed into the
    // asset.
    auto old = asset->Subscribe([&](const std::shared_ptr<IInventory>&) { ++calls; });
    // Construction resets the asset, which empties its value and drops its subscribers. Without
    // that, a holder that outlives its container would carry the old inventory into the next
    // start-up.
    auto second = MakeContainer({asset});
    EXPECT_EQ(asset->Value(), nullptr);
    second->Bind<IInventory>(std::make_shared<Inventory>());
    EXPECT_EQ(calls, 1);  // the subscriber from before the reset heard nothing more
}

TEST(BootstrappingContainer, AReadOnlyHolderAssetFailsTheBindAfterTheValueIsStored) {
    auto asset = std::make_shared<ReadOnlyInventoryAsset>("");
    auto container = MakeContainer({asset});
    // Bind stores the value first and looks for a holder to push into afterwards. The cast to a
    // writable holder fails there, and the exception leaves the stored value in place.
    EXPECT_THROW(container->Bind<IInventory>(std::make_shared<Inventory>()),
                 Platform::InvalidCastException);
    EXPECT_TRUE(container->HasValue<IInventory>());
    // The asset is registered under this type and key, but it is of another class, so the error is
    // a failed cast and not a missing key.
    EXPECT_THROW((void)container->GetReactiveAsset<InventoryReactiveAsset>(),
                 Platform::InvalidCastException);
}

TEST(BootstrappingContainer, AnObservablePropertyAskedForFirstReceivesTheLaterBinding) {
    auto container = MakeContainer();
    auto property = container->GetAsReadOnlyReactiveProperty<IInventory>("shop");
    EXPECT_EQ(property->Value(), nullptr);
    // The property is made on first request and kept by type and key. Later callers share it, so
    // whoever asked early is told of the binding too.
    EXPECT_EQ(container->GetAsReadOnlyReactiveProperty<IInventory>("shop"), property);
    const auto inventory = std::make_shared<Inventory>();
    container->Bind<IInventory>(inventory, "shop");
    EXPECT_EQ(property->Value(), inventory);
    container->Clear();
    auto fresh = container->GetAsReadOnlyReactiveProperty<IInventory>("shop");
    // The variable property still holds the old object, so its address cannot have been used again
    // and the comparison really shows that Clear dropped it.
    EXPECT_NE(fresh, property);
    EXPECT_EQ(fresh->Value(), nullptr);
    container->Bind<int>(3, "level");
    // Asked for after the binding, a property starts with the bound value 3.
    EXPECT_EQ(container->GetAsReadOnlyReactiveProperty<int>("level")->Value(), 3);
}

TEST(BootstrappingContainer, AHolderAssetIsItsOwnObservableProperty) {
    auto asset = LoadAsset<ReactiveAssets::StringReactiveAsset>("name");
    auto container = MakeContainer({asset});
    auto property = container->GetAsReadOnlyReactiveProperty<std::string>("name");
    // With a holder registered for the type and key, no separate property is made. The asset is
    // cast to the interface first, because a base part may lie at another address than the whole
    // object.
    EXPECT_EQ(property.get(),
              static_cast<Platform::Rx::IReadOnlyReactiveProperty<std::string>*>(asset.get()));
}

TEST(BootstrappingContainer, ClearKeepsTheHolderAssetsRegistered) {
    auto asset = LoadAsset<InventoryReactiveAsset>("");
    auto parent = MakeContainer();
    auto container = MakeContainer({asset});
    container->SetParentContainer(parent);
    container->Bind<IInventory>(std::make_shared<Inventory>());
    // Clear takes away the bindings and the parent, while the registered holders stay, as they
    // were given to the constructor and there is no later call here that would add them again.
    container->Clear();
    EXPECT_FALSE(container->HasValue<IInventory>());
    EXPECT_EQ(container->Parent(), nullptr);
    EXPECT_EQ(container->GetReactiveAsset<InventoryReactiveAsset>(), asset);
}

TEST(BootstrappingContainer, ABoundFactoryReachesItsContainer) {
    auto container = MakeContainer();
    container->Bind<IInventory>(std::make_shared<Inventory>(12));
    // Bind returns the object it was given, and on the way it connects a factory with the
    // container. That connection is what the call below relies on.
    const auto factory = container->Bind<ItemFactory>(std::make_shared<ItemFactory>());
    EXPECT_EQ(factory->CoinsOfTheInventory(), 12);
    ItemFactory unbound;
    EXPECT_THROW_MESSAGE(unbound.CoinsOfTheInventory(), Platform::InvalidOperationException,
                         "The factory has no container.");
}

// A phase is finished for all objects before the next one begins, so an object may count on the
// earlier phase of the others. Within a phase the order is a, b, a from the container's own
// bindings and then p from the parent.
TEST(BootstrappingContainer, RunsTheThreePhasesOverEverythingBoundInBindingOrder) {
    Journal journal;
    auto parent = MakeContainer();
    auto container = MakeContainer();
    container->SetParentContainer(parent);
    auto a = std::make_shared<Controller>(journal, "a");
    auto b = std::make_shared<Controller>(journal, "b");
    auto p = std::make_shared<Controller>(journal, "p");
    parent->Bind<IService>(p);
    container->Bind<IService>(a, "a");
    container->Bind<IOtherService>(b);
    container->Bind<IOtherService>(a, "again");  // one object, two bindings: called twice
    container->InitializeBoundObjects();
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"a.early", "b.early", "a.early", "p.early",
                                                        "a.init", "b.init", "a.init", "p.init",
                                                        "a.late", "b.late", "a.late", "p.late"}));
}

TEST(BootstrappingContainer, TheFirstPhaseErrorStopsTheRemainingCalls) {
    Journal journal;
    auto container = MakeContainer();
    auto a = std::make_shared<Controller>(journal, "a");
    auto b = std::make_shared<Controller>(journal, "b");
    a->failInitialize = true;
    container->Bind<IService>(a);
    container->Bind<IOtherService>(b);
    EXPECT_THROW_MESSAGE(container->InitializeBoundObjects(), Platform::InvalidOperationException,
                         "a cannot initialise");
    // Both early calls come before any Initialize. The entry "a.init" is there because a writes it
    // before it fails, and nothing follows it: no "b.init" and no late phase.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"a.early", "b.early", "a.init"}));
    // b's Initialize never ran: it is not disposed; a's did not finish, so neither is a.
    container->DisposeBoundObjects();
    EXPECT_TRUE(journal.Take().empty());
}

// The phases run once per binding, but disposal is once per object: a is bound under two types and
// yields a single "a.dispose".
TEST(BootstrappingContainer, DisposesEachObjectOnceAndOnlyWhenItsPhasesRan) {
    Journal journal;
    auto container = MakeContainer();
    auto a = std::make_shared<Controller>(journal, "a");
    auto resource = std::make_shared<Resource>(journal, "resource");
    container->Bind<IService>(a);
    container->Bind<IOtherService>(a);
    container->Bind<Resource>(resource);
    container->DisposeBoundObjects();  // a's phases never ran; a resource has none
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"resource.dispose"}));
    container->InitializeBoundObjects();
    // Empties the journal, so that the comparison below sees only what the disposal writes. Other
    // tests do the same after the phases.
    journal.Take();
    container->DisposeBoundObjects();
    // The resource is disposed again although the first call already did so. Having been disposed
    // before does not exclude it.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"a.dispose", "resource.dispose"}));
}

// Properties of bool and string are left undisposed, whether bound as the class or as the
// read-only interface, while a property of double is disposed like other disposable objects.
TEST(BootstrappingContainer, SkipsBoundObservablePropertiesOfPlainTypes) {
    Journal journal;
    auto container = MakeContainer();
    auto flag = std::make_shared<Platform::Rx::ReactiveProperty<bool>>(true);
    auto name = std::make_shared<Platform::Rx::ReactiveProperty<std::string>>("x");
    auto amount = std::make_shared<Platform::Rx::ReactiveProperty<double>>(1.0);
    container->Bind<Platform::Rx::ReactiveProperty<bool>>(flag);
    container->Bind<Platform::Rx::IReadOnlyReactiveProperty<std::string>>(name);
    container->Bind<Platform::Rx::ReactiveProperty<double>>(amount);
    container->DisposeBoundObjects();
    EXPECT_FALSE(flag->IsDisposed());
    EXPECT_FALSE(name->IsDisposed());
    EXPECT_TRUE(amount->IsDisposed());
}

TEST(BootstrappingContainer, AFailingDisposalIsLoggedAndTheOthersGoOn) {
    Journal journal;
    auto container = MakeContainer();
    auto a = std::make_shared<Controller>(journal, "a");
    auto b = std::make_shared<Controller>(journal, "b");
    a->failDispose = true;
    container->Bind<IService>(a);
    container->Bind<IOtherService>(b);
    container->InitializeBoundObjects();
    journal.Take();
    // Has to exist before the disposal, since it gathers the entries logged during its lifetime.
    LogCapture log;
    container->DisposeBoundObjects();
    // a writes its entry and then fails. The container catches that, logs it and goes on to b, so
    // one bad object does not keep the rest from being released.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"a.dispose", "b.dispose"}));
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, LogLevel::Exception);
    EXPECT_EQ(entries[0].message, "Error disposing Qor.Tests.BootstrapTesting.Controller");
    try {
        // The log keeps the error as an exception pointer, and rethrowing is the way to look
        // inside. The outer exception names the class that failed and the inner one is what the
        // object threw.
        std::rethrow_exception(entries[0].error);
    } catch (const Platform::Exception& error) {
        EXPECT_EQ(Platform::MessageOf(error.InnerException()), "a cannot dispose");
    }
}

TEST(BootstrappingContainer, TheTickProviderTicksEveryBoundTickableOncePerFrame) {
    Platform::Engine::Engine engine;
    Journal journal;
    auto container = MakeContainer();
    auto a = std::make_shared<Controller>(journal, "a");
    container->Bind<IService>(a);
    container->Bind<Ticks::ITickable>(a);  // bound twice: ticked once
    container->Bind<IOtherService>(std::make_shared<Controller>(journal, "b"));
    // The frame source must be bound before InstallTickProvider, which looks it up at once.
    container->Bind<Platform::Engine::IFrameSource>(engine.Handle());
    container->InstallTickProvider();
    EXPECT_TRUE(container->HasValue<Ticks::TickProvider>());
    // The tickables are a, counted once for its two bindings, and b, which is found by its class
    // although it was bound as IOtherService.
    EXPECT_EQ(container->Get<Ticks::CompositeTickable>()->Count(), 2u);
    container->InitializeBoundObjects();
    journal.Take();
    engine.Step(0.1f);
    engine.Step(0.1f);
    // Two steps of the engine give two rounds in binding order: a, b, then a, b.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"a.tick", "b.tick", "a.tick", "b.tick"}));
    container->DisposeBoundObjects();  // the provider stops with the rest
    journal.Take();
    engine.Step(0.1f);
    EXPECT_TRUE(journal.Take().empty());
}

// The provider ticks from the bound frame source; without one nothing is installed.
TEST(BootstrappingContainer, TheTickProviderNeedsABoundFrameSource) {
    Platform::Engine::Engine engine;
    Journal journal;
    auto container = MakeContainer();
    container->Bind<IService>(std::make_shared<Controller>(journal, "a"));
    EXPECT_THROW_MESSAGE(container->InstallTickProvider(), Platform::KeyNotFoundException,
                         "No value found for type Qor.Platform.Engine.IFrameSource and key ");
    EXPECT_FALSE(container->HasValue<Ticks::TickProvider>());
    // The composite is already bound when the missing source is noticed, but it is still empty.
    EXPECT_EQ(container->Get<Ticks::CompositeTickable>()->Count(), 0u);

    // A source bound in the parent is good enough. The second InstallTickProvider succeeds and is
    // not refused because of the composite that the failed attempt left bound.
    auto parent = MakeContainer();
    parent->Bind<Platform::Engine::IFrameSource>(engine.Handle());
    container->SetParentContainer(parent);
    container->InstallTickProvider();
    container->InitializeBoundObjects();
    journal.Take();
    engine.Step(0.1f);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"a.tick"}));
    container->DisposeBoundObjects();
}

}  // namespace Qor::Tests
