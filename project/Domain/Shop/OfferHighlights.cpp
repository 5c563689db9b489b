/*
 * Turns the availability and pop-up requests of offers into a short ranked list of bubbles and a
 * paced sequence of pop-ups. EarlyInitialize subscribes to the offers; a request reaches
 * OnPopUpRequested, and the first one gathered starts ShowBatch, which waits a frame, filters and
 * awaits the chosen pop-ups. The gathered list and isShowingPopUps are the state those two share.
 * NoAdsOfferController is one such offer: Initialize makes it ask once the main menu is loaded,
 * and a batch that picks it calls its ShowPopUp.
 */
#include "project/Domain/Shop/OfferHighlights.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <utility>

#include "common/SceneManagement/IScene.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "common/SessionManagement/ISessionProvider.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/rx/Operators.h"
#include "platform/services/Preferences.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"

namespace Qor::Falvenor::Shop {

using Platform::Rx::Unit;
using Platform::Tasks::Task;
using OfferList = std::vector<std::shared_ptr<IHighlightableOffer>>;

namespace {

// The offers by priority from the highest; equal priorities keep their order.
OfferList ByPriority(OfferList offers) {
    // Priorities are read again at each comparison, so they must not change while the sort runs.
    std::stable_sort(offers.begin(), offers.end(), [](const auto& a, const auto& b) {
        return a->HighlightPriority() > b->HighlightPriority();
    });
    return offers;
}

}  // namespace

// --- OfferHighlightController ---

OfferHighlightController::OfferHighlightController(OfferList offers)
    : allHighlightableOffers(std::move(offers)) {
    // Null entries go first, so the loops below can dereference an offer without a check.
    std::erase(allHighlightableOffers, nullptr);
}

OfferHighlightController::~OfferHighlightController() {
    // A destructor is noexcept by default: an exception leaving it would end the program, so it is
    // logged instead.
    try {
        Dispose();
    } catch (...) {
        Platform::Log::Exception(std::current_exception(), "OfferHighlightController");
    }
}

OfferList OfferHighlightController::HighlightedOfferBubbles() const {
    OfferList available;
    for (const auto& offer : allHighlightableOffers)
        if (offer->IsOfferBubbleHighlightAvailable().Value()) available.push_back(offer);
    available = ByPriority(std::move(available));
    // With available priorities 846, 1050, 849 and 899 the sorted list is 1050, 899, 849, 846 and
    // the cut leaves out 846. A shorter list stays as it is, since resize would otherwise pad it
    // with null offers.
    if (available.size() > BubbleAmount) available.resize(BubbleAmount);
    return available;
}

void OfferHighlightController::EarlyInitialize() {
    std::vector<Platform::Rx::Observable<bool>> availability;
    for (const auto& offer : allHighlightableOffers)
        availability.emplace_back(offer->IsOfferBubbleHighlightAvailable());
    // Without offers there is no stream to merge, and the change signal stays silent.
    if (!availability.empty())
        disposables.Add(Platform::Rx::Merge(std::move(availability)).Subscribe([this](const bool&) {
            onHighlightedOfferBubblesChanged.OnNext(Unit{});
        }));
    for (const auto& offer : allHighlightableOffers) {
        // The callback holds the offer weakly, so the subscription does not itself keep the offer
        // alive.
        std::weak_ptr<IHighlightableOffer> weak = offer;
        disposables.Add(offer->OnOfferPopUpTriggerRequested().Subscribe([this, weak](const Unit&) {
            if (const auto requested = weak.lock()) OnPopUpRequested(requested);
        }));
    }
}

void OfferHighlightController::Dispose() {
    // Subscriptions end first, so that no new request can start a batch; the token then stops a
    // batch still waiting for its frame. The token does not reach a pop-up that is already open.
    disposables.Clear();
    lifetime.Cancel();
}

void OfferHighlightController::OnPopUpRequested(const std::shared_ptr<IHighlightableOffer>& offer) {
    if (isShowingPopUps) return;  // dropped, not queued
    if (std::find(offerPopUpsRequestedThisFrame.begin(), offerPopUpsRequestedThisFrame.end(),
                  offer) != offerPopUpsRequestedThisFrame.end())
        return;
    offerPopUpsRequestedThisFrame.push_back(offer);
    // Only the request that makes the list non-empty starts a batch; later ones join the list it
    // will read. ShowBatch must therefore empty the list on its way out of the wait, or no further
    // batch would start.
    if (offerPopUpsRequestedThisFrame.size() != 1) return;
    // weak_from_this is empty unless a shared_ptr owns the controller, and the batch would then
    // return without showing anything.
    Platform::Tasks::Forget(ShowBatch(weak_from_this(), lifetime.Token()));
}

Task<void> OfferHighlightController::ShowBatch(std::weak_ptr<OfferHighlightController> weak,
                                               Platform::Tasks::CancellationToken token) {
    // The controller is held only between the waits: it owns the offers, whose pop-ups this
    // awaits, so holding it across them would keep both alive for good.
    try {
        Task<void> nextFrame = Platform::Tasks::NextFrame(token);
        co_await nextFrame;
    } catch (...) {
        // A cancelled or failed wait drops the gathered requests, so that the next one again finds
        // an empty list.
        if (const auto self = weak.lock()) self->offerPopUpsRequestedThisFrame.clear();
        throw;
    }
    std::vector<std::weak_ptr<IHighlightableOffer>> chosen;
    {
        const auto self = weak.lock();
        if (!self) co_return;
        // Bubbles are worked out after the wait, so an offer that lost its availability or its
        // place during that frame is filtered out. If the bubbles are 1050, 899 and 849 and the
        // requests come from 846, 849 and 1050, the pop-ups are 1050 and then 849.
        const OfferList bubbles = self->HighlightedOfferBubbles();
        OfferList requested;
        for (const auto& offer : self->offerPopUpsRequestedThisFrame)
            if (std::find(bubbles.begin(), bubbles.end(), offer) != bubbles.end())
                requested.push_back(offer);
        requested = ByPriority(std::move(requested));
        if (requested.size() > PopUpAmount) requested.resize(PopUpAmount);
        chosen.assign(requested.begin(), requested.end());
        self->offerPopUpsRequestedThisFrame.clear();
        // Set in the same step that empties the list, before any pop-up is awaited, so a request
        // arriving from here on is dropped rather than starting a second batch. It is set even
        // when nothing was chosen, and cleared at the end.
        self->isShowingPopUps = true;
    }
    try {
        for (const auto& next : chosen) {
            Task<void> shown;
            {
                const auto self = weak.lock();
                if (!self) co_return;
                // The pause is checked before each pop-up, the first included; the rest of the
                // batch is given up, not kept for later. An offer that no longer exists is merely
                // passed over.
                if (!self->isEnabled.Value()) break;
                const auto offer = next.lock();
                if (!offer) continue;
                // The pop-up is started while both strong references are held; they are released
                // at the end of this block, before the wait.
                shown = offer->ShowPopUp();
            }
            co_await shown;
        }
    } catch (...) {
        // A failed pop-up ends its batch; the next requests are heard again.
        if (const auto self = weak.lock()) self->isShowingPopUps = false;
        throw;
    }
    if (const auto self = weak.lock()) self->isShowingPopUps = false;
}

// --- NoAdsOfferController ---

NoAdsOfferController::NoAdsOfferController(
    std::shared_ptr<SceneManagement::ISceneLoader> offerPopUp,
    std::shared_ptr<SessionManagement::ISessionProvider> sessionProvider,
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isMainMenuLoaded,
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isAvailable,
    std::shared_ptr<Platform::Services::Preferences> preferences)
    : isOfferBubbleHighlightAvailable(std::move(isAvailable)),
      offerPopUp(std::move(offerPopUp)),
      sessionProvider(std::move(sessionProvider)),
      isMainMenuLoaded(std::move(isMainMenuLoaded)),
      preferences(std::move(preferences)) {
    // The other checks need "this->" because the parameters of the same names were moved from and
    // would read as null.
    if (!isOfferBubbleHighlightAvailable) throw Platform::ArgumentNullException("isAvailable");
    if (!this->offerPopUp) throw Platform::ArgumentNullException("offerPopUp");
    if (!this->sessionProvider) throw Platform::ArgumentNullException("sessionProvider");
    if (!this->isMainMenuLoaded) throw Platform::ArgumentNullException("isMainMenuLoaded");
    if (!this->preferences) throw Platform::ArgumentNullException("preferences");
}

void NoAdsOfferController::Initialize() {
    disposables.Add(isMainMenuLoaded->Subscribe([this](const bool loaded) {
        if (!loaded) return;
        // A stored 7 in session 7 stays silent, while in session 8 it asks. With nothing stored
        // the comparison is against 0.
        if (preferences->GetInt(LastShowKey, 0) != sessionProvider->SessionCount().Value())
            onOfferPopUpTriggerRequested.OnNext(Unit{});
    }));
}

Task<void> NoAdsOfferController::ShowPopUp() {
    // Written before the availability check, so a refused attempt also counts as this session's
    // showing.
    preferences->SetInt(LastShowKey, sessionProvider->SessionCount().Value());
    // The refusal travels in the returned task, so the caller meets it when awaiting, not at the
    // call.
    if (!isOfferBubbleHighlightAvailable->Value())
        return Platform::Tasks::FromException<void>(
            std::make_exception_ptr(Platform::InvalidOperationException("Offer is not available")));
    offerPopUp->Load();
    // The coroutine's own shared pointer keeps this controller alive until the pop-up closes. It
    // requires a shared_ptr owner, or shared_from_this throws.
    return WaitWhileOpen(shared_from_this());
}

Task<void> NoAdsOfferController::WaitWhileOpen(std::shared_ptr<NoAdsOfferController> self) {
    const auto scene = self->offerPopUp->Scene();
    // Without a scene there is nothing to wait for, and the pop-up counts as closed.
    if (!scene) co_return;
    const SceneManagement::IScene::Flag flag = scene->ShouldBeLoaded();
    // The flag is captured by copy, so the condition does not depend on this frame's local; a null
    // flag reads as closed.
    std::function<bool()> open = [flag] { return flag && flag->Value(); };
    Task<void> closed = Platform::Tasks::WaitWhile(std::move(open));
    co_await closed;
}

}  // namespace Qor::Falvenor::Shop
