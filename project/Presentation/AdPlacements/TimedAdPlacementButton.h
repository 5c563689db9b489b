#pragma once
#include <memory>
#include <string>
#include <typeinfo>

#include "common/Ads/TimedAdPlacements/TimedAdPlacement.h"
#include "common/Ads/TimedAdPlacements/TimedAdPlacementManager.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/Node.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Unit.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Button.h"

namespace Qor::Falvenor::AdPlacements::Presentation {

namespace Detail {
// Shows the advertisement of `placement`; the placement grants its reward itself.
Platform::Tasks::Task<void> WatchTimedAd(
    std::shared_ptr<TimedAdPlacements::ITimedAdPlacement> placement);
// Logs a placement the button cannot show (of another type than its own).
void LogMismatchedPlacement(const TimedAdPlacements::ITimedAdPlacement& placement,
                            const std::type_info& expected);
}  // namespace Detail

// The button of the timed advertisement offer the manager (the model) has on offer, of placement
// type T. It follows ActiveTimedAd: on each value the subscriptions of the previous placement
// end, and the button's node is active exactly while there is a placement of type T. With one, a
// click on the button watches its advertisement, and UpdateView shows it. A placement of another
// type hides the button and is logged (once per value). When the model becomes empty the
// subscriptions of the placement end and the button hides.
template <class T>
class TimedAdPlacementButton : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                   std::shared_ptr<TimedAdPlacements::ITimedAdPlacementManager>> {
public:
    using Manager = TimedAdPlacements::ITimedAdPlacementManager;

    // --- scene data ---
    void SetButton(Platform::Engine::WeakRef<Platform::UI::Button> value) {
        button = std::move(value);
    }

protected:
    // Shows `ad`; what must end when the placement changes goes into `subscriptions`.
    virtual void UpdateView(const std::shared_ptr<T>& ad,
                            Platform::Rx::CompositeDisposable& subscriptions) = 0;

    void OnModelChanged(const std::shared_ptr<Manager>& model) override {
        const Platform::Engine::WeakRef<TimedAdPlacementButton> self(*this);
        this->ModelSubscriptions().Add(model->ActiveTimedAd().Subscribe(
            [self](const std::shared_ptr<TimedAdPlacements::ITimedAdPlacement>& ad) {
                if (TimedAdPlacementButton* owner = self.Get()) owner->Show(ad);
            }));
    }
    void OnModelChangedToNull() override {
        timedAdSubscriptions.Clear();
        if (Platform::UI::Button* live = button.Get()) live->GetNode().SetActive(false);
    }

private:
    void Show(const std::shared_ptr<TimedAdPlacements::ITimedAdPlacement>& ad) {
        timedAdSubscriptions.Clear();
        std::shared_ptr<T> placement = std::dynamic_pointer_cast<T>(ad);
        if (ad && !placement) Detail::LogMismatchedPlacement(*ad, typeid(T));
        Platform::UI::Button* live = button.Get();
        if (live != nullptr) live->GetNode().SetActive(placement != nullptr);
        if (!placement) return;
        if (live != nullptr) {
            const std::weak_ptr<T> watched = placement;
            timedAdSubscriptions.Add(
                live->OnClick().Subscribe([watched](const Platform::Rx::Unit&) {
                    if (auto current = watched.lock())
                        Platform::Tasks::Forget(Detail::WatchTimedAd(std::move(current)));
                }));
        }
        UpdateView(placement, timedAdSubscriptions);
    }

    Platform::Engine::WeakRef<Platform::UI::Button> button;
    Platform::Rx::CompositeDisposable timedAdSubscriptions;
};

}  // namespace Qor::Falvenor::AdPlacements::Presentation
