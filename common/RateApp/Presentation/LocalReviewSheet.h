#pragma once
#include <array>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/WeakRef.h"
#include "platform/kits/Review/IReviewDialog.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/tasks/CompletionSource.h"

namespace Qor::Platform::UI {
class Button;
class Label;
}  // namespace Qor::Platform::UI

namespace Qor::RateApp::Presentation {

// The open rating sheet of LocalReviewSheet: a bottom sheet in the look of the platform's own
// rating sheet, in a canvas of its own above the game (SortingOrder), over a dim layer that takes
// every tap. Five stars choose a rating; Submit (interactable once a star is chosen) and Not now
// close it with NoError, as the platform never tells the game what the player chose; "Simulate
// an error" closes it with ErrorLaunchingFlow, so the store-page fallback can be played in the
// window. Closing destroys the sheet at the end of the frame; a sheet destroyed without an answer
// (the engine shut down) ends its Show canceled.
class LocalReviewSheetView final : public Platform::Engine::Component {
public:
    static constexpr int SortingOrder = 31000;

    Platform::Tasks::Task<Platform::Kits::Review::ReviewErrorCode> Answer() const {
        return answer.Task();
    }
    int Stars() const noexcept { return stars; }

    Platform::UI::Button* StarButton(int index) const;
    Platform::UI::Button* SubmitButton() const { return submit.Get(); }
    Platform::UI::Button* NotNowButton() const { return notNow.Get(); }
    Platform::UI::Button* ErrorButton() const { return error.Get(); }

private:
    friend class LocalReviewSheet;

    void Choose(int count);
    void Close(Platform::Kits::Review::ReviewErrorCode code);

    void OnDestroy() override;

    Platform::Tasks::CompletionSource<Platform::Kits::Review::ReviewErrorCode> answer;
    std::array<Platform::Engine::WeakRef<Platform::UI::Button>, 5> starButtons;
    std::array<Platform::Engine::WeakRef<Platform::UI::Label>, 5> starLabels;
    Platform::Engine::WeakRef<Platform::UI::Button> submit;
    Platform::Engine::WeakRef<Platform::UI::Button> notNow;
    Platform::Engine::WeakRef<Platform::UI::Button> error;
    Platform::Rx::CompositeDisposable subscriptions;
    int stars = 0;
    bool closed = false;
};

// The local review kit's rating sheet in the window (see LocalReviewSheetView), built in the
// engine's persistent scene at each Show. A Show while a sheet is open closes that one with
// NoError first. Without a running engine Show answers InternalError at once.
class LocalReviewSheet final : public Platform::Kits::Review::IReviewDialog {
public:
    // ArgumentNullException "engine" for a missing handle.
    LocalReviewSheet(std::shared_ptr<Platform::Engine::EngineHandle> engine,
                     std::string applicationName);

    Platform::Tasks::Task<Platform::Kits::Review::ReviewErrorCode> Show() override;

    // The open sheet; null while none is open.
    LocalReviewSheetView* OpenSheet() const { return open.Get(); }

private:
    std::shared_ptr<Platform::Engine::EngineHandle> engine;
    std::string applicationName;
    Platform::Engine::WeakRef<LocalReviewSheetView> open;
};

}  // namespace Qor::RateApp::Presentation
