#pragma once
#include <memory>

#include "common/OverlayText/IOverlayTextController.h"
#include "common/ReactiveAssets/ReadOnlyReactiveAsset.h"
#include "platform/engine/Component.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Disposable.h"

namespace Qor::OverlayText::Presentation {

// The base of the components that show overlay texts: while enabled it hands every message of
// the controller to OnTextAdded, synchronously, as the message is added.
//
// The controller is read from a holder asset and followed while the component is enabled: the
// controller the asset holds at enable is listened to at once, and when the asset's value
// changes the old controller is let go and the new one listened to (an empty asset means no
// messages). Disabling ends both subscriptions; messages added while the component is disabled
// are lost. Subclasses that override OnEnable or OnDisable call the base's.
class OverlayTextPresenter : public Platform::Engine::Component {
public:
    using ControllerAsset =
        ReactiveAssets::ReadOnlyReactiveAsset<std::shared_ptr<IOverlayTextController>>;

    // Scene data: the holder asset of the controller (null: no messages).
    const std::shared_ptr<ControllerAsset>& Controller() const noexcept { return controller; }
    void SetController(std::shared_ptr<ControllerAsset> asset) { controller = std::move(asset); }

protected:
    OverlayTextPresenter() = default;
    ~OverlayTextPresenter() override;

    virtual void OnTextAdded(const IOverlayTextController::OverlayTextSignal& signal) = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Listen(const std::shared_ptr<IOverlayTextController>& current);

    std::shared_ptr<ControllerAsset> controller;
    // Before the composite, which ends it, so that it is destroyed after it.
    Platform::Rx::Disposable textSubscription;  // to the current controller's Text
    Platform::Rx::CompositeDisposable enabledSubscriptions;
};

}  // namespace Qor::OverlayText::Presentation
