#pragma once
#include "platform/engine/Forward.h"

namespace Qor::Falvenor::Presentation {

struct GamePresentationAssets;

// The special offers' bubbles of the game page, under the level banner on the right (the feature
// buttons take the left): the ad-free offer's "No Ads" bubble, which opens its pop-up (the loader
// holder of "s_NoAdsOfferPopUp"), shown while the offer highlights of the holder highlight it
// (HighlightableOffersBubbleCollectionPresenter).
void BuildOfferBubbles(Platform::Engine::Node& column, const GamePresentationAssets& assets);

}  // namespace Qor::Falvenor::Presentation
