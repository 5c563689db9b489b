/*
 * Queues purchase questions and shows the oldest one in a dialog with confirm, cancel and fail
 * buttons. Ask appends a question, Current exposes the front one, and Answer removes it and calls
 * its callback. The `changed` signal tells the presenter to redraw from Current(), so the
 * presenter keeps no copy of the queue. The builder creates the canvas inactive, fills in the
 * presenter's fields and activates it last, because OnEnable reads those fields.
 */
#include "project/Presentation/Store/StorePurchaseDialog.h"

#include <exception>
#include <utility>

#include "platform/core/Log.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "project/Presentation/ColorPalettes/GameColorPalettes.h"
#include "project/Presentation/UI/GameButton.h"
#include "project/Presentation/UI/ScreenFitCanvasScaling.h"
#include "project/Presentation/UI/UiBuild.h"

namespace Qor::Falvenor::Presentation {

namespace StoreKit = Platform::Kits::Store;

// Questions still open are answered as cancelled, so that no asker is left waiting for a reply.
StorePurchaseRequests::~StorePurchaseRequests() {
    std::deque<Question> left = std::move(open);
    for (auto& question : left) {
        // The try is inside the loop so that one throwing callback does not deprive the others of
        // their answer; an exception leaving a destructor would also end the program.
        try {
            if (question.answer) question.answer(StoreKit::PurchaseOutcome::Cancelled());
        } catch (...) {
            Platform::Log::Exception(std::current_exception(), "store purchase dialog");
        }
    }
}

void StorePurchaseRequests::Ask(const StoreKit::Product& product,
                                std::function<void(StoreKit::PurchaseOutcome)> answer) {
    open.push_back({product, std::move(answer)});
    // Only a question that becomes the front one is signalled. With A open, asking B makes the
    // size 2 and sends nothing; B is announced when Answer removes A.
    if (open.size() == 1) changed.OnNext(Platform::Rx::Unit{});
}

// The pointer leads into the queue: it stays valid while later questions are appended, but not
// once its own question is answered.
const StoreKit::Product* StorePurchaseRequests::Current() const noexcept {
    return open.empty() ? nullptr : &open.front().product;
}

void StorePurchaseRequests::Answer(StoreKit::PurchaseOutcome outcome) {
    if (open.empty()) return;
    // The question is moved out before pop_front destroys it. The signal then lets the dialog show
    // the next question or hide, and the callback runs last. A callback that calls Ask therefore
    // finds its own question gone, and if the queue is empty the new one is signalled.
    Question answered = std::move(open.front());
    open.pop_front();
    changed.OnNext(Platform::Rx::Unit{});
    if (answered.answer) answered.answer(std::move(outcome));
}

void StorePurchaseDialogPresenter::OnEnable() {
    if (!requests) return;
    const std::weak_ptr<StorePurchaseRequests> weak = requests;
    // Builds a click handler from a member function of the requests. The handler holds them
    // weakly, so a click after they are gone does nothing.
    const auto answer = [weak](void (StorePurchaseRequests::*reply)()) {
        return [weak, reply](const Platform::Rx::Unit&) {
            if (auto owner = weak.lock()) ((*owner).*reply)();
        };
    };
    if (auto* button = confirm.Get())
        subscriptions.Add(button->OnClick().Subscribe(answer(&StorePurchaseRequests::Confirm)));
    if (auto* button = cancel.Get())
        subscriptions.Add(button->OnClick().Subscribe(answer(&StorePurchaseRequests::Cancel)));
    if (auto* button = fail.Get())
        subscriptions.Add(button->OnClick().Subscribe(answer(&StorePurchaseRequests::Fail)));
    // The callback captures `this` directly, so the subscription must not outlive the presenter.
    subscriptions.Add(
        requests->OnChanged().Subscribe([this](const Platform::Rx::Unit&) { Show(); }));
    // A question asked before this point has already sent its signal, so the current state is read
    // once directly.
    Show();
}

void StorePurchaseDialogPresenter::Show() {
    const StoreKit::Product* product = requests ? requests->Current() : nullptr;
    // With no open question the panel hides and the label keeps its old text, which is replaced
    // before the next question is seen.
    if (auto* panel = dialog.Get()) panel->SetActive(product != nullptr);
    if (product == nullptr) return;
    if (auto* text = question.Get())
        text->SetText("Buy " + product->Id + " for " + product->LocalizedPriceString + "?");
}

}  // namespace Qor::Falvenor::Presentation

namespace Qor::Falvenor::Presentation {

StorePurchaseDialogPresenter& BuildStorePurchaseDialog(
    Platform::Engine::Scene& scene, std::shared_ptr<StorePurchaseRequests> requests,
    int sortingOrder) {
    using Platform::Color;
    using Platform::Render::FontWeight;
    using Platform::Render::HorizontalAlignment;
    Platform::Engine::Node& canvas = scene.CreateRoot("Store Dialog");
    canvas.SetActive(false);  // the presenter starts once it is set up
    canvas.AddComponent<Platform::UI::Canvas>().SetSortingOrder(sortingOrder);
    auto& scaler = canvas.AddComponent<Platform::UI::CanvasScaler>();
    scaler.SetScaleMode(Platform::UI::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({540.0f, 960.0f});
    FitCanvasToScreen(scaler);

    Platform::UI::RectTransform& dim = UiBuild::Stretch(canvas, "Dialog");
    UiBuild::AddImage(dim, Color{0.0f, 0.0f, 0.0f, 0.6f}, 0.0f, true);
    Platform::UI::RectTransform& panel =
        UiBuild::Place(dim.GetNode(), "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                       {0.0f, 0.0f}, {460.0f, 270.0f});
    UiBuild::AddImage(panel, Color::FromBytes(255, 206, 64, 200), 24.0f);
    // The face is inset by 3 units on each side, leaving a rim around a 454 x 264 area of the 460
    // x 270 panel; its 21 is the panel's 24 less the same 3.
    UiBuild::AddImage(UiBuild::Stretch(panel.GetNode(), "Face", 3.0f, 3.0f, 3.0f, 3.0f),
                      Color::FromBytes(30, 40, 70), 21.0f);
    UiBuild::AddLabel(
        UiBuild::PlaceTopLeft(panel.GetNode(), "Title", {20.0f, 18.0f}, {420.0f, 36.0f}),
        "Local Store", 28.0f, HorizontalAlignment::Center, Color::FromBytes(255, 211, 106),
        FontWeight::Bold);
    auto& text = UiBuild::AddLabel(
        UiBuild::PlaceTopLeft(panel.GetNode(), "Question", {24.0f, 64.0f}, {412.0f, 90.0f}), "",
        21.0f, HorizontalAlignment::Center, Color::FromBytes(236, 240, 250));
    text.SetWrap(true);

    const auto palettes = ColorPalettes::GameColorPalettes::Create();
    const auto button = [&](const std::string& name, float x,
                            std::shared_ptr<ColorPalettes::ButtonColorPalette> palette) {
        auto& place = UiBuild::PlaceTopLeft(panel.GetNode(), name, {x, 180.0f}, {128.0f, 56.0f});
        return BuildGameButton(place.GetNode(), name, std::move(palette), 22.0f).button;
    };
    // The buttons are 128 wide and start 146 apart, which leaves gaps of 18 and a margin of 20 at
    // both ends: 312 + 128 + 20 = 460.
    auto* confirm = button("Confirm", 20.0f, palettes.primary);
    auto* cancel = button("Cancel", 166.0f, palettes.secondary);
    auto* fail = button("Fail", 312.0f, palettes.danger);

    auto& presenter = canvas.AddComponent<StorePurchaseDialogPresenter>();
    presenter.requests = std::move(requests);
    // The presenter switches this child and not the canvas, because it sits on the canvas itself
    // and must stay enabled to hear of the next question.
    presenter.dialog = Platform::Engine::WeakRef<Platform::Engine::Node>(dim.GetNode());
    presenter.question = Platform::Engine::WeakRef<Platform::UI::Label>(text);
    presenter.confirm = Platform::Engine::WeakRef<Platform::UI::Button>(*confirm);
    presenter.cancel = Platform::Engine::WeakRef<Platform::UI::Button>(*cancel);
    presenter.fail = Platform::Engine::WeakRef<Platform::UI::Button>(*fail);
    // Activation must come after the fields are set: OnEnable returns at once when `requests` is
    // null, and the buttons would then never be connected.
    canvas.SetActive(true);
    return presenter;
}

}  // namespace Qor::Falvenor::Presentation
