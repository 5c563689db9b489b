#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Forward.h"
#include "platform/engine/Node.h"
#include "platform/engine/WeakRef.h"
#include "platform/kits/Store/LocalStore.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace Qor::Falvenor::Presentation {

// The local store's questions, for the window to answer: each purchase the store asks about waits
// in turn (first asked, first shown) until the player answers it. Answering with nothing asked
// does nothing. A question still open when this object goes is answered Cancel, so the store is
// never left waiting. Main thread only.
class StorePurchaseRequests final : public Platform::Kits::Store::IPurchaseDialog {
public:
    // What the store's failure answer says.
    static constexpr const char* FailureMessage = "BillingResponseCode: NetworkError";

    ~StorePurchaseRequests() override;

    void Ask(const Platform::Kits::Store::Product& product,
             std::function<void(Platform::Kits::Store::PurchaseOutcome)> answer) override;

    // The product of the question shown now; null when none is open.
    const Platform::Kits::Store::Product* Current() const noexcept;
    std::size_t OpenCount() const noexcept { return open.size(); }
    void Answer(Platform::Kits::Store::PurchaseOutcome outcome);
    void Confirm() { Answer(Platform::Kits::Store::PurchaseOutcome::Confirmed()); }
    void Cancel() { Answer(Platform::Kits::Store::PurchaseOutcome::Cancelled()); }
    void Fail() { Answer(Platform::Kits::Store::PurchaseOutcome::Failed(FailureMessage)); }

    // Each time the question shown changes (asked into an empty queue, or answered).
    Platform::Rx::Observable<Platform::Rx::Unit> OnChanged() { return changed; }

private:
    struct Question {
        Platform::Kits::Store::Product product;
        std::function<void(Platform::Kits::Store::PurchaseOutcome)> answer;
    };
    std::deque<Question> open;
    Platform::Rx::Subject<Platform::Rx::Unit> changed;
};

// The store's pop-up in the window: while the requests have a question open, the panel (`dialog`)
// shows the product and its price ("Buy <id> for <price>?") with Confirm, Cancel and Fail buttons,
// each answering the question; with none open the panel is hidden.
class StorePurchaseDialogPresenter final : public Platform::Engine::Component {
public:
    std::shared_ptr<StorePurchaseRequests> requests;
    Platform::Engine::WeakRef<Platform::Engine::Node> dialog;
    Platform::Engine::WeakRef<Platform::UI::Label> question;
    Platform::Engine::WeakRef<Platform::UI::Button> confirm;
    Platform::Engine::WeakRef<Platform::UI::Button> cancel;
    Platform::Engine::WeakRef<Platform::UI::Button> fail;

protected:
    void OnEnable() override;
    void OnDisable() override { subscriptions.Clear(); }

private:
    void Show();

    Platform::Rx::CompositeDisposable subscriptions;
};

}  // namespace Qor::Falvenor::Presentation

namespace Qor::Falvenor::Presentation {

// The store's pop-up as a root of `scene` ("Store Dialog", its own canvas at `sortingOrder`, laid
// out for 540 x 960): a dimmed screen that takes every tap, and a panel in the middle with the
// question and the Confirm, Cancel and Fail buttons, driven by a StorePurchaseDialogPresenter over
// `requests`; hidden while nothing is asked.
StorePurchaseDialogPresenter& BuildStorePurchaseDialog(
    Platform::Engine::Scene& scene, std::shared_ptr<StorePurchaseRequests> requests,
    int sortingOrder);

}  // namespace Qor::Falvenor::Presentation
