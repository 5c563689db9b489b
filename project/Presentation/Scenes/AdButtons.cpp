/*
 * Adds two buttons to the lower corners of a page column: an income boost with a time bar on the
 * left and a coin offer on the right. BuildAdButtons lays out the nodes, then adds one presenter
 * component per button and gives it weak references to the widgets it drives. Each presenter gets
 * its model as the last step, once those references are set. The data behind them comes from the
 * shared assets, so nothing here decides when a boost runs or an offer appears.
 */
#include <memory>
#include <string>
#include <vector>

#include "common/Inventory/Presentation/InventoryItemPresentationConfig.h"
#include "common/Inventory/Presentation/InventoryItemPresentationProvider.h"
#include "platform/core/Color.h"
#include "platform/engine/Node.h"
#include "platform/ui/Slider.h"
#include "project/Domain/Constants/ItemIds.h"
#include "project/Presentation/AdPlacements/BoostIncomeButtonPresenter.h"
#include "project/Presentation/AdPlacements/InstantIncomeTimedAdPlacementButton.h"
#include "project/Presentation/ColorPalettes/GameColorPalettes.h"
#include "project/Presentation/Scenes/GamePresentationAssets.h"
#include "project/Presentation/Scenes/PageNavigation.h"
#include "project/Presentation/UI/GameButton.h"
#include "project/Presentation/UI/UiBuild.h"

namespace Qor::Falvenor::Presentation {

namespace {

using Platform::Color;
using Platform::Engine::Node;
using Platform::UI::RectTransform;
using namespace UiBuild;

constexpr Platform::Vector2 ButtonSize{210.0f, 58.0f};
// The buttons stand 20 above this line, at 226. The time bar hangs 6 under the boost button and is
// 14 high, so its lower edge lands on 226 - 6 - 14 = 206.
constexpr float Bottom = 206.0f;
constexpr float Side = 24.0f;
constexpr Color Well = Color::FromBytes(16, 22, 40);
constexpr Color BuffFill = Color::FromBytes(120, 230, 110);
constexpr Color Coin = Color::FromBytes(255, 206, 64);

Platform::UI::Slider& TimeBar(Node& parent) {
    // Anchored to the parent's top edge with a top pivot, so the negative offset counts downward
    // past the button's full height, bevel included.
    RectTransform& bar = Place(parent, "Time Left", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f},
                               {0.0f, -(ButtonSize.y + GameButtonBevel + 6.0f)}, {0.0f, 14.0f});
    AddImage(bar, Well, 7.0f);
    auto& slider = bar.GetNode().AddComponent<Platform::UI::Slider>();
    slider.SetInteractable(false);
    slider.SetMinValue(0.0f);
    slider.SetMaxValue(1.0f);
    // The 2 unit inset leaves a rim of the well visible, and the fill's radius of 5 is the well's
    // 7 less that inset, which keeps the corners parallel.
    RectTransform& fillArea = Stretch(bar.GetNode(), "Fill Area", 2.0f, 2.0f, 2.0f, 2.0f);
    RectTransform& fill = Stretch(fillArea.GetNode(), "Fill");
    AddImage(fill, BuffFill, 5.0f);
    slider.SetFillRect(&fill);
    slider.SetValue(0.0f);
    return slider;
}

}  // namespace

void BuildAdButtons(Node& column, const GamePresentationAssets& assets) {
    const auto palettes = ColorPalettes::GameColorPalettes::Create();

    // The income boost, always shown.
    RectTransform& boost =
        Place(column, "Boost Income", {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f},
              {Side, Bottom + 20.0f}, {ButtonSize.x, ButtonSize.y + GameButtonBevel});
    GameButtonParts boostButton =
        BuildGameButton(boost.GetNode(), "Boost income", palettes.primary, 22.0f);
    auto& buff =
        boost.GetNode().AddComponent<AdPlacements::Presentation::BoostIncomeButtonPresenter>();
    buff.SetButton(Platform::Engine::WeakRef<Platform::UI::Button>(*boostButton.button));
    buff.SetSlider(Platform::Engine::WeakRef<Platform::UI::Slider>(TimeBar(boost.GetNode())));
    buff.Model().AssignAsset(assets.incomeBuff);

    // The timed offer: the presenter sits on a holder that stays active while the button hides.
    RectTransform& holder =
        Place(column, "Timed Ad", {1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}, {-Side, Bottom + 20.0f},
              {ButtonSize.x, ButtonSize.y + GameButtonBevel});
    RectTransform& offer = Stretch(holder.GetNode(), "Instant Income");
    GameButtonParts offerButton =
        BuildGameButton(offer.GetNode(), "Free coins", palettes.premium, 22.0f);
    // Bottom pivot on the offer's top edge: the amount floats 2 above the button. As a child of
    // the offer it disappears together with the button.
    RectTransform& amountRect = Place(offer.GetNode(), "Amount", {0.0f, 1.0f}, {1.0f, 1.0f},
                                      {0.5f, 0.0f}, {0.0f, 2.0f}, {0.0f, 24.0f});
    Qor::UI::TextView& amount =
        AddTextView(amountRect, "{0}", 20.0f, Platform::Render::HorizontalAlignment::Center, Coin,
                    Platform::Render::FontWeight::Bold);
    auto& timed =
        holder.GetNode()
            .AddComponent<AdPlacements::Presentation::InstantIncomeTimedAdPlacementButton>();
    timed.SetButton(Platform::Engine::WeakRef<Platform::UI::Button>(*offerButton.button));
    auto& rewardLook = timed.InstantIncomeAmountPresenter();
    // This provider describes the soft currency alone, so a reward of another item type would find
    // no name or colour here.
    rewardLook.presentationProvider = std::make_shared<Items::InventoryItemPresentationProvider>(
        std::vector<std::shared_ptr<Items::InventoryItemPresentationConfig>>{
            Items::InventoryItemPresentationConfig::Builder()
                .SetTypeId(std::string(ItemIds::Currencies::SoftCurrency))
                .SetSingular("Coin")
                .SetPlural("Coins")
                .SetPrimaryPresentationColor(Coin)
                .SetDisplayAmount(true)
                .Build()});
    // The entry holds a plain pointer to the text view, so the view has to exist for as long as
    // the presenter writes to it.
    rewardLook.texts.push_back({"+{amount}", &amount, {}});
    // Hidden until the manager offers a placement.
    offer.GetNode().SetActive(false);
    timed.Model().AssignAsset(assets.timedAds);
}

}  // namespace Qor::Falvenor::Presentation
