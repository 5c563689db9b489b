#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Forward.h"
#include "platform/kits/Notifications/LocalNotificationScheduler.h"
#include "platform/rx/Disposable.h"

namespace Qor::Platform::Engine {
class IFrameSource;
}
namespace Qor::Platform::UI {
class Label;
}

namespace Qor::Falvenor::Presentation {

// Delivers the local notifications while the game runs: every frame (at the Update phase of the
// frame source it is given) it polls the scheduler, which tells its listeners of each entry whose
// fire time has come. Disposing it, or destroying it, stops the polling. The frame source and the
// scheduler must outlive it. Main thread only.
class LocalNotificationPoller final {
public:
    LocalNotificationPoller(Platform::Engine::IFrameSource& frames,
                            Platform::Kits::Notifications::LocalNotificationScheduler& scheduler);
    ~LocalNotificationPoller();
    LocalNotificationPoller(const LocalNotificationPoller&) = delete;
    LocalNotificationPoller& operator=(const LocalNotificationPoller&) = delete;

    void Dispose();

private:
    Platform::Rx::Disposable frames;
};

// The in-game banner of a delivered local notification: a small card at the top of the window
// with the notification's title and text, shown for `seconds` of real time from the frame after it
// comes up (unscaled, so a paused game still lets it go). Notifications delivered while one shows
// wait in arrival order and show one after the other. The banner takes no pointer: the game under
// it stays usable. It listens to the scheduler from Set until the component is destroyed; the
// scheduler must outlive it. Make it with Install, or add it to a node with a canvas and call Set.
// Main thread only.
class NotificationBanner final : public Platform::Engine::Component {
public:
    static constexpr int SortingOrder = 30500;  // over the game's pages, under an advertisement
    static constexpr double DefaultSeconds = 4.0;

    // A root node of the persistent scene with a canvas scaled like the game's pages and the
    // banner on it.
    static NotificationBanner& Install(
        Platform::Engine::Engine& engine,
        Platform::Kits::Notifications::LocalNotificationScheduler& scheduler,
        double seconds = DefaultSeconds);

    // Builds the card under this node (hidden) and starts listening. Once only.
    void Set(Platform::Kits::Notifications::LocalNotificationScheduler& scheduler,
             double seconds = DefaultSeconds);

    // What the card shows now ("" while nothing shows), how long it stays, and how many wait.
    bool Showing() const noexcept { return showing; }
    const std::string& Title() const noexcept { return title; }
    const std::string& Text() const noexcept { return text; }
    double SecondsLeft() const noexcept { return left; }
    std::size_t Waiting() const noexcept { return waiting.size(); }

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    struct Shown {
        std::string Title;
        std::string Text;
    };
    void Receive(const Platform::Kits::Notifications::ScheduledNotification& notification);
    void ShowNext();
    void Hide();

    Platform::Kits::Notifications::LocalNotificationScheduler* scheduler = nullptr;
    int token = 0;
    double seconds = DefaultSeconds;
    double left = 0;
    std::int64_t shownFrame = -1;
    bool showing = false;
    std::string title;
    std::string text;
    std::deque<Shown> waiting;
    Platform::Engine::Node* card = nullptr;
    Platform::UI::Label* titleLabel = nullptr;
    Platform::UI::Label* textLabel = nullptr;
};

}  // namespace Qor::Falvenor::Presentation
