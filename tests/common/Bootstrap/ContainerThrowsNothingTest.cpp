/*
 * Takes one container through a complete start-up while a counter watches for exceptions, and then
 * checks that the count is zero and that the work was really done. The fakes cover the different
 * ways a bound object's class has to be found: framework objects, an interface with no known base,
 * and an interface that derives from IDisposable. The journal at the end shows which of them were
 * initialised, ticked and disposed, and in what order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Bootstrap/BootstrappingContainer.h"
#include "common/Bootstrap/ContainerFactory.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/Ticks/CompositeTickable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/IFrameSource.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "tests/common/Bootstrap/BootstrapTestSupport.h"
#include "tests/support/ThrowCounter.h"

// A start-up's work on its container (binding, holder assets, properties asked for early,
// look-ups, the tick provider, the phases and the disposal) finds the classes of what is bound
// without a single exception, also for objects outside the framework's hierarchy.
namespace Qor::Tests {
namespace {

using Bootstrapping::BootstrappingContainer;
using BootstrapTesting::Controller;
using BootstrapTesting::IService;
using BootstrapTesting::Journal;

// An interface outside the framework's hierarchy, as the scene and platform interfaces are.
class IOutsideService {
public:
    // The virtual members make the type polymorphic, which a dynamic_cast from a pointer to this
    // interface needs.
    virtual ~IOutsideService() = default;
    virtual int Answer() const = 0;
};
// Bound as IOutsideService, it is found by that interface's bases only (not by IDisposable).
class OutsideService final : public IOutsideService, public Platform::Rx::IDisposable {
public:
    // Keeps a reference only, so the journal has to outlive the service. In the test it is
    // declared before the containers and is therefore destroyed after them.
    explicit OutsideService(Journal& journal) : journal(journal) {}
    int Answer() const override { return 42; }
    // The expected journal has no such entry. Should one turn up, the container has reached
    // IDisposable from an interface that does not lead there.
    void Dispose() override { journal.Write("outside.dispose"); }

private:
    Journal& journal;
};
// Bound as IOutsideDisposable, it is found through that interface's base IDisposable.
class IOutsideDisposable : public Platform::Rx::IDisposable {};
class OutsideDisposable final : public IOutsideDisposable {
public:
    explicit OutsideDisposable(Journal& journal) : journal(journal) {}
    void Dispose() override { journal.Write("outside-disposable.dispose"); }

private:
    Journal& journal;
};

// Sits in the unnamed namespace, which keeps it a different type from the IInventory in
// BootstrappingContainerTest.cpp although the names are the same.
class IInventory : public virtual Object {
public:
    virtual int Coins() const = 0;
};
class Inventory final : public IInventory {
public:
    int Coins() const override { return 7; }
};
class InventoryReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IInventory>> {
public:
    using ReactiveAsset::ReactiveAsset;
};
// Looks up "shop" at the call, so the binding has to exist when Coins() is called and not already
// when the factory is bound.
class ShopFactory final : public Bootstrapping::ContainerFactory {
public:
    int Coins() const { return Get<IInventory>("shop")->Coins(); }
};

TEST(BootstrappingContainer, AStartUpOnTheContainerThrowsNothing) {
    Platform::Engine::Engine engine;
    Journal journal;
    auto asset = ReactiveAssets::LoadAsset<InventoryReactiveAsset>("shop");
    auto parent = std::make_shared<BootstrappingContainer>();
    parent->Bind<std::string>("user-17", "SDKUserId");
    auto container =
        std::make_shared<BootstrappingContainer>(BootstrappingContainer::AssetList{asset});
    // The parent is set before the counted part, so that the Bind calls below also go through the
    // comparison with the parent's keys.
    container->SetParentContainer(parent);
    container->Bind<Platform::Engine::IFrameSource>(engine.Handle());
    auto plainFlag = std::make_shared<Platform::Rx::ReactiveProperty<bool>>(true);
    auto amount = std::make_shared<Platform::Rx::ReactiveProperty<double>>(1.0);

    // Counting starts here. Building the engine, the asset and the containers lies before it and
    // is not measured.
    const Testing::ThrowCounter throws;
    // Asked for before "match" is bound, so the later Bind has to find this property and fill it.
    const auto early = container->GetAsReadOnlyReactiveProperty<IInventory>("match");
    container->Bind<IService>(std::make_shared<Controller>(journal, "a"));
    container->Bind<IOutsideService>(std::make_shared<OutsideService>(journal));
    container->Bind<IOutsideDisposable>(std::make_shared<OutsideDisposable>(journal));
    container->Bind<Platform::Rx::ReactiveProperty<bool>>(plainFlag);
    container->Bind<Platform::Rx::ReactiveProperty<double>>(amount);
    // This key has a holder asset, so the value is stored and also pushed into the asset.
    container->Bind<IInventory>(std::make_shared<Inventory>(), "shop");
    container->Bind<IInventory>(std::make_shared<Inventory>(), "match");
    const auto factory = container->Bind<ShopFactory>(std::make_shared<ShopFactory>());
    container->Bind<int>(3, 1);

    EXPECT_EQ(asset->Value()->Coins(), 7);
    EXPECT_EQ(early->Value()->Coins(), 7);
    EXPECT_EQ(factory->Coins(), 7) << "the factory reaches its container";
    EXPECT_EQ(container->Get<IOutsideService>()->Answer(), 42);
    EXPECT_EQ(container->Get<std::string>("SDKUserId"), "user-17");
    EXPECT_EQ(container->GetAll<IInventory>().size(), 2u);
    // The int bound under the key 1 does not disturb the conversion to string keys, because only
    // bindings of IInventory, "shop" and "match", are gathered.
    EXPECT_EQ((container->GetAllWithId<std::string, IInventory>().Count()), 2u);
    // The four are the controller, the outside disposable and the two reactive properties.
    // OutsideService is missing, although its class derives from IDisposable, because the search
    // starts from the interface it was bound under.
    EXPECT_EQ(container->GetAllOfType<Platform::Rx::IDisposable>().size(), 4u);
    EXPECT_EQ(container->GetAllOfType<IOutsideService>().size(), 1u);
    // A miss is answered with false and no exception, after the parent has been asked as well.
    EXPECT_FALSE(container->HasValue<IInventory>("nowhere"));
    container->InstallTickProvider();
    container->InitializeBoundObjects();
    engine.Step(0.1f);
    container->DisposeBoundObjects();
    // On failure the types of the thrown exceptions are printed, which points to the step that
    // threw.
    EXPECT_EQ(throws.Count(), 0u) << ::testing::PrintToString(throws.ThrownTypes());

    // One engine step gives the single "a.tick".
    EXPECT_EQ(journal.Take(),
              (std::vector<std::string>{"a.early", "a.init", "a.late", "a.tick", "a.dispose",
                                        "outside-disposable.dispose"}));
    // The bool property was among the four disposables found above, yet disposal leaves it alone;
    // the double property is disposed.
    EXPECT_FALSE(plainFlag->IsDisposed());
    EXPECT_TRUE(amount->IsDisposed());
}

}  // namespace
}  // namespace Qor::Tests
