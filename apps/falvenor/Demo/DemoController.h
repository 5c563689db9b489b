#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "apps/falvenor/Demo/DemoButton.h"
#include "apps/falvenor/Demo/DemoWalker.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Node.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/Disposable.h"
#include "platform/services/IRandom.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/world/ParticleSystem.h"
#include "platform/world/WorldCamera.h"

namespace Qor::Falvenor::App::Demo {

// The pieces of the demo scene the controller drives, made by the scene builder.
struct DemoParts {
    template <class T>
    using Ref = Platform::Engine::WeakRef<T>;

    Ref<Platform::Engine::Node> walkersRoot;
    Ref<Platform::Engine::Node> marker;
    Ref<Platform::World::WorldCamera> camera;
    Ref<Platform::World::ParticleSystem> sparks;
    Ref<Platform::UI::Label> status;
    Ref<Platform::UI::Label> clicks;
    Ref<Platform::UI::Label> walkersLabel;
    Ref<DemoButton> button;
    Ref<Platform::UI::Slider> slider;
    Ref<Platform::UI::CanvasScaler> scaler;
    // Canvas units the header and footer cover at the top and bottom of the screen: the camera
    // keeps the followed walker in the middle of what is left between them.
    float headerHeight = 0.0f;
    float footerHeight = 0.0f;
};

// Runs the demo: counts clicks, keeps the number of walkers at the slider's value, makes the
// camera follow a walker (the first, or the one tapped in the world), bursts sparks and plays the
// click sound, and writes the status line each frame.
//
// Screen fit: the canvas scaler matches the reference's width while the screen is at least as
// tall as the reference for its width (portrait), and its height on wider screens, so the header
// and footer never overlap; the camera keeps the followed walker in the band between them.
class DemoController final : public Platform::Engine::Component {
public:
    DemoController(DemoParts parts, std::shared_ptr<Platform::Services::IRandom> random,
                   int walkers, std::function<void(int)> walkersChanged);

    int ClickCount() const noexcept { return clickCount; }
    int WalkerCount() const noexcept { return static_cast<int>(walkers.size()); }
    // The walker the camera follows (null while there is none).
    Platform::Engine::Node* Followed() const noexcept { return followed.Get(); }
    std::vector<Platform::Engine::Node*> Walkers() const;
    // The click sound's source (null before the controller is created).
    const std::shared_ptr<Platform::Audio::AudioSource>& ClickSound() const noexcept {
        return clickSound;
    }

    // Adds or removes walkers (the newest go first) until there are `count`, clamped to
    // MinWalkers..MaxWalkers; the camera moves to the first walker when its own one goes.
    void SetWalkerCount(int count);
    // Makes the camera follow `walker` (a node under the walkers' root) and marks it.
    void Follow(Platform::Engine::Node& walker);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    void OnClicked();
    void AddWalker();
    void TapWorld();
    void Burst(Platform::Engine::Node& over, int count);
    void FitCanvas();
    void KeepFollowedInView();
    void WriteStatus();

    DemoParts parts;
    std::shared_ptr<Platform::Services::IRandom> random;
    int initialWalkers;
    std::function<void(int)> walkersChanged;
    std::vector<Platform::Engine::WeakRef<Platform::Engine::Node>> walkers;
    Platform::Engine::WeakRef<Platform::Engine::Node> followed;
    std::shared_ptr<Platform::Audio::AudioSource> clickSound;
    std::vector<Platform::Rx::Disposable> subscriptions;
    int clickCount = 0;
    int walkerSerial = 0;
    float smoothedFrameTime = 1.0f / 60.0f;
    float markerTime = 0.0f;
};

}  // namespace Qor::Falvenor::App::Demo
