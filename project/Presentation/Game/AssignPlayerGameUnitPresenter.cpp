/*
 * Binds a fixed presenter's model slot to the controller's player unit, handing over the
 * observable so that later units reach it without further code here.
 */
#include "project/Presentation/Game/AssignPlayerGameUnitPresenter.h"

#include "platform/rx/Observable.h"

namespace Qor::Falvenor::Game::Presentation {

void AssignPlayerGameUnitPresenter::SetPlayerUnitPresenter(UnitPresenter* presenter) {
    playerUnit = presenter != nullptr ? Platform::Engine::WeakRef<UnitPresenter>(*presenter)
                                      : Platform::Engine::WeakRef<UnitPresenter>();
}

void AssignPlayerGameUnitPresenter::OnModelChanged(const std::shared_ptr<IGameController>& model) {
    // Read once per model: a presenter set later is bound when the next model arrives.
    UnitPresenter* presenter = playerUnit.Get();
    if (presenter == nullptr) return;
    ModelSubscriptions().Add(presenter->Model().Set(
        Platform::Rx::Observable<std::shared_ptr<IGameUnitController>>(model->PlayerUnit())));
}

}  // namespace Qor::Falvenor::Game::Presentation
