#pragma once
#include <memory>
#include <string>

#include "common/TimeProvider/ITimeProvider.h"
#include "common/UI/TimeSpanView.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/services/ApplicationInfo.h"
#include "platform/services/IClipboard.h"
#include "platform/services/ILinkOpener.h"

namespace Qor::Falvenor::Presentation {

// What the widget gallery is built with: the services its widgets reach (all required).
struct WidgetGallerySettings {
    std::shared_ptr<const Platform::Services::ApplicationInfo> applicationInfo;
    std::shared_ptr<Platform::Services::ILinkOpener> linkOpener;
    std::shared_ptr<Platform::Services::IClipboard> clipboard;
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider;
    // The clock the countdowns read (a fixed or stepped one for screenshots).
    Qor::UI::TimeSpanView::DeviceClock deviceClock;
    std::string userId = "7F3A-92C1";
};

// "s_WidgetGallery": every widget of the game's UI in its states, on one 720 x 1280 screen of
// cards, as the game's pages and pop-ups show them: game buttons in each palette and state,
// toggles and a hold-to-repeat button; time-span views and a countdown; fill bars of each kind;
// palette shades and shade offsets; a centred grid of rewards with a badge that follows its
// tile; a line chart, a swipeable pager, trailing dots and a focused text field with its caret;
// the player's id, the version, the language button, link buttons and an onboarding spotlight
// (a dark veil with a cut-out). For the screenshot test and for looking at the widgets together;
// nothing in it is the game's state.
class WidgetGallery final {
public:
    WidgetGallery() = delete;

    static constexpr const char* SceneName = "s_WidgetGallery";
    static constexpr float Width = 720.0f;
    static constexpr float Height = 1280.0f;

    // The engine needs WorldServices and a UI system. ArgumentNullException naming the first
    // missing setting.
    static void Build(Platform::Engine::Scene scene, const WidgetGallerySettings& settings);
    static void Register(Platform::Engine::Engine& engine, WidgetGallerySettings settings);
};

}  // namespace Qor::Falvenor::Presentation
