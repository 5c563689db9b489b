/*
 * Carries local notifications from the scheduler to a card at the top of the window. The poller's
 * frame subscription makes the scheduler poll; a delivered notification reaches Receive, which
 * queues its title and text. ShowNext moves one queued entry at a time onto the labels, and
 * OnUpdate counts its time down and calls ShowNext again, which hides the card once the queue is
 * empty. Set has to run first, because it builds the labels that ShowNext writes to.
 */
#include "project/Presentation/Notifications/NotificationBanner.h"

#include <utility>

#include "platform/core/Color.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/IFrameSource.h"
#include "platform/engine/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "project/Presentation/UI/ScreenFitCanvasScaling.h"

namespace Qor::Falvenor::Presentation {

using Platform::Kits::Notifications::LocalNotificationScheduler;
using Platform::Kits::Notifications::ScheduledNotification;

namespace {

constexpr Platform::Vector2 Reference{540.0f, 960.0f};
constexpr Platform::Color Card{0.12f, 0.15f, 0.22f, 0.96f};
constexpr Platform::Color Edge{0.98f, 0.76f, 0.22f, 1.0f};
constexpr Platform::Color TitleColor{0.98f, 0.86f, 0.45f, 1.0f};
constexpr Platform::Color TextColor{0.93f, 0.94f, 0.97f, 1.0f};

// Places a text line `top` units below the parent's top edge, with 16 units free on either side.
// In the card's 98-unit inner area the title covers 10 to 44 and the text 46 to 92.
Platform::UI::Label& Line(Platform::Engine::Node& parent, const char* name, float top, float height,
                          float size, Platform::Color color) {
    Platform::Engine::Node& node = parent.CreateChild(name);
    auto& rect = Platform::UI::RectTransform::Of(node);
    rect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    rect.SetAnchoredPosition({0.0f, -top});
    rect.SetSizeDelta({-32.0f, height});
    auto& label = node.AddComponent<Platform::UI::Label>();
    label.SetFontSize(size);
    label.SetWrap(true);
    label.SetAlignment(Platform::Render::HorizontalAlignment::Left,
                       Platform::Render::VerticalAlignment::Middle);
    label.SetColor(color);
    label.SetRaycastTarget(false);
    return label;
}

}  // namespace

LocalNotificationPoller::LocalNotificationPoller(Platform::Engine::IFrameSource& frameSource,
                                                 LocalNotificationScheduler& scheduler)
    : frames(frameSource.EveryFrame(Platform::Tasks::FramePhase::Update)
                 .Subscribe([&scheduler](const Platform::Rx::FrameTick&) { scheduler.Poll(); })) {}

// Also runs after an explicit Dispose, so the subscription handle has to accept being disposed
// twice.
LocalNotificationPoller::~LocalNotificationPoller() { Dispose(); }

void LocalNotificationPoller::Dispose() { frames.Dispose(); }

NotificationBanner& NotificationBanner::Install(Platform::Engine::Engine& engine,
                                                LocalNotificationScheduler& scheduler,
                                                double seconds) {
    Platform::Engine::Node& root =
        engine.CreateNode("NotificationBanner", engine.PersistentScene());
    root.AddComponent<Platform::UI::Canvas>().SetSortingOrder(SortingOrder);
    auto& scaler = root.AddComponent<Platform::UI::CanvasScaler>();
    scaler.SetScaleMode(Platform::UI::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(Reference);
    FitCanvasToScreen(scaler);
    auto& banner = root.AddComponent<NotificationBanner>();
    banner.Set(scheduler, seconds);
    return banner;
}

void NotificationBanner::Set(LocalNotificationScheduler& source, double showSeconds) {
    // The scheduler pointer doubles as the mark that Set has run. Checking it before anything
    // changes means a refused call adds no second card or subscription.
    if (scheduler)
        throw Platform::InvalidOperationException("The notification banner is already set.");
    scheduler = &source;
    seconds = showSeconds;

    Platform::Engine::Node& node = GetNode().CreateChild("Card");
    auto& rect = Platform::UI::RectTransform::Of(node);
    // Stretched along the top edge: on a canvas 540 units wide the card is 508 wide, 16 from each
    // side and from the top.
    rect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    rect.SetAnchoredPosition({0.0f, -16.0f});
    rect.SetSizeDelta({-32.0f, 104.0f});
    auto& edge = node.AddComponent<Platform::UI::Image>();
    edge.SetColor(Edge);
    edge.SetCornerRadius(18.0f);
    edge.SetRaycastTarget(false);

    Platform::Engine::Node& inner = node.CreateChild("Inner");
    // The inset of 3 leaves a rim of the edge colour visible and an inner height of 104 - 6 = 98.
    Platform::UI::RectTransform::Of(inner).StretchToParent(3.0f, 3.0f, 3.0f, 3.0f);
    auto& fill = inner.AddComponent<Platform::UI::Image>();
    fill.SetColor(Card);
    fill.SetCornerRadius(16.0f);
    fill.SetRaycastTarget(false);
    titleLabel = &Line(inner, "Title", 10.0f, 34.0f, 24.0f, TitleColor);
    textLabel = &Line(inner, "Text", 46.0f, 46.0f, 19.0f, TextColor);

    card = &node;
    card->SetActive(false);
    // Subscribed last, so that the card and labels exist before Receive can use them. The callback
    // holds `this`, which is why OnDestroy must unsubscribe.
    token = scheduler->Subscribe([this](const ScheduledNotification& n) { Receive(n); });
}

void NotificationBanner::Receive(const ScheduledNotification& notification) {
    // Queued even when the card is free, so that ShowNext is the one place that fills it.
    waiting.push_back({notification.Notification.Title, notification.Notification.Text});
    if (!showing) ShowNext();
}

void NotificationBanner::ShowNext() {
    if (waiting.empty()) {
        Hide();
        return;
    }
    // Moved out first, since pop_front destroys the entry.
    Shown next = std::move(waiting.front());
    waiting.pop_front();
    title = std::move(next.Title);
    text = std::move(next.Text);
    titleLabel->SetText(title);
    textLabel->SetText(text);
    // Every entry gets the full time; an overrun of the previous one is not taken off.
    left = seconds;
    shownFrame = GetEngine().Loop().FrameCount();
    showing = true;
    card->SetActive(true);
}

void NotificationBanner::Hide() {
    showing = false;
    left = 0;
    title.clear();
    text.clear();
    if (card) card->SetActive(false);
}

void NotificationBanner::OnUpdate() {
    // The frame it came up in does not count: its time had passed before the card showed.
    if (!showing || GetEngine().Loop().FrameCount() == shownFrame) return;
    left -= GetEngine().Loop().UnscaledDeltaTime();
    // The small tolerance absorbs rounding: ten steps of 0.1 taken from 1.0 as doubles leave about
    // 1.4e-16, which would otherwise hold the card for another frame.
    if (left <= 1e-9) ShowNext();
}

void NotificationBanner::OnDestroy() {
    // The pointer is null when Set never ran, and then there is no subscription to end.
    if (scheduler) scheduler->Unsubscribe(token);
    scheduler = nullptr;
    card = nullptr;
    titleLabel = nullptr;
    textLabel = nullptr;
    showing = false;
    waiting.clear();
}

}  // namespace Qor::Falvenor::Presentation
