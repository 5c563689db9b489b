/*
 * Keeps two nested subscriptions while enabled: the outer one watches the asset, and each value it
 * delivers makes Listen swap the inner one, which carries the messages.
 */
#include "common/OverlayText/Presentation/OverlayTextPresenter.h"

#include "platform/rx/Observer.h"

namespace Qor::OverlayText::Presentation {

void OverlayTextPresenter::OnEnable() {
    enabledSubscriptions.Clear();
    if (!controller || !controller->HasValue()) return;
    // The inner subscription is replaced on each controller change, so the composite holds an
    // action that disposes whichever one is current.
    enabledSubscriptions.Add(
        Platform::Rx::Disposable::Create([this] { textSubscription.Dispose(); }));
    enabledSubscriptions.Add(
        controller->Subscribe(Platform::Rx::Observer<std::shared_ptr<IOverlayTextController>>(
            [this](const std::shared_ptr<IOverlayTextController>& current) { Listen(current); })));
}

void OverlayTextPresenter::OnDisable() { enabledSubscriptions.Clear(); }

void OverlayTextPresenter::Listen(const std::shared_ptr<IOverlayTextController>& current) {
    // Ended before the null test, so an empty value also stops the old messages.
    textSubscription.Dispose();
    if (!current) return;
    textSubscription =
        current->Text().Subscribe(Platform::Rx::Observer<IOverlayTextController::OverlayTextSignal>(
            [this](const IOverlayTextController::OverlayTextSignal& signal) {
                OnTextAdded(signal);
            }));
}

OverlayTextPresenter::~OverlayTextPresenter() = default;

}  // namespace Qor::OverlayText::Presentation
