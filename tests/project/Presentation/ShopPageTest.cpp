#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/FlyingIcons/IFlyingIconsController.h"
#include "common/InAppPurchases/IInAppPurchase.h"
#include "common/Inventory/IInventoryItem.h"
#include "common/SceneManagement/IPageSceneController.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "common/SceneManagement/SceneRoot.h"
#include "common/SessionManagement/ISessionProvider.h"
#include "common/Shop/BoolPurchaseOptionRequirement.h"
#include "common/Shop/CurrencyPurchaseReward.h"
#include "common/Shop/DailyPurchaseOptionRequirement.h"
#include "common/Shop/FreePurchaseOption.h"
#include "common/Shop/InAppPurchasePurchaseOption.h"
#include "common/Shop/ShopController.h"
#include "common/TimeProvider/FakeTimeProvider.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Node.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/sdl/DesktopWindow.h"
#include "platform/services/Files.h"
#include "platform/services/Preferences.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "project/Domain/Shop/OfferHighlights.h"
#include "project/Domain/Shop/ShopConfig.h"
#include "project/Presentation/Scenes/PageNavigation.h"
#include "tests/project/Presentation/GameStage.h"
#include "tests/project/Presentation/GoldenImage.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Presentation {
namespace {

using Platform::DateTimeOffset;
using Platform::Engine::Node;
using Testing::GameStage;

// An empty variable counts as unset, so the path compiled in by the build is used for it too. The
// result is a copy, so later changes to the environment do not touch it.
std::string SourceDir() {
    if (const char* dir = std::getenv("QOR_SOURCE_DIR"); dir && *dir) return dir;
    return QOR_TEST_SOURCE_DIR;
}

// A store product with the configured price whose purchases the test answers.
class AnsweredProduct final : public InAppPurchases::IInAppPurchase {
public:
    // Inside the initializers the bare names mean the parameters, which are moved into the members
    // of the same name.
    AnsweredProduct(std::string id, std::string price)
        : id(std::move(id)), price(std::move(price)) {}
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsAvailable() override { return available; }
    std::string GetLocalizedPrice() const override { return price; }
    // Leaves no trace: only purchases started through PurchaseAsync can be counted and answered.
    void Purchase() override {}
    // Each call adds a new source and hands out its task, which stays pending until the test calls
    // SetResult on that entry. The size of answers is therefore the number of purchases started so
    // far.
    Platform::Tasks::Task<InAppPurchases::PurchaseResultState> PurchaseAsync() override {
        answers.emplace_back();
        return answers.back().Task();
    }
    const std::string& Id() const override { return id; }

    // In order of the calls: answers[0] belongs to the first purchase of this product, answers[1]
    // to the second.
    std::vector<Platform::Tasks::CompletionSource<InAppPurchases::PurchaseResultState>> answers;

private:
    Platform::Rx::ReactiveProperty<bool> available{true};
    std::string id;
    std::string price;
};

// Counts the requests and loads nothing, so a test can tell that a button asked for a scene
// without the scene changing. Scene() stays null throughout.
class RecordingLoader final : public SceneManagement::ISceneLoader {
public:
    void Load(std::optional<std::string>) override { ++loads; }
    void Unload() override { ++unloads; }
    const std::shared_ptr<SceneManagement::IScene>& Scene() const override { return scene; }
    int loads = 0;
    int unloads = 0;

private:
    std::shared_ptr<SceneManagement::IScene> scene;
};

// Counts the requests to go back. Page loads asked for here are ignored, and OnPageLoaded is a
// stream that neither emits nor ends.
class RecordingPages final : public SceneManagement::IPageSceneController {
public:
    Platform::Rx::Observable<SceneManagement::PageLoaded> OnPageLoaded() override {
        return Platform::Rx::Never<SceneManagement::PageLoaded>();
    }
    void RequestPageSceneLoad(const std::shared_ptr<SceneManagement::IScene>&,
                              std::optional<std::string>) override {}
    void RequestGoBack(std::optional<std::string>) override { ++backs; }
    int backs = 0;
};

// The game's shop configuration as the start-up makes it (one in-app offer per pack, its rewards
// into the stage's inventory), with a daily free gift when asked for, used at 23:58 in Berlin; the
// device clock reads 23:58:30.
struct ShopPageStage {
    // The stage is built first, in the initializer list; the body then makes the offers, puts the
    // shop and the recorders into the stage's assets, and loads the page last. The two flags add
    // the daily gift and the ad-free offer; without them their fields stay null.
    explicit ShopPageStage(std::shared_ptr<Platform::Render::IRenderBackend> backend,
                           bool withDailyGift = false, bool withNoAds = false)
        : stage(std::move(backend), 0, 2, [](GameSceneSettings& settings) {
              // A fixed instant, 30 seconds later than the fake clock below. The difference shows
              // which clock the countdown reads: to midnight it is 1m 30s from here but 2m from
              // the fake clock, and the daily test expects 1m 30s.
              settings.deviceClock = [] {
                  return DateTimeOffset::Parse("2024-07-01T23:58:30+02:00");
              };
          }) {
        // Reads the game's real configuration, so the ids, amounts and prices the tests expect
        // have to change together with shop.json.
        const auto config = Shop::ShopConfig::Load(Platform::Services::Files(),
                                                   SourceDir() + "/assets/shop/shop.json");
        std::vector<std::shared_ptr<Qor::Shop::ShopOfferController>> offers;
        if (withDailyGift) {
            // The clock is set before the requirement is made and used, so the use falls at
            // 23:58:00 on the first of July and the gift starts out waiting for the next day.
            clock->SetFakeNow(DateTimeOffset::Parse("2024-07-01T23:58:00+02:00"));
            auto daily = std::make_shared<Qor::Shop::DailyPurchaseOptionRequirement>(
                clock, DateTimeOffset::MinValue);
            daily->Initialize();
            daily->OnPurchaseOptionUsed();
            dailyRequirement = daily;
            offers.push_back(std::make_shared<Qor::Shop::ShopOfferController>(
                "daily.gift", "", "Daily", 0,
                std::vector<Qor::Shop::ShopOfferController::RewardPointer>{
                    std::make_shared<Qor::Shop::CurrencyPurchaseReward>(
                        stage.inventory, "soft-currency", BigDouble(250), "daily.gift")},
                std::make_shared<Qor::Shop::FreePurchaseOption>(
                    Qor::Shop::RequirementList{daily})));
        }
        // Counts the packs alone; the daily gift and the ad-free offer each pass their own 0.
        std::int32_t index = 0;
        for (const auto& pack : config.HardCurrencyOffers) {
            // The same product goes to the purchase option and to products, so the test can answer
            // the very purchase a button started. The order is that of the configuration:
            // products[1] is gems2 and products[2] is gems3.
            auto product = std::make_shared<AnsweredProduct>(pack.Id, pack.Price);
            products.push_back(product);
            std::vector<Qor::Shop::ShopOfferController::RewardPointer> rewards;
            // One reward for each configured item, all paid into the stage's inventory. The gems3
            // pack gets two this way: 1200 hard-currency and 3 gear-chest-keys.
            for (const auto& item : pack.Rewards)
                rewards.push_back(std::make_shared<Qor::Shop::CurrencyPurchaseReward>(
                    stage.inventory, item.UniqueId(), item.Amount(), pack.Id));
            offers.push_back(std::make_shared<Qor::Shop::ShopOfferController>(
                pack.Id, "", "HardCurrencyOffers", index++, std::move(rewards),
                std::make_shared<Qor::Shop::InAppPurchasePurchaseOption>(product)));
        }
        if (withNoAds) {
            // As the shop's install step makes the ad-free offer: one store option, available
            // while the player does not have the ad-free mode.
            noAdsProduct = std::make_shared<AnsweredProduct>(config.NoAdsOffer.Id, "$3.99");
            // Of the purchase options only this one is initialized here, and each test that asks
            // for the ad-free offer disposes it at its end. A new test that passes withNoAds
            // should do the same.
            noAdsOption = std::make_shared<Qor::Shop::InAppPurchasePurchaseOption>(
                noAdsProduct,
                Qor::Shop::RequirementList{
                    std::make_shared<Qor::Shop::BoolPurchaseOptionRequirement>(notAdFree)});
            noAdsOption->Initialize();
            // The reward list is empty: buying this offer puts nothing into the inventory, and the
            // tests play the grant of the ad-free mode by setting notAdFree to false.
            offers.push_back(std::make_shared<Qor::Shop::ShopOfferController>(
                config.NoAdsOffer.Id, config.NoAdsOffer.Title, "SpecialOffers", 0,
                std::vector<Qor::Shop::ShopOfferController::RewardPointer>{}, noAdsOption));
        }
        shop = std::make_shared<Qor::Shop::ShopController>(std::move(offers));
        // Set before the scene is loaded below. A page loaded without a shop shows its closed
        // message instead of cards, as WithoutAShopThePageSaysItHasNoOffers checks.
        stage.assets->shop->SetValue(shop);
        stage.assets->pages->SetValue(pages);
        // Takes the place of the shop page's loader, so the game page's Shop button is merely
        // counted. The real scene is loaded straight through the engine below.
        stage.assets->pageLoaders.At(std::string(SceneIds::Pages::Shop))->SetValue(shopLoader);

        Platform::Tasks::Forget(
            stage.battle.engine.LoadAdditive(std::string(SceneIds::Pages::Shop)));
        // Nothing awaits the load, so one step lets it finish before a test looks for nodes. Its
        // zero length keeps engine time where it was.
        stage.battle.engine.Step(0.0f);
    }

    // The first name has to match a root and the others lead down child by child. If a child is
    // missing, the search goes on with the next root of that name. The path must not be empty, and
    // the exception names only its last element, whichever step was missing.
    Node& Find(std::string_view scene, const std::vector<std::string>& path) {
        for (Node* root : stage.battle.engine.GetScene(scene).RootNodes()) {
            if (root->Name() != path.front()) continue;
            Node* at = root;
            for (std::size_t i = 1; i < path.size() && at != nullptr; ++i)
                at = at->FindChild(path[i]);
            if (at != nullptr) return *at;
        }
        throw Platform::InvalidOperationException("No such node: " + path.back());
    }
    // Throws when the offer has no card of its own, which the ad-free test uses to show that this
    // offer is not listed among the generic cards.
    Node& Card(const std::string& offerId) {
        return Find(SceneIds::Pages::Shop, {"Shop Page", "Column", "Offers", "Offer " + offerId});
    }
    std::string TextOf(Node& node) { return node.GetComponent<Platform::UI::Label>()->Text(); }
    std::string BuyText(const std::string& offerId) {
        return TextOf(*Card(offerId).FindChild("Buy")->FindChild("Face")->FindChild("Label"));
    }
    Platform::UI::Button& BuyButton(const std::string& offerId) {
        return *Card(offerId).FindChild("Buy")->GetComponent<Platform::UI::Button>();
    }

    // Declared first, so it is built before the other members and destroyed after them; the shop
    // and the clock are released while the stage still exists.
    GameStage stage;
    // Serves the daily requirement alone. A test moves it with SetFakeNow, while the stage's
    // device clock stays fixed.
    std::shared_ptr<TimeProviders::FakeTimeProvider> clock =
        std::make_shared<TimeProviders::FakeTimeProvider>();
    std::shared_ptr<Qor::Shop::DailyPurchaseOptionRequirement> dailyRequirement;
    std::vector<std::shared_ptr<AnsweredProduct>> products;
    // True means the player can still buy the ad-free offer. It is shared with the option's
    // requirement, so setting it to false withdraws the offer while the page is open.
    std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> notAdFree =
        std::make_shared<Platform::Rx::ReactiveProperty<bool>>(true);
    std::shared_ptr<AnsweredProduct> noAdsProduct;
    std::shared_ptr<Qor::Shop::InAppPurchasePurchaseOption> noAdsOption;
    std::shared_ptr<Qor::Shop::ShopController> shop;
    std::shared_ptr<RecordingPages> pages = std::make_shared<RecordingPages>();
    std::shared_ptr<RecordingLoader> shopLoader = std::make_shared<RecordingLoader>();
};

// Covers both directions: the Shop button on the game page has to reach the loader kept under the
// shop's scene id, and Back on the shop page has to reach the page controller.
TEST(ShopPage, TheGamePagesShopButtonOpensTheShopAndBackGoesBack) {
    ShopPageStage s(std::make_shared<Platform::Render::NullRenderBackend>());
    auto& open = *s.Find(SceneIds::Pages::Game, {"Game Page", "Column", "Navigation", "Shop"})
                      .GetComponent<Platform::UI::Button>();
    open.InvokeClick();
    EXPECT_EQ(s.shopLoader->loads, 1);
    auto& back = *s.Find(SceneIds::Pages::Shop, {"Shop Page", "Column", "Header", "Back"})
                      .GetComponent<Platform::UI::Button>();
    back.InvokeClick();
    EXPECT_EQ(s.pages->backs, 1);
}

// IdlePopUp is a pop-up and has no entry among the page loaders, so building a page button for it
// has to fail at once with the scene's id in the message, not later at a click.
TEST(ShopPage, APageButtonNeedsAPageOfTheNavigation) {
    ShopPageStage s(std::make_shared<Platform::Render::NullRenderBackend>());
    Node& node = s.stage.battle.engine.GetScene(SceneIds::Pages::Shop).CreateRoot("Elsewhere");
    EXPECT_THROW_MESSAGE(
        BuildPageButton(node, SceneIds::PopUps::IdlePopUp, "Idle", nullptr, *s.stage.assets),
        Platform::ArgumentException, "No page loader for s_IdlePopUp");
}

TEST(ShopPage, WithoutAShopThePageSaysItHasNoOffers) {
    // Uses the plain GameStage, because ShopPageStage would install a shop.
    GameStage stage(std::make_shared<Platform::Render::NullRenderBackend>(), 0, 2);
    Platform::Tasks::Forget(stage.battle.engine.LoadAdditive(std::string(SceneIds::Pages::Shop)));
    stage.battle.engine.Step(0.0f);
    const auto roots = stage.battle.engine.GetScene(SceneIds::Pages::Shop).RootNodes();
    ASSERT_FALSE(roots.empty());
    EXPECT_NE(roots.front()->GetComponent<SceneManagement::SceneRoot>(), nullptr);
    Node* closed = roots.front()->FindChild("Column")->FindChild("Offers")->FindChild("Closed");
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->GetComponent<Platform::UI::Label>()->Text(),
              "The shop has no offers right now.");
}

// Amounts are shortened on the card, so 1200 reads as 1.2k, and the second reward carries a
// leading plus. The category id HardCurrencyOffers is part of the heading's node name, while its
// label shows the word for players.
TEST(ShopPage, ShowsEachPackWithItsRewardsAndTheStoresPrice) {
    ShopPageStage s(std::make_shared<Platform::Render::NullRenderBackend>());
    Node& small = s.Card("com.qor.falvenor.gems1");
    EXPECT_EQ(s.TextOf(*small.FindChild("Reward 1")), "80 Gems");
    EXPECT_EQ(s.BuyText("com.qor.falvenor.gems1"), "$0.99");
    Node& vault = s.Card("com.qor.falvenor.gems3");
    EXPECT_EQ(s.TextOf(*vault.FindChild("Reward 1")), "1.2k Gems");
    EXPECT_EQ(s.TextOf(*vault.FindChild("Reward 2")), "+ 3 Chest Keys");
    EXPECT_EQ(s.BuyText("com.qor.falvenor.gems3"), "$9.99");
    EXPECT_EQ(s.TextOf(s.Find(SceneIds::Pages::Shop,
                              {"Shop Page", "Column", "Offers", "Heading HardCurrencyOffers"})),
              "Gems");
}

TEST(ShopPage, ABuyButtonBuysOnceThroughTheShopAndTheRewardsArrive) {
    ShopPageStage s(std::make_shared<Platform::Render::NullRenderBackend>());
    std::vector<std::string> bought;
    auto subscription =
        s.shop->OnShopOfferPurchased().Subscribe([&](const Qor::Shop::ShopOfferPurchase& purchase) {
            bought.push_back(purchase.Offer->Id());
        });
    // Taken before the purchase, so the check measures the gain of 500 and does not depend on what
    // the stage's inventory starts with.
    const BigDouble before = s.stage.inventory->GetItemAmount("hard-currency").Value();
    auto& buy = s.BuyButton("com.qor.falvenor.gems2");
    buy.InvokeClick();
    buy.InvokeClick();  // a double tap starts one purchase
    ASSERT_EQ(s.products[1]->answers.size(), 1u);
    // The checks follow without an engine step, so the purchase event and the reward both have to
    // arrive while SetResult runs.
    s.products[1]->answers[0].SetResult(InAppPurchases::PurchaseResultState::Success);
    EXPECT_EQ(bought, (std::vector<std::string>{"com.qor.falvenor.gems2"}));
    EXPECT_EQ(s.stage.inventory->GetItemAmount("hard-currency").Value(), before + BigDouble(500));
    buy.InvokeClick();  // the purchase has ended: another starts
    ASSERT_EQ(s.products[1]->answers.size(), 2u);
    s.products[1]->answers[1].SetResult(InAppPurchases::PurchaseResultState::Failed);
    // The failed purchase raises no event, so the list still holds just the first one.
    EXPECT_EQ(bought.size(), 1u);
    // The handler writes to bought, which is destroyed before the stage, so the subscription ends
    // here while both still exist.
    subscription.Dispose();
}

// Records what flies, by item and amount.
class RecordingFlyingIcons final : public FlyingIcons::IFlyingIconsController {
public:
    using FlyingIcons::IFlyingIconsController::Show;
    // Both overrides write one text of the form "item amount", such as "hard-currency 500", so a
    // test can compare a whole sequence. The positions and sprites are dropped. The using line
    // above keeps the interface's other Show overloads callable on this type.
    void Show(const Platform::Vector3&, const std::string& key, std::int32_t amount,
              const Platform::UI::Sprite&) override {
        shown.push_back(Platform::Format("{0} {1}", key, amount));
    }
    void Show(const Platform::Vector3&, const Items::IInventoryItem& item,
              const std::optional<std::string>&, std::optional<std::int32_t>) override {
        shown.push_back(Platform::Format("{0} {1}", item.TypeId(), item.Amount().ToDouble()));
    }
    void AddConsumer(const std::string&, FlyingIcons::IFlyingIconsConsumer&) override {}
    void RemoveConsumer(const std::string&, FlyingIcons::IFlyingIconsConsumer&) override {}
    std::vector<std::string> shown;
};

TEST(ShopPage, OnlyTheBoughtPacksIconsFlyOncePerReward) {
    ShopPageStage s(std::make_shared<Platform::Render::NullRenderBackend>());
    auto flying = std::make_shared<RecordingFlyingIcons>();
    // Put in place after the page was loaded, so the page has to use the controller that is
    // present when the purchase succeeds.
    s.stage.assets->flyingIcons->SetValue(flying);
    s.BuyButton("com.qor.falvenor.gems2").InvokeClick();
    s.products[1]->answers[0].SetResult(InAppPurchases::PurchaseResultState::Success);
    // Every pack has a card on the page, yet a single entry is expected: the other cards must not
    // react to a purchase that is not theirs.
    EXPECT_EQ(flying->shown, (std::vector<std::string>{"hard-currency 500"}));
    s.BuyButton("com.qor.falvenor.gems3").InvokeClick();
    s.products[2]->answers[0].SetResult(InAppPurchases::PurchaseResultState::Success);
    // The recorder is not cleared, so the first purchase is still at the front. For gems3 the keys
    // are expected before the gems, the reverse of the order on the card.
    EXPECT_EQ(flying->shown, (std::vector<std::string>{"hard-currency 500", "gear-chest-keys 3",
                                                       "hard-currency 1200"}));
}

TEST(ShopPage, WithoutAnAdFreeOfferItsEntryIsHiddenWithOneWarning) {
    // Has to exist before the stage, because the warning is logged while the page is being built.
    Platform::LogCapture log;
    ShopPageStage s(std::make_shared<Platform::Render::NullRenderBackend>());
    Node& entry = s.Find(SceneIds::Pages::Shop, {"Shop Page", "Column", "Offers", "No Ads Offer"});
    // The entry itself stays active and only the Section below it is hidden.
    EXPECT_TRUE(entry.ActiveSelf());
    EXPECT_FALSE(entry.FindChild("Section")->ActiveSelf());
    EXPECT_EQ(log.Messages(Platform::LogLevel::Warning),
              (std::vector<std::string>{"The shop has no ad-free offer."}));
}

TEST(ShopPage, TheAdFreeOfferShowsItsEntryUntilThePlayerHasTheAdFreeMode) {
    Platform::LogCapture log;
    ShopPageStage s(std::make_shared<Platform::Render::NullRenderBackend>(), false, true);
    Node& section =
        *s.Find(SceneIds::Pages::Shop, {"Shop Page", "Column", "Offers", "No Ads Offer"})
             .FindChild("Section");
    EXPECT_TRUE(section.ActiveSelf());
    Node& card = *section.FindChild("Card");
    EXPECT_EQ(s.TextOf(*card.FindChild("Title")), "No Ads");
    EXPECT_EQ(s.TextOf(*card.FindChild("Buy")->FindChild("Face")->FindChild("Label")), "$3.99");
    EXPECT_EQ(s.TextOf(*section.FindChild("Heading")), "Special Offers");
    // The ad-free offer has no card of the generic kind.
    EXPECT_THROW(s.Card("com.qor.falvenor.noads"), Platform::InvalidOperationException);
    card.FindChild("Buy")->GetComponent<Platform::UI::Button>()->InvokeClick();
    // Checked with ASSERT because the next line indexes answers, which would be empty if the click
    // had not reached the store product.
    ASSERT_EQ(s.noAdsProduct->answers.size(), 1u);
    s.noAdsProduct->answers[0].SetResult(InAppPurchases::PurchaseResultState::Success);
    s.notAdFree->Set(false);  // the store granted the ad-free mode
    // No frame runs after the property changes, so the entry has to follow it directly.
    EXPECT_FALSE(section.ActiveSelf());
    EXPECT_TRUE(log.Messages(Platform::LogLevel::Warning).empty());
    s.noAdsOption->Dispose();
}

TEST(NoAdsOfferPopUp, ShowsTheOffersPriceAndEachCloseButtonClosesIt) {
    ShopPageStage s(std::make_shared<Platform::Render::NullRenderBackend>(), false, true);
    // Since this loader only counts, the first close button does not remove the pop-up and the
    // second is still there to be clicked. Two unloads therefore mean one from each button.
    auto loader = std::make_shared<RecordingLoader>();
    s.stage.assets->noAdsOfferPopUp->SetValue(loader);
    Platform::Tasks::Forget(
        s.stage.battle.engine.LoadAdditive(std::string(SceneIds::PopUps::NoAdsOfferPopUp)));
    s.stage.battle.engine.Step(0.0f);
    const std::string popUp(SceneIds::PopUps::NoAdsOfferPopUp);
    EXPECT_EQ(
        s.TextOf(s.Find(popUp, {"No Ads Offer Pop-Up", "Panel", "Face", "Buy", "Face", "Label"})),
        "$3.99");
    s.Find(popUp, {"No Ads Offer Pop-Up", "Panel", "Face", "Not Now"})
        .GetComponent<Platform::UI::Button>()
        ->InvokeClick();
    s.Find(popUp, {"No Ads Offer Pop-Up", "Panel", "Face", "Close"})
        .GetComponent<Platform::UI::Button>()
        ->InvokeClick();
    EXPECT_EQ(loader->unloads, 2);
    s.noAdsOption->Dispose();
}

// A fixed session: the count is 1 and it is not the first of the day. NoAdsOfferController needs a
// provider, and the bubble test changes none of these values.
class Sessions final : public SessionManagement::ISessionProvider {
public:
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& SessionCount() override { return count; }
    Platform::Rx::IReadOnlyReactiveProperty<DateTimeOffset>& SessionStartTimestamp() override {
        return start;
    }
    bool IsFirstSessionOfTheDay() const override { return false; }
    Platform::Rx::ReactiveProperty<std::int32_t> count{1};
    Platform::Rx::ReactiveProperty<DateTimeOffset> start;
};

TEST(GamePageOfferBubbles, TheAdFreeBubbleShowsWhileHighlightedAndOpensItsPopUp) {
    ShopPageStage s(std::make_shared<Platform::Render::NullRenderBackend>());
    Node& bubble =
        s.Find(SceneIds::Pages::Game, {"Game Page", "Column", "Offer Bubbles", "No Ads"});
    EXPECT_FALSE(bubble.ActiveSelf());  // no highlights: the start-up installs no offer

    const auto folder = std::filesystem::temp_directory_path() / "qor-shop-page-bubbles";
    auto available = std::make_shared<Platform::Rx::ReactiveProperty<bool>>(true);
    // The loader given here is not kept by the test. The click further down is expected at the
    // stage's noAdsOfferPopUp loader instead, which is why that one is a separate recorder.
    auto offer = std::make_shared<Shop::NoAdsOfferController>(
        std::make_shared<RecordingLoader>(), std::make_shared<Sessions>(),
        std::make_shared<Platform::Rx::ReactiveProperty<bool>>(false), available,
        std::make_shared<Platform::Services::Preferences>(Platform::Services::Files(),
                                                          folder / "preferences.json"));
    auto highlights = std::make_shared<Shop::OfferHighlightController>(
        std::vector<std::shared_ptr<Shop::IHighlightableOffer>>{offer});
    highlights->EarlyInitialize();
    s.stage.assets->offerHighlights->SetValue(highlights);
    EXPECT_TRUE(bubble.ActiveSelf());
    auto popUp = std::make_shared<RecordingLoader>();
    s.stage.assets->noAdsOfferPopUp->SetValue(popUp);
    bubble.GetComponent<Platform::UI::Button>()->InvokeClick();
    EXPECT_EQ(popUp->loads, 1);
    // Withdrawing the offer has to hide the bubble at once, without a frame in between.
    available->Set(false);
    EXPECT_FALSE(bubble.ActiveSelf());
    // The controller is disposed before its preferences folder is deleted, and the deletion keeps
    // stored values from reaching the next run.
    highlights->Dispose();
    std::filesystem::remove_all(folder);
}

// Runs its tests in Berlin time, because a daily offer counts to local midnight. At 23:58:30+02:00
// that is 90 seconds away, whereas a machine on UTC would read 21:58:30 and be more than two hours
// short of it.
class BerlinShopPage : public ::testing::Test {
protected:
    void SetUp() override {
        // The flag tells an unset variable from an empty one, so TearDown can restore either. The
        // old value is copied before setenv, which may invalidate the pointer getenv returned, and
        // tzset makes the C library take up the change.
        hadZone = std::getenv("TZ") != nullptr;
        if (hadZone) previous = std::getenv("TZ");
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
    void TearDown() override {
        if (hadZone)
            setenv("TZ", previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool hadZone = false;
    std::string previous;
};

TEST_F(BerlinShopPage, ADailyOfferCountsDownToMidnightAndSaysWhenItIsReady) {
    ShopPageStage s(std::make_shared<Platform::Render::NullRenderBackend>(), true);
    Node& gift = s.Card("daily.gift");
    EXPECT_EQ(s.TextOf(*gift.FindChild("Reward 1")), "250 Coins");
    EXPECT_EQ(s.BuyText("daily.gift"), "Claim");
    Node& countdown = *gift.FindChild("Countdown");
    EXPECT_EQ(s.TextOf(*countdown.FindChild("Wait")), "Again in 1m 30s");
    EXPECT_FALSE(countdown.FindChild("Ready")->ActiveSelf());
    // Moves the requirement's clock one second into the next day. The 125 frames of one second
    // each then give the requirement and the page time to notice, more than the 90 seconds the
    // label showed.
    s.clock->SetFakeNow(DateTimeOffset::Parse("2024-07-02T00:00:01+02:00"));
    s.stage.battle.engine.RunFrames(125, 1.0f);
    EXPECT_TRUE(s.dailyRequirement->IsFulfilled().Value());
    EXPECT_TRUE(countdown.FindChild("Ready")->ActiveSelf());
    EXPECT_FALSE(countdown.FindChild("Wait")->ActiveSelf());
}

TEST(ShopPageScreenshot, TheShopPageOfTheGamesConfigurationLooksAsItsGolden) {
    // SDL picks its drivers when it starts, so both variables are set before the window is made;
    // the dummy drivers need neither a display nor a sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::Sdl::WindowOptions options;
    options.visible = false;
    options.renderer = Platform::Sdl::RendererKind::Software;
    options.vsync = false;
    auto window = std::make_shared<Platform::Sdl::DesktopWindow>(options);
    // Goldens are compared pixel by pixel within a tolerance, so the test stops here if it got a
    // renderer that depends on the graphics hardware.
    ASSERT_TRUE(window->IsSoftwareRenderer());
    {
        ShopPageStage s(window);
        // The shop page replaces the game page, under the top bar.
        s.Find(SceneIds::Pages::Game, {"Game Page"}).SetActive(false);
        // Several frames are run so that the page has settled before its draw list is taken.
        s.stage.battle.engine.RunFrames(10);
        const Platform::Render::Image actual = window->RenderToImage(s.stage.ui.FrameDrawList());
        ExpectMatchesGolden(actual, SourceDir(), "shop-page", 8);
    }
}

TEST(ShopPageScreenshot, TheShopPageWithTheAdFreeOfferLooksAsItsGolden) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::Sdl::WindowOptions options;
    options.visible = false;
    options.renderer = Platform::Sdl::RendererKind::Software;
    options.vsync = false;
    auto window = std::make_shared<Platform::Sdl::DesktopWindow>(options);
    ASSERT_TRUE(window->IsSoftwareRenderer());
    {
        ShopPageStage s(window, false, true);
        // Both pages are loaded in the stage, so the game page is hidden to keep it out of the
        // picture.
        s.Find(SceneIds::Pages::Game, {"Game Page"}).SetActive(false);
        s.stage.battle.engine.RunFrames(10);
        const Platform::Render::Image actual = window->RenderToImage(s.stage.ui.FrameDrawList());
        ExpectMatchesGolden(actual, SourceDir(), "shop-page-no-ads", 8);
        s.noAdsOption->Dispose();
    }
}

TEST(NoAdsOfferPopUpScreenshot, TheAdFreeOffersPopUpOverTheGamePageLooksAsItsGolden) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::Sdl::WindowOptions options;
    options.visible = false;
    options.renderer = Platform::Sdl::RendererKind::Software;
    options.vsync = false;
    auto window = std::make_shared<Platform::Sdl::DesktopWindow>(options);
    ASSERT_TRUE(window->IsSoftwareRenderer());
    {
        ShopPageStage s(window, false, true);
        // Here the shop page is the one hidden, since the pop-up is to be seen over the game page.
        // The stage still supplies the ad-free offer whose price the pop-up shows.
        s.Find(SceneIds::Pages::Shop, {"Shop Page"}).SetActive(false);
        Platform::Tasks::Forget(
            s.stage.battle.engine.LoadAdditive(std::string(SceneIds::PopUps::NoAdsOfferPopUp)));
        s.stage.battle.engine.RunFrames(10);
        const Platform::Render::Image actual = window->RenderToImage(s.stage.ui.FrameDrawList());
        ExpectMatchesGolden(actual, SourceDir(), "no-ads-offer-pop-up", 8);
        s.noAdsOption->Dispose();
    }
}

}  // namespace
}  // namespace Qor::Falvenor::Presentation
