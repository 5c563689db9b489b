/*
 * Builds the offer bubbles of the game page as a container pinned to the column's top-right corner
 * with one button node inside. Tapping the button goes through the loader holder it is given,
 * while a presenter on the container gets the offer highlights and a weak reference to the
 * button's node.
 */
#include "project/Presentation/Scenes/OfferBubbles.h"

#include "common/SceneManagement/SceneButtons.h"
#include "platform/engine/Node.h"
#include "platform/ui/RectTransform.h"
#include "project/Presentation/ColorPalettes/GameColorPalettes.h"
#include "project/Presentation/Scenes/GamePresentationAssets.h"
#include "project/Presentation/Shop/ShopOfferPresenters.h"
#include "project/Presentation/UI/GameButton.h"
#include "project/Presentation/UI/UiBuild.h"

namespace Qor::Falvenor::Presentation {

namespace {

constexpr float Side = 24.0f;
// Top is 180 units. Anchor and pivot are both the top-right corner, so the offsets are negated to
// move inwards.
constexpr float Top = 84.0f + 96.0f;
constexpr Platform::Vector2 BubbleSize{112.0f, 52.0f};

}  // namespace

void BuildOfferBubbles(Platform::Engine::Node& column, const GamePresentationAssets& assets) {
    const auto palettes = ColorPalettes::GameColorPalettes::Create();
    Platform::Engine::Node& bubbles =
        UiBuild::Place(column, "Offer Bubbles", {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f},
                       {-Side, -Top}, {BubbleSize.x, BubbleSize.y + GameButtonBevel})
            .GetNode();
    Platform::Engine::Node& noAds = UiBuild::Stretch(bubbles, "No Ads").GetNode();
    GameButtonParts button = BuildGameButton(noAds, "No Ads", palettes.danger, 22.0f);
    auto& opener = noAds.AddComponent<SceneManagement::LoadSceneButton>();
    opener.SetButton(*button.button);
    opener.Model().AssignAsset(assets.noAdsOfferPopUp);
    // Starts hidden. The presenter sits on the parent, which stays active while this child is
    // switched.
    noAds.SetActive(false);

    auto& presenter =
        bubbles.AddComponent<Shop::Presentation::HighlightableOffersBubbleCollectionPresenter>();
    presenter.noAdsObject = Platform::Engine::WeakRef<Platform::Engine::Node>(noAds);
    presenter.Model().AssignAsset(assets.offerHighlights);
}

}  // namespace Qor::Falvenor::Presentation
