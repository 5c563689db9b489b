/*
 * Tests how offers compete for attention in the shop. The first half gives a controller fake
 * offers and checks which become bubbles and in what order their requested pop-ups open, one after
 * another, with the test deciding when each closes. The second half checks the ad-free offer
 * alone: when it asks for its pop-up, how it remembers the session it was shown in, and how it
 * waits for the pop-up scene to unload. Frames are run by hand, because requests and scene changes
 * are acted on when a frame runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/SceneManagement/ISceneLoader.h"
#include "common/SceneManagement/Scene.h"
#include "common/SessionManagement/ISessionProvider.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/core/Log.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/services/Files.h"
#include "platform/services/Preferences.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/FrameLoop.h"
#include "project/Domain/Shop/OfferHighlights.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Shop {
namespace {

using Platform::Rx::Unit;
using Platform::Tasks::Task;

// An offer whose pop-up stays open until the test closes (or fails) it.
class TestOffer final : public IHighlightableOffer {
public:
    TestOffer(std::string name, std::int32_t priority, bool available = true)
        : name(std::move(name)), priority(priority), available(available) {}
    std::int32_t HighlightPriority() const override { return priority; }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsOfferBubbleHighlightAvailable() override {
        return available;
    }
    Platform::Rx::Observable<Unit> OnOfferPopUpTriggerRequested() override { return requests; }
    // Notes the name in the shared list, then hands out a new unfinished task, so the same offer
    // can be shown again later. The caller waits until the test completes the source held in open.
    Task<void> ShowPopUp() override {
        shown->push_back(name);
        open = Platform::Tasks::CompletionSource<void>();
        return open.Task();
    }
    void Request() { requests.OnNext(Unit{}); }

    std::string name;
    std::int32_t priority;
    Platform::Rx::ReactiveProperty<bool> available;
    Platform::Rx::Subject<Unit> requests;
    Platform::Tasks::CompletionSource<void> open;
    // Not set by the constructor. The fixture's Offer fills it in, and ShowPopUp needs it to be
    // non-null.
    std::shared_ptr<std::vector<std::string>> shown;
};

class OfferHighlightsTest : public ::testing::Test {
protected:
    // Offers must be made before Controller is called, since that copies the list. The order of
    // these calls also settles ties in priority.
    std::shared_ptr<TestOffer> Offer(std::string name, std::int32_t priority,
                                     bool available = true) {
        auto offer = std::make_shared<TestOffer>(std::move(name), priority, available);
        offer->shown = shown;
        offers.push_back(offer);
        return offer;
    }
    std::shared_ptr<OfferHighlightController> Controller() {
        std::vector<std::shared_ptr<IHighlightableOffer>> all(offers.begin(), offers.end());
        auto controller = std::make_shared<OfferHighlightController>(std::move(all));
        // Subscribed before EarlyInitialize so that the changes raised during start-up are counted
        // too. The subscription is kept in a member to last as long as the fixture.
        changes = controller->OnHighlightedOfferBubblesChanged().Subscribe(
            [this](const Unit&) { ++changed; });
        controller->EarlyInitialize();
        return controller;
    }
    static std::vector<std::string> Names(
        const std::vector<std::shared_ptr<IHighlightableOffer>>& list) {
        std::vector<std::string> names;
        // The cast is to a reference, so an offer of another type would throw instead of giving a
        // null pointer.
        for (const auto& offer : list) names.push_back(dynamic_cast<TestOffer&>(*offer).name);
        return names;
    }

    Platform::LogCapture log;
    Platform::Tasks::FrameLoop loop;
    std::vector<std::shared_ptr<TestOffer>> offers;
    std::shared_ptr<std::vector<std::string>> shown = std::make_shared<std::vector<std::string>>();
    Platform::Rx::Disposable changes;
    int changed = 0;
};

TEST_F(OfferHighlightsTest, TheBubblesAreTheThreeMostImportantAvailableOffersTiesInOrder) {
    Offer("noAds", 1050);
    Offer("bundleA", 1010);
    Offer("epic", 899);
    const auto bundleB = Offer("bundleB", 1010);
    const auto controller = Controller();
    // Sorted by priority this is 1050, 1010, 1010, 899. The two equal offers keep the order in
    // which they were added, and epic falls out as the fourth.
    EXPECT_EQ(Names(controller->HighlightedOfferBubbles()),
              (std::vector<std::string>{"noAds", "bundleA", "bundleB"}));
    EXPECT_EQ(changed, 4);  // each offer's current value once
    // Losing one bubble raises one change, and epic moves up into the free third place.
    bundleB->available.Set(false);
    EXPECT_EQ(changed, 5);
    EXPECT_EQ(Names(controller->HighlightedOfferBubbles()),
              (std::vector<std::string>{"noAds", "bundleA", "epic"}));
}

TEST_F(OfferHighlightsTest, WithNoOffersThereAreNoBubblesAndNoChanges) {
    const auto controller = Controller();
    EXPECT_TRUE(controller->HighlightedOfferBubbles().empty());
    EXPECT_EQ(changed, 0);
}

TEST_F(OfferHighlightsTest, RequestsOfOneFrameShowTheTwoBubbledOnesByPriorityEachOnce) {
    const auto low = Offer("low", 10);
    const auto hidden = Offer("hidden", 99, false);
    const auto high = Offer("high", 20);
    const auto controller = Controller();
    low->Request();
    // This offer has the highest priority of the three, but it is unavailable and so has no
    // bubble; its request leads to nothing.
    hidden->Request();
    high->Request();
    low->Request();
    // Requests are collected until the frame runs. That is what lets high open before low although
    // low asked first, and what merges the two requests from low.
    EXPECT_TRUE(shown->empty());
    loop.RunFrame(0.1f);
    EXPECT_EQ(*shown, (std::vector<std::string>{"high"}));
    // Closing one pop-up opens the next within this call, without another frame.
    high->open.SetResult();
    EXPECT_EQ(*shown, (std::vector<std::string>{"high", "low"}));
    low->open.SetResult();
    EXPECT_FALSE(controller->IsShowingPopUps());
}

TEST_F(OfferHighlightsTest, ARequestWhileABatchShowsIsLostAndPausingEndsTheBatch) {
    const auto a = Offer("a", 20);
    const auto b = Offer("b", 10);
    const auto controller = Controller();
    a->Request();
    b->Request();
    loop.RunFrame(0.1f);
    b->Request();  // showing: dropped
    // Pausing does not close the pop-up that is open. It takes effect when that one closes: b,
    // which was waiting in the same batch, is no longer shown.
    controller->SetIsPaused(true);
    a->open.SetResult();
    EXPECT_FALSE(controller->IsShowingPopUps());
    // The extra frames give a postponed request the chance to appear, and none does.
    loop.RunFrames(3, 0.1f);
    EXPECT_EQ(*shown, (std::vector<std::string>{"a"}));
}

TEST_F(OfferHighlightsTest, AFailingPopUpEndsItsBatchAndLaterRequestsAreHeard) {
    const auto a = Offer("a", 20);
    const auto b = Offer("b", 10);
    const auto controller = Controller();
    a->Request();
    b->Request();
    loop.RunFrame(0.1f);
    // The failure goes to the log and ends the batch, so b is not shown from it. The b in the
    // final list comes from the new request below.
    a->open.SetException(std::make_exception_ptr(Platform::InvalidOperationException("broken")));
    EXPECT_FALSE(controller->IsShowingPopUps());
    EXPECT_EQ(log.Messages(Platform::LogLevel::Exception), (std::vector<std::string>{"broken"}));
    b->Request();
    loop.RunFrame(0.1f);
    EXPECT_EQ(*shown, (std::vector<std::string>{"a", "b"}));
}

// --- the ad-free offer ---

class Sessions final : public SessionManagement::ISessionProvider {
public:
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& SessionCount() override { return count; }
    Platform::Rx::IReadOnlyReactiveProperty<Platform::DateTimeOffset>& SessionStartTimestamp()
        override {
        return start;
    }
    bool IsFirstSessionOfTheDay() const override { return false; }
    Platform::Rx::ReactiveProperty<std::int32_t> count{3};
    Platform::Rx::ReactiveProperty<Platform::DateTimeOffset> start;
};

// Stands in for loading the pop-up's scene. Load and Unload flip a flag that the scene object
// shares, so the controller sees the change through the scene, and the test closes the pop-up by
// calling Unload.
class PopUpLoader final : public SceneManagement::ISceneLoader {
public:
    void Load(std::optional<std::string>) override {
        ++loads;
        flag->Set(true);
    }
    void Unload() override { flag->Set(false); }
    const std::shared_ptr<SceneManagement::IScene>& Scene() const override { return scene; }
    // Declared before the scene, whose initialiser takes this flag.
    std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> flag =
        std::make_shared<Platform::Rx::ReactiveProperty<bool>>(false);
    std::shared_ptr<SceneManagement::IScene> scene =
        std::make_shared<SceneManagement::Scene>("s_NoAdsOfferPopUp", flag);
    int loads = 0;
};

class NoAdsOfferTest : public ::testing::Test {
protected:
    NoAdsOfferTest() {
        // Listening starts before Initialize, so a request raised during initialisation would be
        // counted; the first test expects none.
        requests =
            offer->OnOfferPopUpTriggerRequested().Subscribe([this](const Unit&) { ++asked; });
    }

    Platform::Tasks::FrameLoop loop;
    // The test's name is part of the path, which keeps the preferences of this fixture's tests
    // apart.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("qor-noads-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::shared_ptr<Platform::Services::Preferences> preferences =
        std::make_shared<Platform::Services::Preferences>(Platform::Services::Files(),
                                                          folder / "preferences.json");
    std::shared_ptr<PopUpLoader> loader = std::make_shared<PopUpLoader>();
    std::shared_ptr<Sessions> sessions = std::make_shared<Sessions>();
    std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> mainMenu =
        std::make_shared<Platform::Rx::ReactiveProperty<bool>>(false);
    std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> available =
        std::make_shared<Platform::Rx::ReactiveProperty<bool>>(true);
    std::shared_ptr<NoAdsOfferController> offer =
        std::make_shared<NoAdsOfferController>(loader, sessions, mainMenu, available, preferences);
    Platform::Rx::Disposable requests;
    int asked = 0;
};

TEST_F(NoAdsOfferTest, AsksForItsPopUpWheneverTheGamePageLoadsUntilShownThisSession) {
    EXPECT_EQ(offer->HighlightPriority(), 1050);
    offer->Initialize();
    EXPECT_EQ(asked, 0);
    mainMenu->Set(true);
    EXPECT_EQ(asked, 1);
    // A page load is the change from false to true, so the flag is lowered before it is raised
    // again.
    mainMenu->Set(false);
    mainMenu->Set(true);
    EXPECT_EQ(asked, 2);
    auto popUp = offer->ShowPopUp();
    // The session number is stored as soon as the pop-up is asked to show, not when it closes.
    EXPECT_EQ(preferences->GetInt(NoAdsOfferController::LastShowKey), 3);
    EXPECT_EQ(loader->loads, 1);
    loop.RunFrame(0.1f);
    // The task is tied to the scene: it stays open while the scene is loaded and completes in a
    // frame after the unload.
    EXPECT_FALSE(popUp.IsCompleted());
    loader->Unload();
    loop.RunFrame(0.1f);
    EXPECT_TRUE(popUp.IsCompletedSuccessfully());
    mainMenu->Set(false);
    mainMenu->Set(true);
    EXPECT_EQ(asked, 2);  // shown in this session
    // The stored number is still 3, so with the count at 4 the offer counts as not yet shown and
    // asks again.
    sessions->count.Set(4);
    mainMenu->Set(false);
    mainMenu->Set(true);
    EXPECT_EQ(asked, 3);
}

TEST_F(NoAdsOfferTest, AnUnavailableOfferStillCountsAsShownAndFails) {
    available->Set(false);
    // The call itself returns normally and the refusal travels in the task. Session 3 is stored
    // all the same, but the scene is never loaded.
    auto popUp = offer->ShowPopUp();
    EXPECT_THROW_MESSAGE(popUp.Get(), Platform::InvalidOperationException,
                         "Offer is not available");
    EXPECT_EQ(preferences->GetInt(NoAdsOfferController::LastShowKey), 3);
    EXPECT_EQ(loader->loads, 0);
}

}  // namespace
}  // namespace Qor::Falvenor::Shop
