/*
 * Turns the damage service's events into floating numbers. The subscription made for a model
 * filters each event and ends in a single Show call for those that pass. The random source and
 * floating texts are looked up at each event, so scene data set after the model still takes
 * effect.
 */
#include "project/Presentation/Game/GameUnitsDamageNumberPresenter.h"

#include "common/BigNumbers/BigDouble.h"
#include "project/Domain/Game/GameUnitSide.h"
#include "project/Domain/Game/IDamage.h"
#include "project/Domain/Game/IGameUnitController.h"

namespace Qor::Falvenor::Game::Presentation {

void GameUnitsDamageNumberPresenter::OnModelChanged(
    const std::shared_ptr<IGameDamageService>& model) {
    // Only a weak reference is captured, so an event arriving after the component is gone finds
    // null and returns.
    const Platform::Engine::WeakRef<GameUnitsDamageNumberPresenter> self(*this);
    ModelSubscriptions().Add(model->OnDamageUnit().Subscribe([self](const IDamage& damage) {
        auto* presenter = self.Get();
        const auto& target = damage.Target();
        if (presenter == nullptr || !target || target->Side() != GameUnitSide::Enemy) return;
        if (!presenter->random || !presenter->floatingTextsPresenter ||
            !presenter->floatingTextsPresenter->HasValue())
            return;
        auto* texts = presenter->floatingTextsPresenter->Value().Get();
        if (texts == nullptr || !target->World().Value()) return;
        const Platform::Vector2 at = target->Position();
        // With maxXOffset 1, a target at (3, 2) gets its number at an x between 2 and 4 and a y of
        // 2.5.
        const float offset =
            presenter->random->Range(-presenter->maxXOffset, presenter->maxXOffset);
        texts->Show(damage.Damage(), {at.x + offset, at.y + 0.5f, 0.0f}, Platform::Color::White,
                    1.0f);
    }));
}

}  // namespace Qor::Falvenor::Game::Presentation
