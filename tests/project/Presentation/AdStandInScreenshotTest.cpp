#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/kits/Ads/LocalAdNetwork.h"
#include "platform/render/Image.h"
#include "platform/render/RecordedFrame.h"
#include "platform/sdl/DesktopWindow.h"
#include "platform/sdl/Png.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/ui/UISystem.h"
#include "platform/world/WorldServices.h"
#include "project/Presentation/Ads/AdStandInDisplay.h"

namespace Qor::Falvenor::Presentation {
namespace {

using Platform::Kits::Ads::LocalAdNetwork;

class AdStage {
public:
    // The handlers hold this, so a stage must not be moved. Each event adds one word to heard, and
    // rewards and closings share the list so that their order can be compared.
    explicit AdStage(std::shared_ptr<Platform::Render::IRenderBackend> backend)
        : services(Platform::World::WorldServices::Install(engine)),
          ui(engine, std::move(backend)) {
        ui.GetInput().SetDefaultScreenSize({540.0f, 960.0f});
        Platform::Kits::Ads::LocalAdNetworkSettings settings;
        settings.LoadSeconds = 0.25;
        settings.ShowSeconds = 3;
        network = std::make_shared<LocalAdNetwork>(settings, display);
        network->RewardedAdReceivedReward.Add(
            [this](const std::string&, const Platform::Kits::Ads::Reward&,
                   const Platform::Kits::Ads::AdInfo&) { heard.push_back("reward"); });
        network->RewardedAdHidden.Add(
            [this](const std::string&, const Platform::Kits::Ads::AdInfo&) {
                heard.push_back("hidden");
            });
    }
    // Each frame lasts 0.25 s, so four frames make a second of the countdown.
    void Frames(int count) { engine.RunFrames(count, 0.25f); }
    void Show() {
        network->LoadRewardedAd("rewarded-InstantIncome");
        // Two frames are 0.5 s, more than the 0.25 s loading time, so the advertisement is ready
        // when it is shown.
        Frames(2);
        network->ShowRewardedAd("rewarded-InstantIncome", "InstantIncome");
        Frames(1);
    }

    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    Platform::World::WorldServices& services;
    Platform::UI::UISystem ui;
    std::shared_ptr<AdStandInDisplay> display = std::make_shared<AdStandInDisplay>(engine);
    std::shared_ptr<LocalAdNetwork> network;
    std::vector<std::string> heard;
};

TEST(AdStandIn, CountsDownAndAnEarlyCloseGivesNoReward) {
    // No render backend is passed: the text is checked in the recorded draw list, so nothing has
    // to be drawn.
    AdStage stage(nullptr);
    stage.Show();
    ASSERT_NE(stage.display->Showing(), nullptr);
    EXPECT_EQ(stage.display->CountdownText(), "Reward in 3");
    // One second later the countdown has gone from 3 to 2.
    stage.Frames(4);
    EXPECT_EQ(stage.display->CountdownText(), "Reward in 2");
    const Platform::Render::RecordedFrame frame(stage.ui.FrameDrawList());
    for (const char* text : {"ADVERTISEMENT", "InstantIncome", "Reward in 2", "X"})
        EXPECT_NE(frame.FindText(text), nullptr) << text;
    stage.display->Close();
    EXPECT_EQ(stage.display->Showing(), nullptr);
    // The network reports the closing during the following frames, not necessarily inside Close.
    stage.Frames(2);
    EXPECT_EQ(stage.heard, (std::vector<std::string>{"hidden"}));
}

TEST(AdStandIn, ClosingAfterTheCountdownRewards) {
    AdStage stage(nullptr);
    stage.Show();
    // 12 frames of 0.25 s are the full 3 s. Reaching the end does not close the advertisement.
    stage.Frames(12);
    EXPECT_EQ(stage.display->CountdownText(), "Reward earned");
    EXPECT_TRUE(stage.heard.empty());  // the player closes it
    stage.display->Close();
    stage.Frames(2);
    // The reward must be reported before the closing.
    EXPECT_EQ(stage.heard, (std::vector<std::string>{"reward", "hidden"}));
}

// The stand-in drawn by the software renderer on the dummy video driver, saved for looking at.
TEST(AdStandInScreenshot, TheStandInOverTheScreen) {
    // Set before the window is made, since SDL reads the driver names when it starts up. The last
    // argument replaces values already in the environment.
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
        // The stage lives in an inner block, so its UI is gone before the window is released.
        AdStage stage(window);
        stage.Show();
        stage.Frames(2);
        const Platform::Render::Image frame = window->RenderToImage(stage.ui.FrameDrawList());
        std::filesystem::path folder = std::filesystem::temp_directory_path();
        // A folder named in the environment is used if it is not empty; otherwise the image goes
        // to the temporary folder.
        if (const char* shots = std::getenv("QOR_SHOTS_DIR"); shots && *shots) folder = shots;
        std::filesystem::create_directories(folder);
        const auto path = folder / "qor-ad-stand-in.png";
        Platform::Sdl::SavePng(frame, path.string());
        EXPECT_TRUE(std::filesystem::exists(path));
    }
}

}  // namespace
}  // namespace Qor::Falvenor::Presentation
