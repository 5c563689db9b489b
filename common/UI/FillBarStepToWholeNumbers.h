#pragma once
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/UI/TextView.h"
#include "platform/engine/Node.h"
#include "platform/engine/WeakRef.h"
#include "platform/ui/Slider.h"

namespace Qor::UI {

// A whole-number slider with dividers: Range (x the minimum, y the maximum) sets the slider's
// range, activates exactly the first y - x dividers and shows y in the maximum text; each model
// value (normalised 0..1 into the range when useNormalizedValue is set) sets the slider to its
// floor and shows the slider's value in the current text. The slider goes whole-number and the
// stored range applies when the component is created, unless Range was set before.
class FillBarStepToWholeNumbers final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<float> {
public:
    struct IntRange {
        int x = 0;
        int y = 1;
    };

    // --- scene data ---
    Platform::Engine::WeakRef<Platform::UI::Slider> slider;
    std::vector<Platform::Engine::WeakRef<Platform::Engine::Node>> dividers;
    Platform::Engine::WeakRef<TextView> currentValueText;
    Platform::Engine::WeakRef<TextView> maxValueText;
    IntRange range;
    bool useNormalizedValue = false;

    void SetRange(IntRange value);

protected:
    void OnCreate() override;
    void OnModelChanged(const float& model) override;

private:
    bool hasRangeBeenSet = false;
};

}  // namespace Qor::UI
