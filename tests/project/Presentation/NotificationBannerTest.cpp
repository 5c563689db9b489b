/*
 * Checks the in-game notification banner from a scheduled notification to the drawn text. Two
 * clocks matter: the wall clock, which the test sets by hand, decides when a notification is due,
 * and the engine's frame time decides how long the banner stays. During a frame the poller asks
 * the scheduler for due notifications, the scheduler tells the banner, and the banner shows one
 * while the others wait. Text is looked up in the draw list, so a change is checked there one
 * frame after the banner reports it.
 */
#include "project/Presentation/Notifications/NotificationBanner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Node.h"
#include "platform/render/Image.h"
#include "platform/render/RecordedFrame.h"
#include "platform/sdl/DesktopWindow.h"
#include "platform/sdl/Png.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/ui/UISystem.h"
#include "platform/world/WorldServices.h"
#include "tests/platform/services/TempFolder.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Presentation {
namespace {

using Platform::DateTimeOffset;
using Platform::Kits::Notifications::LocalNotification;
using Platform::Kits::Notifications::LocalNotificationScheduler;
using Platform::Kits::Notifications::NotificationStatus;

// A fixed instant keeps the tests independent of the machine's clock; the fire times are offsets
// from it.
const DateTimeOffset Start = DateTimeOffset::FromUnixTimeSeconds(1'800'000'000);

// A window of the game's size with a scheduler on a wall clock the test moves, polled from the
// engine's frames, and a banner that shows each notification for two seconds.
class BannerStage {
public:
    // The members are built in the order of their declarations, not of this list, so the banner is
    // already installed when the body runs. The channel must be registered before Send() names it.
    explicit BannerStage(std::shared_ptr<Platform::Render::IRenderBackend> backend)
        : services(Platform::World::WorldServices::Install(engine)),
          ui(engine, std::move(backend)) {
        ui.GetInput().SetDefaultScreenSize({540.0f, 960.0f});
        scheduler.RegisterChannel({"daily", "Daily", "Daily reminders"});
    }

    // Frames of a quarter second of real time each; the wall clock does not move.
    void Frames(int count) { engine.RunFrames(count, 0.25f); }
    // inSeconds counts from Start, not from the current value of now, so moving the clock does not
    // shift later fire times.
    void Send(std::int32_t id, double inSeconds, std::string title, std::string text) {
        scheduler.SendNotification(
            LocalNotification{std::move(title), std::move(text), Start.AddSeconds(inSeconds),
                              "small_icon", "large_icon"},
            "daily", id);
    }
    // Looks at the latest frame's draw list, which exists without a render backend; most tests
    // here therefore pass nullptr.
    bool Drawn(const std::string& text) {
        const Platform::Render::RecordedFrame frame(ui.FrameDrawList());
        return frame.FindText(text) != nullptr;
    }

    // Declared before the scheduler, whose file lies in it, so the folder is removed after the
    // scheduler is gone.
    Platform::Services::Testing::TempFolder folder;
    // The scheduler reads this through its lambda, so assigning a new time is enough to make
    // notifications due at the next poll.
    DateTimeOffset now = Start;
    // Made before the engine: the banner on the engine's nodes listens to it to the end.
    LocalNotificationScheduler scheduler{Platform::Services::Files(), folder / "notifications.json",
                                         [this] { return now; }};
    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    Platform::World::WorldServices& services;
    Platform::UI::UISystem ui;
    LocalNotificationPoller poller{*engine.Handle(), scheduler};
    // The banner lives on a node of the engine, which this reference does not own; once that node
    // is destroyed the reference must not be used.
    NotificationBanner& banner = NotificationBanner::Install(engine, scheduler, 2.0);
};

TEST(NotificationBanner, AppearsWhenTheFireTimePassesAndLeavesAfterItsTime) {
    BannerStage stage(nullptr);
    stage.Send(7, 60, "Your heroes wait", "Come back and collect your gold.");
    // A second of frame time passes with the wall clock at Start, which must not bring the
    // notification any closer.
    stage.Frames(4);
    EXPECT_FALSE(stage.banner.Showing());
    EXPECT_FALSE(stage.Drawn("Your heroes wait"));

    stage.now = Start.AddSeconds(59.9);
    stage.Frames(1);
    EXPECT_FALSE(stage.banner.Showing());
    EXPECT_EQ(stage.scheduler.CheckNotificationStatus(7), NotificationStatus::Scheduled);

    // The fire time itself counts as due: 59.9 s was too early, exactly 60 s delivers.
    stage.now = Start.AddSeconds(60);
    stage.Frames(1);
    EXPECT_EQ(stage.scheduler.CheckNotificationStatus(7), NotificationStatus::Delivered);
    ASSERT_TRUE(stage.banner.Showing());
    EXPECT_EQ(stage.banner.Title(), "Your heroes wait");
    EXPECT_EQ(stage.banner.Text(), "Come back and collect your gold.");
    // The frame that delivers only changes the banner's state; the text is looked for in the
    // following one. It is also the first of the eight quarter seconds the banner stays.
    stage.Frames(1);
    EXPECT_TRUE(stage.Drawn("Your heroes wait"));
    EXPECT_TRUE(stage.Drawn("Come back and collect your gold."));

    // Two seconds from the frame after it came up: still up after 1.75 s, gone at 2 s.
    stage.Frames(6);
    EXPECT_TRUE(stage.banner.Showing());
    stage.Frames(1);
    EXPECT_FALSE(stage.banner.Showing());
    EXPECT_EQ(stage.banner.Title(), "");
    stage.Frames(1);
    EXPECT_FALSE(stage.Drawn("Your heroes wait"));
    EXPECT_FALSE(stage.Drawn("Come back and collect your gold."));
    // Delivered once: later frames bring it back no more.
    stage.Frames(12);
    EXPECT_FALSE(stage.banner.Showing());
}

TEST(NotificationBanner, NotificationsDeliveredTogetherQueueInFireTimeOrder) {
    BannerStage stage(nullptr);
    // Sent in reverse, so the order of sending cannot produce the expected result by chance.
    stage.Send(2, 20, "Second", "The later one.");
    stage.Send(1, 10, "First", "The earlier one.");
    stage.now = Start.AddSeconds(30);
    stage.Frames(1);
    ASSERT_TRUE(stage.banner.Showing());
    EXPECT_EQ(stage.banner.Title(), "First");
    // Waiting() leaves out the notification on screen: two delivered, one showing, one waiting.
    EXPECT_EQ(stage.banner.Waiting(), 1U);
    stage.Frames(7);
    EXPECT_EQ(stage.banner.Title(), "First");
    // The eighth quarter second ends the first notification and brings up the second in the same
    // frame, with no empty frame between them.
    stage.Frames(1);
    EXPECT_EQ(stage.banner.Title(), "Second");
    EXPECT_EQ(stage.banner.Text(), "The later one.");
    EXPECT_EQ(stage.banner.Waiting(), 0U);
    stage.Frames(1);
    EXPECT_TRUE(stage.Drawn("Second"));
    EXPECT_FALSE(stage.Drawn("First"));

    // One delivered while another shows waits for it, and gets its full time.
    stage.Send(3, 40, "Third", "Arrived during the second.");
    stage.now = Start.AddSeconds(40);
    stage.Frames(1);
    EXPECT_EQ(stage.banner.Title(), "Second");
    EXPECT_EQ(stage.banner.Waiting(), 1U);
    // The second has used two frames by now, one for the drawing check and one for the delivery;
    // six more complete its eight.
    stage.Frames(6);
    EXPECT_EQ(stage.banner.Title(), "Third");
    // The wait has cost the third none of its time. The comparison can be exact because quarter
    // seconds have no rounding error in binary.
    EXPECT_DOUBLE_EQ(stage.banner.SecondsLeft(), 2.0);
    stage.Frames(8);
    EXPECT_FALSE(stage.banner.Showing());
}

TEST(NotificationBanner, ADisposedPollerDeliversNothingAndADestroyedBannerStopsListening) {
    BannerStage stage(nullptr);
    stage.Send(1, 10, "First", "Text");
    stage.poller.Dispose();
    // The notification is due, yet it stays scheduled: without the poller, frames no longer reach
    // the scheduler.
    stage.now = Start.AddSeconds(10);
    stage.Frames(2);
    EXPECT_EQ(stage.scheduler.CheckNotificationStatus(1), NotificationStatus::Scheduled);
    EXPECT_FALSE(stage.banner.Showing());

    stage.banner.GetNode().Destroy();
    stage.Frames(1);
    stage.scheduler.Poll();  // no listener left behind to reach the destroyed banner
    // The scheduler still delivers when polled by hand, so the poll above did go through the point
    // where listeners are told.
    EXPECT_EQ(stage.scheduler.CheckNotificationStatus(1), NotificationStatus::Delivered);
}

TEST(NotificationBanner, IsSetOnce) {
    BannerStage stage(nullptr);
    // Install() has already set the scheduler, so a further Set() throws even with the same one.
    EXPECT_THROW_MESSAGE(stage.banner.Set(stage.scheduler), Platform::InvalidOperationException,
                         "The notification banner is already set.");
}

// The banner over an empty screen, drawn by the software renderer on the dummy video driver and
// saved for looking at.
TEST(NotificationBannerScreenshot, TheBannerAtTheTopOfTheWindow) {
    // Set before the window is created, since SDL picks its drivers when it starts.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::Sdl::WindowOptions options;
    options.width = 540;
    options.height = 960;
    options.visible = false;
    options.renderer = Platform::Sdl::RendererKind::Software;
    options.vsync = false;
    auto window = std::make_shared<Platform::Sdl::DesktopWindow>(options);
    {
        // The inner scope destroys the stage while the window it draws with still exists.
        BannerStage stage(window);
        stage.Send(1, 5, "Your heroes wait", "The chest is full: come back and collect your gold.");
        stage.now = Start.AddSeconds(5);
        // One frame delivers the notification, the second draws it.
        stage.Frames(2);
        ASSERT_TRUE(stage.banner.Showing());
        const Platform::Render::Image frame = window->RenderToImage(stage.ui.FrameDrawList());
        std::filesystem::path folder = std::filesystem::temp_directory_path();
        // The system's temporary folder is the fallback; an empty variable counts as unset.
        if (const char* shots = std::getenv("QOR_SHOTS_DIR"); shots && *shots) folder = shots;
        // Does nothing when the folder is already there, so repeated runs are fine.
        std::filesystem::create_directories(folder);
        const auto path = folder / "qor-notification-banner.png";
        Platform::Sdl::SavePng(frame, path.string());
        EXPECT_TRUE(std::filesystem::exists(path));
    }
}

}  // namespace
}  // namespace Qor::Falvenor::Presentation
