/*
 * Lays out the shop page from the offers the shop holds at the moment of building. BuildShopPage
 * walks the categories with a running top, OfferCard places a card at it, and NoAdsSection ends
 * the page with the category the loop skips. OfferCard picks its widgets by the run-time types of
 * an offer's rewards, first purchase option and requirements, then hands them to presenter
 * components, which are given the shop and the offer's category or index. PageParts carries the
 * settings, palettes and item names between the builders, and its settings pointer must be set
 * before they run.
 */
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Inventory/Presentation/InventoryItemPresentationConfig.h"
#include "common/Inventory/Presentation/InventoryItemPresentationProvider.h"
#include "common/Shop/CurrencyPurchaseOption.h"
#include "common/Shop/CurrencyPurchaseReward.h"
#include "common/Shop/DailyPurchaseOptionRequirement.h"
#include "common/Shop/FreePurchaseOption.h"
#include "common/Shop/InAppPurchasePurchaseOption.h"
#include "common/Shop/Presentation/ShopOfferPresenter.h"
#include "common/Shop/TimedPurchaseOptionRequirement.h"
#include "common/UI/TimeSpanView.h"
#include "platform/core/Color.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIGradient.h"
#include "project/Domain/Constants/ItemIds.h"
#include "project/Presentation/ColorPalettes/GameColorPalettes.h"
#include "project/Presentation/Scenes/GameScenes.h"
#include "project/Presentation/Scenes/PageNavigation.h"
#include "project/Presentation/Shop/ShopOfferCard.h"
#include "project/Presentation/Shop/ShopOfferPresenters.h"
#include "project/Presentation/UI/UiBuild.h"

namespace Qor::Falvenor::Presentation {

namespace {

namespace ShopKit = Qor::Shop;
using Platform::Color;
using Platform::Vector2;
using Platform::Engine::Node;
using Platform::Render::FontWeight;
using Platform::Render::HorizontalAlignment;
using Platform::UI::RectTransform;
using UiBuild::AddImage;
using UiBuild::AddLabel;
using UiBuild::AddTextView;
using UiBuild::PlaceTopLeft;
using UiBuild::Stretch;

// The sizes and positions below are in units of this 540 by 960 page; a card is 540 - 2 * 20 = 500
// wide.
constexpr Vector2 Reference{540.0f, 960.0f};
constexpr float TopBarHeight = 84.0f;
constexpr float Margin = 20.0f;
constexpr float CardWidth = Reference.x - 2.0f * Margin;
constexpr float CardHeight = 104.0f;
constexpr float CardGap = 12.0f;
constexpr float HeadingHeight = 38.0f;
// The width also limits the text beside the button: 500 - 104 - 150 - 24 = 222. The text column
// thus ends at 326, and the button starts at 500 - 150 - 16 = 334.
constexpr Vector2 BuyButtonSize{150.0f, 58.0f};

namespace Look {
constexpr Color Card = Color::FromBytes(40, 54, 94);
constexpr Color CardShade = Color::FromBytes(176, 184, 208);
constexpr Color Title = Color::FromBytes(255, 211, 106);
constexpr Color Text = Color::FromBytes(236, 240, 250);
constexpr Color Muted = Color::FromBytes(164, 176, 204);
constexpr Color Ready = Color::FromBytes(120, 220, 120);
constexpr Color Gem = Color::FromBytes(92, 220, 255);
constexpr Color GemDeep = Color::FromBytes(20, 90, 130);
constexpr Color Coin = Color::FromBytes(255, 206, 64);
constexpr Color CoinDeep = Color::FromBytes(150, 100, 20);
constexpr Color Key = Color::FromBytes(238, 190, 60);
constexpr Color Well = Color::FromBytes(16, 22, 40);
constexpr Color NoAds = Color::FromBytes(232, 72, 72);
}  // namespace Look

// The names the page's texts give the game's currencies.
std::shared_ptr<Items::InventoryItemPresentationProvider> ItemLooks() {
    using Builder = Items::InventoryItemPresentationConfig::Builder;
    // Each entry ties a type id to its singular, plural and colour. A currency that offers start
    // to use under another id needs an entry of its own here to be named by this provider.
    return std::make_shared<Items::InventoryItemPresentationProvider>(
        std::vector<std::shared_ptr<Items::InventoryItemPresentationConfig>>{
            Builder()
                .SetTypeId(std::string(ItemIds::Currencies::SoftCurrency))
                .SetSingular("Coin")
                .SetPlural("Coins")
                .SetPrimaryPresentationColor(Look::Coin)
                .Build(),
            Builder()
                .SetTypeId(std::string(ItemIds::Currencies::HardCurrency))
                .SetSingular("Gem")
                .SetPlural("Gems")
                .SetPrimaryPresentationColor(Look::Gem)
                .Build(),
            Builder()
                .SetTypeId(std::string(ItemIds::GearChestKeys))
                .SetSingular("Chest Key")
                .SetPlural("Chest Keys")
                .SetPrimaryPresentationColor(Look::Key)
                .Build()});
}

using Shop::Presentation::ShopCategories;

// A category without a case here shows its raw id as the heading, so a new category should get its
// title in this function.
std::string HeadingOf(std::string_view categoryId) {
    if (categoryId == ShopCategories::HardCurrencyOffers) return "Gems";
    if (categoryId == ShopCategories::SpecialOffers) return "Special Offers";
    return std::string(categoryId);
}

// The card's badge: the first reward's currency, drawn as the top bar draws it.
void Badge(Node& card, std::string_view itemId) {
    // A radius of half the side makes the 72 wide well a circle. The glyph area inside it is 72 -
    // 2 * 8 = 56 wide, and the fixed positions of the key's parts are measured within that.
    RectTransform& badge = PlaceTopLeft(card, "Badge", {16.0f, 16.0f}, {72.0f, 72.0f});
    AddImage(badge, Look::Well, 36.0f);
    RectTransform& glyph = Stretch(badge.GetNode(), "Glyph", 8.0f, 8.0f, 8.0f, 8.0f);
    if (itemId == ItemIds::Currencies::HardCurrency) {
        // The opposite insets of -3 and 3 shift the shadow without resizing it. It is added before
        // the gem so that the gem is drawn over it.
        AddLabel(Stretch(glyph.GetNode(), "Shadow", 0.0f, -3.0f, 0.0f, 3.0f), "\xe2\x97\x86", 50.0f,
                 HorizontalAlignment::Center, Look::GemDeep);
        AddLabel(Stretch(glyph.GetNode(), "Gem"), "\xe2\x97\x86", 46.0f,
                 HorizontalAlignment::Center, Look::Gem);
    } else if (itemId == ItemIds::GearChestKeys) {
        AddImage(PlaceTopLeft(glyph.GetNode(), "Bow", {4.0f, 16.0f}, {24.0f, 24.0f}), Look::Key,
                 12.0f);
        // The hole is a disc in the well's colour, so the bow looks cut through. It must come
        // after the bow, and both are centred on (16, 28): 4 + 12 and 11 + 5 across, 16 + 12 and
        // 23 + 5 down.
        AddImage(PlaceTopLeft(glyph.GetNode(), "Hole", {11.0f, 23.0f}, {10.0f, 10.0f}), Look::Well,
                 5.0f);
        AddImage(PlaceTopLeft(glyph.GetNode(), "Shaft", {26.0f, 24.0f}, {26.0f, 8.0f}), Look::Key,
                 2.0f);
        AddImage(PlaceTopLeft(glyph.GetNode(), "Bit", {44.0f, 30.0f}, {7.0f, 12.0f}), Look::Key,
                 2.0f);
    } else {
        // The coin is the fallback for any id that is neither the hard currency's nor the chest
        // keys'. The rim's radius is 56 / 2 = 28 and the face's is (56 - 10) / 2 = 23, so both are
        // circles.
        AddImage(glyph, Look::CoinDeep, 28.0f);
        AddImage(Stretch(glyph.GetNode(), "Face", 5.0f, 5.0f, 5.0f, 5.0f), Look::Coin, 23.0f);
        AddLabel(Stretch(glyph.GetNode(), "Mark"), "$", 28.0f, HorizontalAlignment::Center,
                 Look::CoinDeep, FontWeight::Bold);
    }
}

// Passes over rewards of other kinds and returns the id of the first currency reward, which need
// not be the offer's first reward. Without one the id is empty, and Badge then takes its fallback.
std::string FirstRewardItem(const ShopKit::ShopOfferController& offer) {
    for (const auto& reward : offer.PurchaseRewards())
        if (auto currency = std::dynamic_pointer_cast<ShopKit::CurrencyPurchaseReward>(reward))
            return currency->CurrencyId();
    return {};
}

// The settings pointer does not own what it points to and starts as null. The builders dereference
// it unchecked, so BuildShopPage sets it before it calls any of them.
struct PageParts {
    const GameSceneSettings* settings = nullptr;
    ColorPalettes::GameColorPalettes palettes = ColorPalettes::GameColorPalettes::Create();
    std::shared_ptr<Items::InventoryItemPresentationProvider> looks = ItemLooks();
};

ShopRewardLinePresenter& RewardLine(Node& card, const PageParts& parts, int index) {
    // Index 0 is the large line at top 14; the later ones are small, muted and start with a plus
    // sign. Index 1 goes to 50 and index 2 to 50 + 24 = 74, which ends at 98 within the card's
    // 104.
    const bool main = index == 0;
    const float top = main ? 14.0f : 50.0f + 24.0f * static_cast<float>(index - 1);
    RectTransform& rect =
        PlaceTopLeft(card, "Reward " + std::to_string(index + 1), {104.0f, top},
                     {CardWidth - 104.0f - BuyButtonSize.x - 24.0f, main ? 38.0f : 24.0f});
    auto& view =
        AddTextView(rect, "{0}", main ? 28.0f : 18.0f, HorizontalAlignment::Left,
                    main ? Look::Text : Look::Muted, main ? FontWeight::Bold : FontWeight::Regular);
    auto& line = rect.GetNode().AddComponent<ShopRewardLinePresenter>();
    line.RewardPresenter().presentationProvider = parts.looks;
    // The view's own format is a bare {0}, so the whole line comes from this template.
    line.RewardPresenter().texts.push_back(
        {main ? "{amount} {name}" : "+ {amount} {name}", &view, {}});
    line.SetFlyingIconsController(parts.settings->assets->flyingIcons);
    return line;
}

// The countdown row of a requirement: "Ready" while it is fulfilled, else the wait.
struct Countdown {
    Node* ready = nullptr;
    UI::TimeSpanView* wait = nullptr;
};

// Both states fill the same rectangle, so only one of them should be active at a time. The row
// does not switch them itself: it returns both, and the requirement's presenter gets them as its
// available text and its waiting time.
Countdown CountdownRow(Node& card, const PageParts& parts, float top) {
    const Vector2 size{CardWidth - 104.0f - BuyButtonSize.x - 24.0f, 24.0f};
    RectTransform& row = PlaceTopLeft(card, "Countdown", {104.0f, top}, size);
    RectTransform& ready = Stretch(row.GetNode(), "Ready");
    AddLabel(ready, "Ready to claim", 18.0f, HorizontalAlignment::Left, Look::Ready,
             FontWeight::Bold);
    RectTransform& wait = Stretch(row.GetNode(), "Wait");
    AddLabel(wait, "", 18.0f, HorizontalAlignment::Left, Look::Title, FontWeight::Bold);
    auto& view = wait.GetNode().AddComponent<UI::TimeSpanView>();
    view.SetFormatString("Again in {0}", 1);
    view.SetAutoTickDown(true);
    // The clock is optional; without one the view is left with whatever it uses by default.
    if (parts.settings->deviceClock) view.SetDeviceClock(parts.settings->deviceClock);
    return {&ready.GetNode(), &view};
}

void OfferCard(Node& content, const PageParts& parts, const std::string& categoryId,
               std::int32_t index, const ShopKit::ShopOfferController& offer, float top) {
    Node& card =
        PlaceTopLeft(content, "Offer " + offer.Id(), {Margin, top}, {CardWidth, CardHeight})
            .GetNode();
    card.SetActive(false);  // the finder looks its offer up once the card is complete
    AddImage(RectTransform::Of(card), Look::Card, 20.0f);
    auto& shade = card.AddComponent<Platform::UI::UIGradient>();
    shade.SetColor1(Color::White);
    shade.SetColor2(Look::CardShade);
    Badge(card, FirstRewardItem(offer));

    auto& presenter = card.AddComponent<ShopOfferCardPresenter>();
    // A pack's first reward is its hard currency, shown and flown by the pack's own presenter.
    const bool pack = categoryId == ShopCategories::HardCurrencyOffers;
    // Stays null for offers outside the hard currency category, and the later steps test it to
    // tell the two kinds of card apart.
    Shop::Presentation::HardCurrencyShopOfferPresenter* packPresenter = nullptr;
    int rewards = 0;
    if (pack) {
        packPresenter = &card.AddComponent<Shop::Presentation::HardCurrencyShopOfferPresenter>();
        packPresenter->index = index;
        packPresenter->flyingIconsController = parts.settings->assets->flyingIcons;
        packPresenter->amountText = &AddTextView(
            PlaceTopLeft(card, "Reward 1", {104.0f, 14.0f},
                         {CardWidth - 104.0f - BuyButtonSize.x - 24.0f, 38.0f}),
            "{0} Gems", 28.0f, HorizontalAlignment::Left, Look::Text, FontWeight::Bold);
        // This flag, the starting count of 1 and the skip in the loop below belong together: the
        // pack's presenter owns the first reward, so the card's presenter must not expect a line
        // for it.
        presenter.skipFirstReward = true;
        rewards = 1;
    }
    int shown = 0;
    for (const auto& reward : offer.PurchaseRewards()) {
        // The first reward of a pack is skipped whatever its type. For other offers the test stops
        // at pack, so nothing is skipped.
        if (pack && shown++ == 0) continue;
        // A card has room for three rewards, and a pack's first already counts as one. A pack with
        // three currency rewards gets lines with index 1 and 2 under its amount; an ordinary offer
        // gets 0, 1 and 2. Further rewards, and those that are not currencies, get no line.
        if (std::dynamic_pointer_cast<ShopKit::CurrencyPurchaseReward>(reward) && rewards < 3)
            presenter.rewardLines.push_back(&RewardLine(card, parts, rewards++));
    }

    const auto& palettes = parts.palettes;
    RectTransform& buy = PlaceTopLeft(
        card, "Buy",
        {CardWidth - BuyButtonSize.x - 16.0f, (CardHeight - BuyButtonSize.y) * 0.5f - 3.0f},
        BuyButtonSize);
    // Only the first purchase option is drawn. An offer without options leaves this null: the
    // casts below then all fail, and the card gets neither a buy button nor a countdown.
    const auto option = offer.PurchaseOptions().empty() ? nullptr : offer.PurchaseOptions().front();
    if (std::dynamic_pointer_cast<ShopKit::InAppPurchasePurchaseOption>(option)) {
        GameButtonParts button = BuildGameButton(buy.GetNode(), "", palettes.premium, 24.0f);
        // The label starts empty, and this text view on the label's node is what the presenter
        // gets to write the price into.
        auto& cost = button.label->GetNode().AddComponent<UI::TextView>();
        auto& kind =
            buy.GetNode()
                .AddComponent<
                    ShopKit::Presentation::ShopOfferInAppPurchasePurchaseOptionPresenter>();
        kind.SetButton(button.button);
        kind.SetCostText(&cost);
        // The buy button goes to exactly one presenter. In a pack that is the pack's own, and the
        // card's presenter keeps no in-app purchase button.
        if (packPresenter)
            packPresenter->inAppPurchasePurchaseOptionPresenter = &kind;
        else
            presenter.inAppPurchaseButton = &kind;
    } else if (std::dynamic_pointer_cast<ShopKit::CurrencyPurchaseOption>(option)) {
        GameButtonParts button = BuildGameButton(buy.GetNode(), "", palettes.primary, 22.0f);
        auto& cost = button.label->GetNode().AddComponent<UI::TextView>();
        auto& kind = buy.GetNode().AddComponent<ShopCurrencyBuyButtonPresenter>();
        kind.SetButton(button.button);
        kind.CostPresenter().presentationProvider = parts.looks;
        kind.CostPresenter().texts.push_back({"{amount} {name}", &cost, {}});
        presenter.currencyButton = &kind;
    } else if (std::dynamic_pointer_cast<ShopKit::FreePurchaseOption>(option)) {
        GameButtonParts button = BuildGameButton(buy.GetNode(), "Claim", palettes.primary, 24.0f);
        auto& kind =
            buy.GetNode()
                .AddComponent<ShopKit::Presentation::ShopOfferFreePurchaseOptionPresenter>();
        kind.SetButton(button.button);
        presenter.freeButton = &kind;
    }

    if (option) {
        // The countdown goes under the last reward line: top 50 with one reward, 74 with two. The
        // max keeps an offer without reward lines at 50 as well; otherwise it would move up to 26,
        // into the main line's space.
        const float countdownTop = 50.0f + 24.0f * static_cast<float>(std::max(rewards - 1, 0));
        bool daily = false;
        bool timed = false;
        for (const auto& requirement : option->Requirements()) {
            daily = daily ||
                    std::dynamic_pointer_cast<ShopKit::DailyPurchaseOptionRequirement>(requirement);
            timed = timed ||
                    std::dynamic_pointer_cast<ShopKit::TimedPurchaseOptionRequirement>(requirement);
        }
        // There is room for one countdown, so a daily requirement wins when an option has both
        // kinds.
        if (daily) {
            const Countdown row = CountdownRow(card, parts, countdownTop);
            auto& countdown =
                card.AddComponent<ShopKit::Presentation::DailyPurchaseOptionRequirementPresenter>();
            countdown.SetIsAvailableText(row.ready);
            countdown.SetTimeUntilAvailableText(row.wait);
            // The presenter gets the same clock as the row's view, so that the wait it works out
            // and the ticking text agree.
            if (parts.settings->deviceClock) countdown.SetDeviceClock(parts.settings->deviceClock);
            presenter.dailyCountdown = &countdown;
        } else if (timed) {
            const Countdown row = CountdownRow(card, parts, countdownTop);
            auto& countdown =
                card.AddComponent<ShopKit::Presentation::TimedPurchaseOptionRequirementPresenter>();
            countdown.SetIsAvailableText(row.ready);
            countdown.SetTimeUntilAvailableText(row.wait);
            if (parts.settings->deviceClock) countdown.SetDeviceClock(parts.settings->deviceClock);
            presenter.timedCountdown = &countdown;
        }
    }

    // The index is the key the shop lists the offer under, not a position counted on this page, so
    // the category and index together lead back to the offer this card was built from. If the
    // shop's offers change later, the widgets chosen above are not rebuilt.
    auto& finder = card.AddComponent<ShopKit::Presentation::ShopOfferPresenter>();
    finder.SetShopController(parts.settings->assets->shop);
    finder.SetCategoryId(categoryId);
    finder.SetIndexInCategory(index);
    finder.SetShopOfferPresenter(presenter);
    if (packPresenter) packPresenter->Model().AssignAsset(parts.settings->assets->shop);
    // Activation comes last, after both presenters have their widgets and the shop; anything added
    // to the card belongs above this line.
    card.SetActive(true);
}

// The ad-free offer's section: its heading and card, shown while the offer can be bought (the
// entry presenter on the always-active holder node hides it when the shop has no such offer).
void NoAdsSection(Node& content, const PageParts& parts, float top) {
    // The holder starts at x 0 and spans the full page width, so the heading and card inside it
    // add the margin themselves. Its height is 38 + 104 = 142.
    Node& holder = PlaceTopLeft(content, "No Ads Offer", {0.0f, top},
                                {Reference.x, HeadingHeight + CardHeight})
                       .GetNode();
    Node& section = Stretch(holder, "Section").GetNode();
    AddLabel(
        PlaceTopLeft(section, "Heading", {Margin + 4.0f, 0.0f}, {CardWidth, HeadingHeight - 8.0f}),
        HeadingOf(ShopCategories::SpecialOffers), 22.0f, HorizontalAlignment::Left, Look::Muted,
        FontWeight::Bold);
    Node& card =
        PlaceTopLeft(section, "Card", {Margin, HeadingHeight}, {CardWidth, CardHeight}).GetNode();
    AddImage(RectTransform::Of(card), Look::Card, 20.0f);
    auto& shade = card.AddComponent<Platform::UI::UIGradient>();
    shade.SetColor1(Color::White);
    shade.SetColor2(Look::CardShade);
    // The badge: "AD" struck through with a red bar.
    RectTransform& badge = PlaceTopLeft(card, "Badge", {16.0f, 16.0f}, {72.0f, 72.0f});
    AddImage(badge, Look::Well, 36.0f);
    AddLabel(Stretch(badge.GetNode(), "Ad"), "AD", 28.0f, HorizontalAlignment::Center, Look::Text,
             FontWeight::Bold);
    RectTransform& bar = UiBuild::Place(badge.GetNode(), "Bar", {0.5f, 0.5f}, {0.5f, 0.5f},
                                        {0.5f, 0.5f}, {0.0f, 0.0f}, {60.0f, 7.0f});
    AddImage(bar, Look::NoAds, 3.0f);

    const float textWidth = CardWidth - 104.0f - BuyButtonSize.x - 24.0f;
    auto& title =
        AddTextView(PlaceTopLeft(card, "Title", {104.0f, 14.0f}, {textWidth, 38.0f}), "{0}", 28.0f,
                    HorizontalAlignment::Left, Look::Text, FontWeight::Bold);
    // A first title, so the card is not blank; the entry presenter is given the same view as its
    // title text.
    title.Set("No Ads");
    AddLabel(PlaceTopLeft(card, "Line", {104.0f, 52.0f}, {textWidth, 24.0f}), "Play without ads",
             18.0f, HorizontalAlignment::Left, Look::Muted);

    RectTransform& buy = PlaceTopLeft(
        card, "Buy",
        {CardWidth - BuyButtonSize.x - 16.0f, (CardHeight - BuyButtonSize.y) * 0.5f - 3.0f},
        BuyButtonSize);
    GameButtonParts button = BuildGameButton(buy.GetNode(), "", parts.palettes.premium, 24.0f);
    auto& cost = button.label->GetNode().AddComponent<UI::TextView>();
    auto& kind =
        buy.GetNode()
            .AddComponent<ShopKit::Presentation::ShopOfferInAppPurchasePurchaseOptionPresenter>();
    kind.SetButton(button.button);
    kind.SetCostText(&cost);

    auto& entry = holder.AddComponent<Shop::Presentation::NoAdsShopOfferPresenter>();
    entry.inAppPurchasePurchaseOptionPresenter = &kind;
    // The presenter hides the section and not the holder it sits on, so hiding the offer does not
    // switch off the presenter that has to show it again. Keep the component on the outer node.
    entry.offerObject = Platform::Engine::WeakRef<Node>(section);
    entry.titleText = &title;
    entry.Model().AssignAsset(parts.settings->assets->shop);
}

}  // namespace

void GameScenes::BuildShopPage(Platform::Engine::Scene scene, const GameSceneSettings& settings) {
    if (!settings.assets) throw Platform::ArgumentNullException("assets");
    PageParts parts;
    parts.settings = &settings;

    Node& column = BuildPageColumn(scene, "Shop Page");
    BuildPageHeader(column, "Shop", parts.palettes.secondary, *settings.assets);

    Node& content = PlaceTopLeft(column, "Offers", {0.0f, TopBarHeight + 88.0f},
                                 {Reference.x, Reference.y - TopBarHeight - 88.0f})
                        .GetNode();
    const auto& holder = settings.assets->shop;
    // A missing holder, a holder without a value and a shop without categories all end in the same
    // message. That path returns early, so the ad-free section is not built either.
    const std::shared_ptr<ShopKit::IShopController> shop =
        holder && holder->HasValue() ? holder->Value() : nullptr;
    if (!shop || shop->ShopOffersByCategoryId().Count() == 0) {
        AddLabel(PlaceTopLeft(content, "Closed", {Margin, 40.0f}, {CardWidth, 40.0f}),
                 "The shop has no offers right now.", 22.0f, HorizontalAlignment::Center,
                 Look::Muted);
        return;
    }
    float top = 0.0f;
    for (const auto& [categoryId, offers] : shop->ShopOffersByCategoryId()) {
        // This category is left to NoAdsSection, so its offers get no ordinary cards. If the shop
        // has no other category, the loop places nothing and that section starts at the top of the
        // content.
        if (categoryId == ShopCategories::SpecialOffers) continue;
        AddLabel(PlaceTopLeft(content, "Heading " + categoryId, {Margin + 4.0f, top},
                              {CardWidth, HeadingHeight - 8.0f}),
                 HeadingOf(categoryId), 22.0f, HorizontalAlignment::Left, Look::Muted,
                 FontWeight::Bold);
        // Top is the next free position. With two offers in the first category the heading is at
        // 0, the cards at 38 and 38 + 116 = 154, and the next heading at 154 + 116 + 6 = 276. A
        // category without offers still takes 38 + 6 = 44.
        top += HeadingHeight;
        for (const auto& [index, offer] : offers) {
            OfferCard(content, parts, categoryId, index, *offer, top);
            top += CardHeight + CardGap;
        }
        top += 6.0f;
    }
    // Added without a check for the offer, since its presenter decides whether it shows. It comes
    // last, so no gap is left between other cards while it is hidden.
    NoAdsSection(content, parts, top);
}

}  // namespace Qor::Falvenor::Presentation
