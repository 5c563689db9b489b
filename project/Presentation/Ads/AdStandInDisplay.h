#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Forward.h"
#include "platform/kits/Ads/LocalAdNetwork.h"
#include "platform/rx/Disposable.h"

namespace Qor::Platform::UI {
class Button;
class Label;
}  // namespace Qor::Platform::UI

namespace Qor::Falvenor::Presentation {

// The window's stand-in for an advertisement of the local ad network: a full-screen dark panel
// over everything with the placement's name, a countdown of the advertisement's seconds ("Reward
// in 5") and a close button. Closing before the countdown ends is closing the advertisement early
// (no reward); once it has ended the text says "Reward earned" and closing ends the show watched.
// The panel takes every pointer while it shows. Main thread only; make it with std::make_shared.
class AdStandInDisplay final : public Platform::Kits::Ads::IAdDisplay,
                               public std::enable_shared_from_this<AdStandInDisplay> {
public:
    static constexpr int SortingOrder = 31000;

    explicit AdStandInDisplay(Platform::Engine::Engine& engine) : engine(engine) {}

    void Show(const std::string& adUnitId, const std::string& placement, double seconds,
              std::function<void(bool watchedToEnd)> closed) override;

    // The show on screen, for tests and tools: none while nothing shows.
    class Panel;
    Panel* Showing() const noexcept { return showing; }
    // Presses the close button of the show on screen (nothing when none shows).
    void Close();
    // What the countdown line says now ("" while nothing shows).
    std::string CountdownText() const;

private:
    friend class Panel;
    Platform::Engine::Engine& engine;
    Panel* showing = nullptr;
};

class AdStandInDisplay::Panel final : public Platform::Engine::Component {
public:
    void Set(std::weak_ptr<AdStandInDisplay> owner, double seconds,
             std::function<void(bool)> closed, Platform::UI::Label& countdown,
             Platform::UI::Button& close);
    void Close();
    const std::string& CountdownText() const noexcept { return countdownText; }

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void ShowCountdown();

    std::weak_ptr<AdStandInDisplay> owner;
    double left = 0;
    bool ended = false;
    std::function<void(bool)> closed;
    Platform::UI::Label* countdown = nullptr;
    std::string countdownText;
    Platform::Rx::Disposable clicks;
};

}  // namespace Qor::Falvenor::Presentation
