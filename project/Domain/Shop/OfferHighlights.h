#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Initalizables/IEarlyInitializable.h"
#include "common/Initalizables/IInitializable.h"
#include "common/Initalizables/Object.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Unit.h"
#include "platform/tasks/CancellationSource.h"
#include "platform/tasks/Task.h"

namespace Qor::SceneManagement {
class ISceneLoader;
}
namespace Qor::SessionManagement {
class ISessionProvider;
}
namespace Qor::Platform::Services {
class Preferences;
}

namespace Qor::Falvenor::Shop {

// A shop offer that can advertise itself with a bubble on the main screen and a pop-up.
class IHighlightableOffer : public virtual Object {
public:
    struct Priorities final {
        Priorities() = delete;
        static constexpr std::int32_t NoAds = 1050;
        static constexpr std::int32_t HeroUpgradeBundle = 1010;
        static constexpr std::int32_t EpicWeaponOffer = 899;
        static constexpr std::int32_t RareWeaponOffer = 898;
        static constexpr std::int32_t UncommonWeaponOffer = 897;
        static constexpr std::int32_t CommonWeaponOffer = 896;
        static constexpr std::int32_t SwordsManOffer = 849;
        static constexpr std::int32_t PreacherOffer = 848;
        static constexpr std::int32_t SpartanOffer = 847;
        static constexpr std::int32_t BanditOffer = 846;
    };

    // Higher is more important.
    virtual std::int32_t HighlightPriority() const = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& IsOfferBubbleHighlightAvailable() = 0;
    virtual Platform::Rx::Observable<Platform::Rx::Unit> OnOfferPopUpTriggerRequested() = 0;
    // Shows the offer's pop-up; ends when it has closed.
    virtual Platform::Tasks::Task<void> ShowPopUp() = 0;
};

class IOfferHighlightController : public virtual Object {
public:
    virtual std::vector<std::shared_ptr<IHighlightableOffer>> HighlightedOfferBubbles() const = 0;
    virtual Platform::Rx::Observable<Platform::Rx::Unit> OnHighlightedOfferBubblesChanged() = 0;
    virtual void SetIsPaused(bool isPaused) = 0;
};

// Decides which offers get the (at most three) bubbles: those whose bubble is available, by
// priority from the highest, ties in the given order; each availability change recomputes them.
// Pop-up requests of one frame are gathered: a frame after the first, those of the requesting
// offers that have a bubble are shown one after the other, at most two, by priority; requests
// that come while a batch shows are dropped. Paused, the batch ends before its next pop-up. A
// batch ends whichever way it ends (a failing pop-up too, whose error is logged) with the
// controller ready for the next requests. Make it with std::make_shared. Main thread only.
class OfferHighlightController final
    : public IOfferHighlightController,
      public IEarlyInitializable,
      public Platform::Rx::IDisposable,
      public std::enable_shared_from_this<OfferHighlightController> {
public:
    static constexpr std::size_t BubbleAmount = 3;
    static constexpr std::size_t PopUpAmount = 2;

    explicit OfferHighlightController(
        std::vector<std::shared_ptr<IHighlightableOffer>> allHighlightableOffers);
    ~OfferHighlightController() override;

    // Evaluated at each call, with the availability and priorities of that moment.
    std::vector<std::shared_ptr<IHighlightableOffer>> HighlightedOfferBubbles() const override;
    Platform::Rx::Observable<Platform::Rx::Unit> OnHighlightedOfferBubblesChanged() override {
        return onHighlightedOfferBubblesChanged;
    }
    void SetIsPaused(bool isPaused) override { isEnabled.Set(!isPaused); }
    void EarlyInitialize() override;
    void Dispose() override;

    bool IsShowingPopUps() const noexcept { return isShowingPopUps; }

private:
    void OnPopUpRequested(const std::shared_ptr<IHighlightableOffer>& offer);
    static Platform::Tasks::Task<void> ShowBatch(std::weak_ptr<OfferHighlightController> weak,
                                                 Platform::Tasks::CancellationToken token);

    std::vector<std::shared_ptr<IHighlightableOffer>> allHighlightableOffers;
    Platform::Rx::ReactiveProperty<bool> isEnabled{true};
    Platform::Rx::Subject<Platform::Rx::Unit> onHighlightedOfferBubblesChanged;
    std::vector<std::shared_ptr<IHighlightableOffer>> offerPopUpsRequestedThisFrame;
    Platform::Rx::CompositeDisposable disposables;
    bool isShowingPopUps = false;
    Platform::Tasks::CancellationSource lifetime;
};

// The ad-free offer as a highlightable offer: its bubble shows while the offer can be bought; its
// pop-up asks to open whenever the game page is wanted, until it has been shown once in the
// current session ("LastNoAdsOfferShowSession" in the preferences holds the session it was last
// shown in). ShowPopUp stores the session first, then fails with "Offer is not available" when the
// offer cannot be bought, else opens the pop-up scene and ends when it is no longer wanted.
class NoAdsOfferController final : public IHighlightableOffer,
                                   public IInitializable,
                                   public Platform::Rx::IDisposable,
                                   public std::enable_shared_from_this<NoAdsOfferController> {
public:
    static constexpr const char* LastShowKey = "LastNoAdsOfferShowSession";

    // Null arguments: ArgumentNullException.
    NoAdsOfferController(
        std::shared_ptr<SceneManagement::ISceneLoader> offerPopUp,
        std::shared_ptr<SessionManagement::ISessionProvider> sessionProvider,
        std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isMainMenuLoaded,
        std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isAvailable,
        std::shared_ptr<Platform::Services::Preferences> preferences);

    std::int32_t HighlightPriority() const override { return Priorities::NoAds; }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsOfferBubbleHighlightAvailable() override {
        return *isOfferBubbleHighlightAvailable;
    }
    Platform::Rx::Observable<Platform::Rx::Unit> OnOfferPopUpTriggerRequested() override {
        return onOfferPopUpTriggerRequested;
    }
    Platform::Tasks::Task<void> ShowPopUp() override;
    void Initialize() override;
    void Dispose() override { disposables.Clear(); }

private:
    static Platform::Tasks::Task<void> WaitWhileOpen(std::shared_ptr<NoAdsOfferController> self);

    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isOfferBubbleHighlightAvailable;
    std::shared_ptr<SceneManagement::ISceneLoader> offerPopUp;
    std::shared_ptr<SessionManagement::ISessionProvider> sessionProvider;
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isMainMenuLoaded;
    std::shared_ptr<Platform::Services::Preferences> preferences;
    Platform::Rx::Subject<Platform::Rx::Unit> onOfferPopUpTriggerRequested;
    Platform::Rx::CompositeDisposable disposables;
};

}  // namespace Qor::Falvenor::Shop
