#pragma once
#include <memory>
#include <string>

#include "common/Probabilities/IProbabilityPopUpController.h"
#include "common/Probabilities/ProbabilityPopUpControllerReactiveAsset.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/Scene.h"
#include "platform/engine/WeakRef.h"
#include "platform/ui/Label.h"

namespace Qor::Probabilities {

// Shows the odds pop-up's model: the title in the title label, and for each entry, in order, one
// row under the rows node ("Entry <n>", made when first needed): a swatch of the entry's colour,
// its name, and its weight as a percentage with at most one decimal ("25%", "12.5%"), which after
// LoadPopUp is its share of the odds. Rows beyond the entries are hidden. It shows the model as it
// is when the model arrives and at each Refresh; the pop-up scene is loaded after LoadPopUp, so it
// shows the fractions.
class ProbabilityPopUpPresenter final : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                            std::shared_ptr<IProbabilityPopUpController>> {
public:
    // --- scene data ---
    void SetTitleLabel(Platform::Engine::WeakRef<Platform::UI::Label> label) {
        titleLabel = std::move(label);
    }
    void SetRows(Platform::Engine::WeakRef<Platform::Engine::Node> node) { rows = std::move(node); }

    void Refresh();

    // The percentage text of a weight: at most one decimal, no trailing zero ("25%", "12.5%").
    static std::string PercentText(float fraction);

protected:
    void OnModelChanged(const std::shared_ptr<IProbabilityPopUpController>& model) override;
    void OnModelChangedToNull() override;

private:
    void Show(const IProbabilityPopUpController* model);

    Platform::Engine::WeakRef<Platform::UI::Label> titleLabel;
    Platform::Engine::WeakRef<Platform::Engine::Node> rows;
    std::shared_ptr<IProbabilityPopUpController> shown;
};

// The odds pop-up scene: one root "<name> Root" with a scene root, a canvas at sorting order 20
// (above the pages'), a dimmed backdrop, a panel with the title and the rows, and the presenter
// bound to `model`.
void BuildProbabilityPopUpScene(Platform::Engine::Scene scene, const std::string& name,
                                std::shared_ptr<ProbabilityPopUpControllerReactiveAsset> model);

}  // namespace Qor::Probabilities
