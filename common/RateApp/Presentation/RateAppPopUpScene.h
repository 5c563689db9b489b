#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "common/RateApp/RateAppPopUpControllerReactiveAsset.h"
#include "platform/engine/Scene.h"

namespace Qor::RateApp::Presentation {

// The app-rating pop-up, built with the UI kit: a card in the middle of a dimmed screen that
// asks "Enjoying <application>?" with a row of stars, a "Rate now" button (rate), a "Later"
// button and a cross in the corner (both later), and a "Don't ask again" text button (do not
// show again), wired by a RateAppPopUpPresenter on the root over `controller`. The dim layer
// takes every tap, so nothing under the pop-up is reached.
namespace RateAppPopUpScene {

inline constexpr std::string_view SceneName = "s_RateAppPopUp";

// Builds the pop-up into `scene`. ArgumentNullException "controller" for a missing asset.
void Build(Platform::Engine::Scene scene,
           std::shared_ptr<RateAppPopUpControllerReactiveAsset> controller,
           const std::string& applicationName);

// The builder of SceneName for Engine::RegisterScene.
Platform::Engine::SceneBuilder Builder(
    std::shared_ptr<RateAppPopUpControllerReactiveAsset> controller, std::string applicationName);

}  // namespace RateAppPopUpScene

}  // namespace Qor::RateApp::Presentation
