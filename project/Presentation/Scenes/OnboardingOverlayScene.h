#pragma once
#include <memory>

#include "common/Cameras/CameraReactiveAsset.h"
#include "common/Onboarding/ReactiveAssets/OnboardingDialogueControllerReactiveAsset.h"
#include "common/Onboarding/ReactiveAssets/OnboardingHighlightUIButtonControllerReactiveAsset.h"
#include "common/Onboarding/ReactiveAssets/OnboardingPointerControllerReactiveAsset.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace Qor::Falvenor::Presentation {

// What the onboarding overlay shows: the holders of the three hint controllers and of the
// user-interface camera (none: placed as for an orthographic one).
struct OnboardingOverlaySettings {
    std::shared_ptr<Qor::Onboarding::OnboardingPointerControllerReactiveAsset> pointers;
    std::shared_ptr<Qor::Onboarding::OnboardingHighlightUIButtonControllerReactiveAsset> highlights;
    std::shared_ptr<Qor::Onboarding::OnboardingDialogueControllerReactiveAsset> dialogue;
    std::shared_ptr<const Cameras::CameraReactiveAsset> uiCamera;
};

// The onboarding overlay scene ("s_OnboardingOverlay"): one canvas of order CanvasOrder over the
// pages, with, bottom to top, the button highlights (the dark background, their input blocker
// and HighlightViewCount pulsing frames), the pointers (their input blocker and PointerViewCount
// text panels with an arrow) and the dialogue panel below the top bar (its dim
// background, its input blocker, the panel with the typed text and a tap-to-continue button
// over the whole screen). Everything is hidden until a controller shows something.
class OnboardingOverlayScene {
public:
    static constexpr int CanvasOrder = 95;
    static constexpr int PointerViewCount = 2;
    static constexpr int HighlightViewCount = 3;

    // Registers the builder under "s_OnboardingOverlay" unless a builder of that name exists.
    // ArgumentNullException "pointers", "highlights" or "dialogue" for a missing holder.
    static void Register(Platform::Engine::Engine& engine, OnboardingOverlaySettings settings);
    static void Build(Platform::Engine::Scene scene, const OnboardingOverlaySettings& settings);
};

}  // namespace Qor::Falvenor::Presentation
