/*
 * Passes each delivered health fraction to sliders and bars, and shows or hides the nodes meant
 * for a hurt unit. The fraction is forwarded as it comes, without clamping.
 */
#include "project/Presentation/Game/GameUnitHealthPresenter.h"

namespace Qor::Falvenor::Game::Presentation {

void GameUnitHealthPresenter::OnModelChanged(
    const std::shared_ptr<IGameUnitHealthController>& model) {
    const Platform::Engine::WeakRef<GameUnitHealthPresenter> self(*this);
    ModelSubscriptions().Add(model->CurrentHealthFraction().Subscribe([self](float fraction) {
        if (auto* presenter = self.Get()) presenter->Show(fraction);
    }));
}

void GameUnitHealthPresenter::Show(float fraction) {
    for (const auto& slider : healthSliders)
        if (auto* live = slider.Get()) live->SetValue(fraction);
    for (const auto& bar : healthBars)
        if (auto* live = bar.Get()) live->SetFillPhase(fraction);
    const bool hurt = fraction < 1.0f;
    // Comparing with ActiveSelf first avoids a SetActive call on each health change that leaves
    // the node's state as it was.
    for (const auto& node : activeIfNotFullHealth)
        if (auto* live = node.Get(); live != nullptr && live->ActiveSelf() != hurt)
            live->SetActive(hurt);
}

}  // namespace Qor::Falvenor::Game::Presentation
