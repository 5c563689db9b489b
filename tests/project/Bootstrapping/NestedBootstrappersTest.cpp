/*
 * Runs single bootstrappers on bare containers, without the start-up tree around them. The
 * parameterised test covers two that bind nothing and finish immediately, including a second run
 * after Reset. The shop tests give the bootstrapper a saved game with one purchase count, then go
 * through the container's initialise and dispose steps to see that the count survives and that the
 * change signal fires once. Leaving out the saved game makes the run fail.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/Bootstrap/BootstrappingContainer.h"
#include "common/Saving/ISaveDataController.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/rx/Disposable.h"
#include "project/Bootstrapping/BootstrapCloudPlatform.h"
#include "project/Bootstrapping/BootstrapShop.h"
#include "project/Bootstrapping/Placeholders/BootstrapInAppPurchasesPlaceholder.h"
#include "project/Domain/Saving/GameSaveData.h"
#include "project/Domain/Shop/OfferHighlights.h"
#include "project/Domain/Shop/ShopSaveDataController.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Bootstrapping {
namespace {

using Qor::Bootstrapping::BootstrappingContainer;
using Qor::Bootstrapping::IBootstrapper;

// One row of the parameterised test. The name serves three purposes: the suffix of the test's
// name, the text printed on failure, and the bootstrapper name expected in the log.
struct PlaceholderCase {
    const char* name;
    // A factory and not an object, so that each test run gets a fresh bootstrapper with no
    // completed state left over.
    std::function<std::shared_ptr<IBootstrapper>()> make;
    bool neverTimeout;
};

// Found by gtest through the argument's namespace; without it a failing case would be printed as
// raw bytes.
void PrintTo(const PlaceholderCase& c, std::ostream* out) { *out << c.name; }

class NestedPlaceholder : public ::testing::TestWithParam<PlaceholderCase> {
protected:
    Platform::LogCapture capture;
};

// Counts the container's bindings (a new container holds only its CompositeTickable).
int BindingCount(const BootstrappingContainer& container) {
    int count = 0;
    container.VisitEveryBinding([&count](const AnyValue&) { ++count; });
    return count;
}

TEST_P(NestedPlaceholder, CompletesAtOnceBindingNothingAndAnswersTheTimeoutQuestion) {
    const PlaceholderCase& c = GetParam();
    const auto bootstrapper = c.make();
    auto container = std::make_shared<BootstrappingContainer>();
    EXPECT_EQ(bootstrapper->NeverTimeout(), c.neverTimeout);

    Platform::Tasks::Task<void> run = bootstrapper->Run(container, {});
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_TRUE(bootstrapper->IsCompleted());
    EXPECT_EQ(bootstrapper->Progress().Value(), 1.0f);
    EXPECT_EQ(BindingCount(*container), 1);
    // Takes the first message, so nothing may be logged at this level before the bootstrapper
    // announces itself.
    EXPECT_EQ(capture.Messages(Platform::LogLevel::Information).front(),
              std::string("Bootstrapper ") + c.name + " starting");

    bootstrapper->Reset();  // reused by the next attempt
    EXPECT_FALSE(bootstrapper->IsCompleted());
    // The second run gets a new container, as a retry would, and has to complete just as the first
    // did.
    EXPECT_TRUE(bootstrapper->Run(std::make_shared<BootstrappingContainer>(), {})
                    .IsCompletedSuccessfully());
}

// The last argument turns each row into a test name. gtest accepts only letters, digits and
// underscores there and needs the names to be unique, which limits what a row's name may be.
INSTANTIATE_TEST_SUITE_P(
    Cases, NestedPlaceholder,
    ::testing::Values(
        PlaceholderCase{"BootstrapInAppPurchasesPlaceholder",
                        [] {
                            return std::make_shared<BootstrapInAppPurchasesPlaceholder>(
                                "s_IapRequestOverlay");
                        },
                        false},
        PlaceholderCase{"BootstrapCloudPlatform",
                        [] {
                            // An empty weak pointer: this bootstrapper has to finish even when
                            // there is no runner to reach.
                            return std::make_shared<BootstrapCloudPlatform>(
                                std::weak_ptr<Qor::Bootstrapping::BootstrapRunner>());
                        },
                        true}),
    [](const auto& info) { return std::string(info.param.name); });

class ShopBootstrapper : public ::testing::Test {
protected:
    // CreateIfNull comes first because the shop record is dereferenced on the next line. The game
    // is not bound here, so that the failure test can run without it.
    ShopBootstrapper() {
        game->CreateIfNull();
        game->ShopSaveData->BoughtCountByOfferId.Add("com.qor.falvenor.gems1", 3);
    }

    Platform::LogCapture capture;
    std::shared_ptr<Saving::GameSaveData> game = std::make_shared<Saving::GameSaveData>();
    std::shared_ptr<BootstrappingContainer> container = std::make_shared<BootstrappingContainer>();
    std::shared_ptr<BootstrapShop> shop = std::make_shared<BootstrapShop>();
};

TEST_F(ShopBootstrapper, KeepsTheSavedPurchaseCountsUnderTheShopSaveController) {
    container->Bind<Saving::GameSaveData>(game);
    Platform::Tasks::Task<void> run = shop->Run(container, {});
    ASSERT_TRUE(run.IsCompletedSuccessfully());  // synchronous: done when Run returns

    const auto controller = container->Get<Shop::ShopSaveDataController>();
    EXPECT_EQ(container->GetAllOfType<Qor::Saving::ISaveDataController>().size(), 1u);
    int changes = 0;
    // Subscribed before the bound objects are initialised, since the signal being counted is sent
    // during that call. The counter is declared before the subscription and so outlives it.
    Platform::Rx::Disposable watch = controller->OnSaveDataChangedAsObservable().Subscribe(
        [&changes](const Platform::Rx::Unit&) { ++changes; });
    container->InitializeBoundObjects();
    EXPECT_EQ(changes, 1);  // initialised: the record is written once, unchanged
    // The count was added under com.qor.falvenor.gems1 and is looked up here with each dot spelled
    // DOT; it is still 3.
    EXPECT_EQ(game->ShopSaveData->BoughtCountByOfferId.At("comDOTqorDOTfalvenorDOTgems1"), 3);
    // The offer highlights run with no offer: no bubble.
    EXPECT_TRUE(
        container->Get<Shop::IOfferHighlightController>()->HighlightedOfferBubbles().empty());
    // Counterpart of InitializeBoundObjects, called while the container and the saved game are
    // still alive.
    container->DisposeBoundObjects();
}

// Run returns normally and the missing binding surfaces only when the task's result is taken.
TEST_F(ShopBootstrapper, FailsWithoutTheSavedGame) {
    Platform::Tasks::Task<void> run = shop->Run(container, {});
    EXPECT_THROW_MESSAGE(run.Get(), Platform::KeyNotFoundException,
                         "No value found for type Qor.Falvenor.Saving.GameSaveData and key ");
}

}  // namespace
}  // namespace Qor::Falvenor::Bootstrapping
