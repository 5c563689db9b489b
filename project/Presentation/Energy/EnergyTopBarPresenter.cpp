/*
 * Keeps the top bar in step with the energy model. Any of three model streams schedules
 * UpdateNextFrame, which waits a frame and then calls UpdateView to redraw everything from current
 * values. No state is carried between redraws, so several scheduled in one frame do no harm beyond
 * repeated work.
 */
#include "project/Presentation/Energy/EnergyTopBarPresenter.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/rx/Operators.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"

namespace Qor::Falvenor::Energy::Presentation {

namespace {

void SetActive(const Platform::Engine::WeakRef<Platform::Engine::Node>& node, bool active) {
    if (auto* live = node.Get()) live->SetActive(active);
}

}  // namespace

float EnergyTopBarPresenter::FillOf(std::int32_t energy, std::int32_t maximum) {
    // Checked first to avoid dividing by zero. Otherwise 3 of 5 gives 0.6, 7 of 5 is clamped to 1
    // and a negative amount to 0.
    if (maximum <= 0) return 1.0f;
    return std::clamp(static_cast<float>(energy) / static_cast<float>(maximum), 0.0f, 1.0f);
}

void EnergyTopBarPresenter::OnModelChanged(
    const std::shared_ptr<Qor::Energy::IEnergySystem>& model) {
    const Platform::Engine::WeakRef<EnergyTopBarPresenter> self(*this);
    // The streams carry different types; mapping each to Unit lets them share one vector, and
    // their values are not needed here.
    const auto unit = [](const auto&) { return Platform::Rx::Unit{}; };
    auto changes =
        Platform::Rx::CombineLatest(std::vector<Platform::Rx::Observable<Platform::Rx::Unit>>{
            Platform::Rx::Select(model->Energy(), unit),
            Platform::Rx::Select(model->HasInfiniteEnergy(), unit),
            Platform::Rx::Select(model->InfiniteEnergyEndTime(), unit)});
    ModelSubscriptions().Add(changes.Subscribe([self](const auto&) {
        Platform::Tasks::Task<void> update = UpdateNextFrame(self);
        Platform::Tasks::Forget(std::move(update));
    }));
}

Platform::Tasks::Task<void> EnergyTopBarPresenter::UpdateNextFrame(
    Platform::Engine::WeakRef<EnergyTopBarPresenter> self) {
    Platform::Tasks::Task<void> frame = Platform::Tasks::NextFrame();
    // The presenter can be destroyed during this wait, so it is looked up only afterwards.
    co_await std::move(frame);
    if (auto* presenter = self.Get()) presenter->UpdateView();
}

void EnergyTopBarPresenter::UpdateView() {
    const auto& energy = Model().Value();
    if (!energy) return;
    const bool infinite = energy->HasInfiniteEnergy().Value();
    const std::int32_t amount = energy->Energy().Value();
    // Infinite energy never counts as full, even at the maximum; otherwise the timer below would
    // be hidden instead of counting down to its end.
    const bool full = !infinite && amount >= energy->Config().MaxEnergy;
    SetActive(infiniteIndicator, infinite);
    SetActive(finiteIndicator, !infinite);
    SetActive(fullIndicator, full);
    if (auto* label = timer.Get()) {
        label->GetNode().SetActive(!full);
        if (!full)
            label->SetTimespan(infinite ? energy->GetTimeUntilInfiniteEnergyEnds()
                                        : energy->GetTimeToNextRefill());
    }
    if (auto* label = amountText.Get()) label->Set(std::to_string(amount));
    if (auto* bar = fillBar.Get())
        bar->SetFillAmount(infinite ? 1.0f : FillOf(amount, energy->Config().MaxEnergy));
}

}  // namespace Qor::Falvenor::Energy::Presentation
