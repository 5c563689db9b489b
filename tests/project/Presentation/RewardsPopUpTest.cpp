/*
 * Exercises the rewards pop-up scene with a controller whose title, rewards and open state the
 * tests set directly. The stage puts that controller into the game's asset holder, loads the
 * pop-up on top of the game and then reads the texts and active flags from the resulting nodes.
 * Opening goes through the controller's Show, whose property changes drive the view, while closing
 * is tried both from the controller and from the Collect button. A final test compares a rendered
 * frame with a golden image.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Inventory/InventoryItem.h"
#include "common/Inventory/RewardsPopUp/IRewardsPopUpController.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Node.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/sdl/DesktopWindow.h"
#include "platform/sdl/Png.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "project/Domain/Constants/ItemIds.h"
#include "project/Domain/Constants/SceneIds.h"
#include "tests/project/Presentation/GameStage.h"
#include "tests/project/Presentation/GoldenImage.h"

namespace Qor::Falvenor::Presentation {
namespace {

using Platform::Engine::Node;
using Testing::GameStage;

// An unset or empty environment variable falls back to the path compiled into the test.
std::string SourceDir() {
    if (const char* dir = std::getenv("QOR_SOURCE_DIR"); dir && *dir) return dir;
    return QOR_TEST_SOURCE_DIR;
}

// Keeps what it is given and counts the requests to close. Its fields are public so that tests can
// change a property without going through Show.
class ShownRewards final : public Items::IRewardsPopUpController {
public:
    Platform::Rx::IReadOnlyReactiveProperty<std::string>& Title() override { return title; }
    const std::vector<ItemPointer>& Rewards() const override { return rewards; }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsPopUpOpen() override { return open; }
    // The rewards and the title are stored before the open flag is raised, because a listener to
    // that flag may read both at once. The arguments are taken by value, so the coroutine owns
    // them. It finishes without waiting for the pop-up to close.
    Platform::Tasks::Task<void> Show(std::vector<ItemPointer> items, std::string text) override {
        rewards = std::move(items);
        // An empty text leaves the previous title in place.
        if (!text.empty()) title.Set(std::move(text));
        open.Set(true);
        co_return;
    }
    void ClosePopUp() override {
        // Every call is counted, even one that arrives when the pop-up is already closed, so a
        // repeated request from the view cannot go unnoticed.
        ++closes;
        open.Set(false);
    }

    Platform::Rx::ReactiveProperty<std::string> title{std::string()};
    Platform::Rx::ReactiveProperty<bool> open{false};
    std::vector<ItemPointer> rewards;
    int closes = 0;
};

// `count` rewards: coins, gems and keys in turn, of 10, 20, 30, ...
std::vector<Items::IRewardsPopUpController::ItemPointer> Rewards(int count) {
    static const std::string_view ids[] = {ItemIds::Currencies::SoftCurrency,
                                           ItemIds::Currencies::HardCurrency,
                                           ItemIds::GearChestKeys};
    std::vector<Items::IRewardsPopUpController::ItemPointer> items;
    // The id repeats every three items while the amount keeps growing: a count of 4 gives 10
    // coins, 20 gems, 30 keys and 40 coins. A count of 0 gives an empty list.
    for (int i = 0; i < count; ++i)
        items.push_back(std::make_shared<const Items::InventoryItem>(std::string(ids[i % 3]),
                                                                     BigDouble(10.0 * (i + 1))));
    return items;
}

// The game stage with the rewards pop-up's controller in its holder;
// Load() loads the pop-up over it.
struct PopUpStage {
    explicit PopUpStage(std::shared_ptr<Platform::Render::IRenderBackend> backend)
        : stage(std::move(backend), 0, 2) {
        // The holder is filled before Load, so the pop-up's scene finds the controller when it is
        // built.
        stage.assets->rewardsPopUp->SetValue(controller);
    }

    void Load() {
        Platform::Tasks::Forget(
            stage.battle.engine.LoadAdditive(std::string(SceneIds::PopUps::RewardsPopUp)));
        stage.battle.engine.Step(0.0f);
    }
    // Show runs without being awaited, and one frame of zero time follows, so that the view can
    // react without its animations moving on.
    void Open(int count, std::string title = {}) {
        Platform::Tasks::Forget(controller->Show(Rewards(count), std::move(title)));
        stage.battle.engine.Step(0.0f);
    }
    // Finds the root by name and walks down to the node that holds the visible content. If the
    // pop-up is not loaded as expected, no root matches and an exception is raised.
    Node& Face() {
        for (Node* root : stage.battle.engine.GetScene(SceneIds::PopUps::RewardsPopUp).RootNodes())
            if (root->Name() == "Rewards Pop-Up")
                return *root->FindChild("Panel")->FindChild("Face");
        throw Platform::InvalidOperationException("No rewards pop-up");
    }
    // The texts of the shown tiles under `view`, "amount name" each, in order.
    std::vector<std::string> Tiles(Node& view) {
        std::vector<std::string> shown;
        // Hidden children are skipped, so a tile that is kept for reuse does not count as a shown
        // reward.
        for (Node* tile : view.Children())
            if (tile->ActiveSelf())
                shown.push_back(
                    tile->FindChild("Amount")->GetComponent<Platform::UI::Label>()->Text() + " " +
                    tile->FindChild("Name")->GetComponent<Platform::UI::Label>()->Text());
        return shown;
    }
    Node& Grid() { return *Face().FindChild("Rewards"); }
    Node& Scroll() { return *Face().FindChild("Scrollable Rewards"); }
    Node& ScrollContent() { return *Scroll().FindChild("Content"); }
    std::string Title() {
        return Face().FindChild("Title")->GetComponent<Platform::UI::Label>()->Text();
    }

    GameStage stage;
    std::shared_ptr<ShownRewards> controller = std::make_shared<ShownRewards>();
};

struct RewardCount {
    // The number of rewards, followed by which of the two views should be active for it.
    int count;
    bool grid;
    bool scrolling;
};

class RewardsPopUpViews : public ::testing::TestWithParam<RewardCount> {};

TEST_P(RewardsPopUpViews, EightRewardsFitTheGridMoreScrollNoneShowNeither) {
    PopUpStage s(std::make_shared<Platform::Render::NullRenderBackend>());
    s.Load();
    const RewardCount& c = GetParam();
    s.Open(c.count);
    EXPECT_EQ(s.Grid().ActiveSelf(), c.grid);
    EXPECT_EQ(s.Scroll().ActiveSelf(), c.scrolling);
    // The view that is not in use must also be free of shown tiles, so rewards cannot appear in
    // both views.
    EXPECT_EQ(s.Tiles(s.Grid()).size(), c.grid ? static_cast<std::size_t>(c.count) : 0u);
    EXPECT_EQ(s.Tiles(s.ScrollContent()).size(),
              c.scrolling ? static_cast<std::size_t>(c.count) : 0u);
}

// The cases sit on both sides of the limit: 8 rewards still use the grid, and 9 switch to the
// scrolling view. With 0 rewards neither view is active.
INSTANTIATE_TEST_SUITE_P(Counts, RewardsPopUpViews,
                         ::testing::Values(RewardCount{0, false, false},
                                           RewardCount{1, true, false}, RewardCount{8, true, false},
                                           RewardCount{9, false, true},
                                           RewardCount{14, false, true}));

TEST(RewardsPopUp, ShowsEachRewardsAmountAndNameInOrderReusingItsTiles) {
    PopUpStage s(std::make_shared<Platform::Render::NullRenderBackend>());
    s.Load();
    s.Open(3);
    EXPECT_EQ(s.Tiles(s.Grid()),
              (std::vector<std::string>{"10 Coins", "20 Gems", "30 Chest Keys"}));
    // The address of the first tile is remembered, because equal texts alone would not show
    // whether the tile was reused or built anew.
    const Node* first = s.Grid().Children().front();
    // Closing in between lets the open flag go from false to true again, so the second Show is a
    // real change of that property.
    s.controller->ClosePopUp();
    s.Open(2);
    EXPECT_EQ(s.Tiles(s.Grid()), (std::vector<std::string>{"10 Coins", "20 Gems"}));
    // The tiles already shown show the new rewards.
    EXPECT_EQ(s.Grid().Children().front(), first);
}

TEST(RewardsPopUp, ShowsEachNonEmptyTitleAndKeepsItForAnEmptyOne) {
    PopUpStage s(std::make_shared<Platform::Render::NullRenderBackend>());
    s.Load();
    // The controller's title is still empty here, so this text is the label's own default.
    EXPECT_EQ(s.Title(), "Rewards");
    s.Open(1, "Daily reward");
    EXPECT_EQ(s.Title(), "Daily reward");
    s.controller->ClosePopUp();
    // The empty title is set on the property itself, since Show would drop it before it ever
    // reached the view.
    s.controller->title.Set(std::string());
    EXPECT_EQ(s.Title(), "Daily reward");
}

TEST(RewardsPopUp, CollectClosesAnOpenPopUpOnlyOnce) {
    PopUpStage s(std::make_shared<Platform::Render::NullRenderBackend>());
    s.Load();
    s.Open(2);
    Platform::UI::Button* collect =
        s.Face().FindChild("Collect")->GetComponent<Platform::UI::Button>();
    collect->InvokeClick();
    EXPECT_EQ(s.controller->closes, 1);
    // A click while the pop-up is already closing does nothing.
    collect->InvokeClick();
    EXPECT_EQ(s.controller->closes, 1);
}

TEST(RewardsPopUp, AnEmptiedModelClearsTheTiles) {
    PopUpStage s(std::make_shared<Platform::Render::NullRenderBackend>());
    s.Load();
    s.Open(4);
    // Only the holder is emptied; the controller still has its four rewards. No frame follows, so
    // the tiles must be cleared during this call.
    s.stage.assets->rewardsPopUp->SetValue(nullptr);
    EXPECT_TRUE(s.Tiles(s.Grid()).empty());
}

TEST(RewardsPopUpScreenshot, TheRewardsPopUpLooksAsItsGolden) {
    // SDL reads these variables when it starts, so they come before the window.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::Sdl::WindowOptions options;
    options.visible = false;
    options.renderer = Platform::Sdl::RendererKind::Software;
    options.vsync = false;
    auto window = std::make_shared<Platform::Sdl::DesktopWindow>(options);
    ASSERT_TRUE(window->IsSoftwareRenderer());
    PopUpStage s(window);
    s.Load();
    // Six rewards stay within the grid, so the golden image shows that view and not the scrolling
    // one.
    s.Open(6, "Advertisement reward");
    s.stage.battle.engine.RunFrames(10);
    const Platform::Render::Image actual = window->RenderToImage(s.stage.ui.FrameDrawList());
    // Saving is optional and happens before the comparison, so a failing run still leaves its
    // picture behind.
    if (const char* dir = std::getenv("QOR_SHOTS_DIR"); dir && *dir)
        Platform::Sdl::SavePng(actual,
                               (std::filesystem::path(dir) / "rewards-pop-up.png").string());
    ExpectMatchesGolden(actual, SourceDir(), "rewards-pop-up", 8);
}

}  // namespace
}  // namespace Qor::Falvenor::Presentation
