/*
 * Exercises the queue of celebration texts and the presenter that shows them as banners. Texts
 * wait in the controller, at most five at a time, and are taken out together with an action that
 * gives the record back to a pool. While display is allowed, the presenter takes the next text,
 * fills the labels and images, plays the screen effect and holds until MarkAnimationFinished. The
 * presenter tests advance the engine frame by frame and make that call themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ScreenEffects/CelebrationTextController.h"
#include "common/ScreenEffects/Presentation/CelebrationTextPresenter.h"
#include "common/ScreenEffects/ScreenEffect.h"
#include "common/ScreenEffects/ScreenEffectReactiveAsset.h"
#include "common/UI/TextView.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace Qor::ScreenEffects {
namespace {

using Platform::Color;
using Platform::LogCapture;
using Platform::LogLevel;

// The content is derived from the header, and the two colours differ so that a check can tell them
// apart: red comes back as the primary colour, blue is the other one.
void Enqueue(ICelebrationTextController& controller, const std::string& header) {
    controller.Enqueue(header, header + " content", {}, Color{1, 0, 0, 1}, Color{0, 0, 1, 1});
}

TEST(CelebrationTextController, TheSixthRequestIsDroppedWithTheWarning) {
    // A null block source is accepted, and the queue works without one.
    CelebrationTextController controller(nullptr);
    int added = 0;
    auto subscription = controller.OnTextAdded().Subscribe([&](const auto&) { ++added; });
    LogCapture log;

    // The requests with i from 0 to 4 fill the queue. The one with i = 5 finds five waiting and is
    // dropped: it raises no event, and the count stays at 5.
    for (int i = 0; i < 6; ++i) Enqueue(controller, "banner " + std::to_string(i));

    EXPECT_EQ(added, 5);
    EXPECT_EQ(controller.WaitingCount(), 5);
    EXPECT_EQ(log.Messages(LogLevel::Warning),
              std::vector<std::string>{
                  "Max celebration text count reached. Cannot add more texts. Current count: 5"});
}

TEST(CelebrationTextController, RecordsCycleBackThroughTheirReturnAction) {
    CelebrationTextController controller(nullptr);
    Enqueue(controller, "a");
    std::shared_ptr<const ICelebrationTextController::CelebrationText> text;
    std::function<void()> giveBack;

    ASSERT_TRUE(controller.TryDequeue(text, giveBack));
    EXPECT_EQ(text->Header(), "a");
    EXPECT_EQ(text->PrimaryColor(), (Color{1, 0, 0, 1}));
    // A record that has been taken out is not in the pool until its return action runs.
    EXPECT_EQ(controller.PooledCount(), 0);
    giveBack();
    EXPECT_EQ(controller.PooledCount(), 1);
    // A failed dequeue clears both outputs. Otherwise the caller would still hold the earlier
    // record and its action, and could give the same record back twice.
    EXPECT_FALSE(controller.TryDequeue(text, giveBack));
    EXPECT_EQ(text, nullptr);
    EXPECT_FALSE(giveBack);
}

// Display is allowed only while the controller is enabled and the block is false. A new controller
// starts out enabled, so lifting the block is enough for the first change to true.
TEST(CelebrationTextController, CanDisplayFollowsTheEnabledFlagAndTheBlock) {
    auto blocked = std::make_shared<Platform::Rx::ReactiveProperty<bool>>(true);
    CelebrationTextController controller(blocked);
    EXPECT_FALSE(controller.CanDisplay().Value());
    blocked->Set(false);
    EXPECT_TRUE(controller.CanDisplay().Value());
    controller.SetEnabled(false);
    EXPECT_FALSE(controller.CanDisplay().Value());
    controller.SetEnabled(true);
    EXPECT_TRUE(controller.CanDisplay().Value());
}

class CelebrationTextPresenterTest : public ::testing::Test {
protected:
    CelebrationTextPresenterTest() {
        effectAsset->SetValue(effect);
        auto& root = scene.CreateRoot("Banner");
        // The root stays inactive while its components are added and connected, so the presenter
        // first becomes active with its texts, images, effect and model all in place.
        root.SetActive(false);
        auto& headerNode = root.CreateChild("Header");
        header = &headerNode.AddComponent<Platform::UI::Label>();
        auto& headerView = headerNode.AddComponent<UI::TextView>();
        auto& contentNode = root.CreateChild("Content");
        contentNode.AddComponent<Platform::UI::Label>();
        auto& contentView = contentNode.AddComponent<UI::TextView>();
        ribbon = &root.CreateChild("Ribbon").AddComponent<Platform::UI::Image>();
        presenter = &root.AddComponent<Presentation::CelebrationTextPresenter>();
        presenter->SetTexts(&headerView, &contentView);
        // Images in the first list take the text's primary colour, which is why the ribbon turns
        // red below.
        presenter->SetColorImages({ribbon}, {});
        presenter->SetScreenEffect(effectAsset);
        presenter->Model().Set(controller);
        root.SetActive(true);
    }

    // Members are initialized in the order of their declaration: the engine has to come before the
    // scene it creates, and the block before the controller that receives it.
    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    Platform::Engine::Scene scene = engine.CreateScene("s_Celebration");
    std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> blocked =
        std::make_shared<Platform::Rx::ReactiveProperty<bool>>(false);
    std::shared_ptr<CelebrationTextController> controller =
        std::make_shared<CelebrationTextController>(blocked);
    std::shared_ptr<ScreenEffect> effect = std::make_shared<ScreenEffect>();
    std::shared_ptr<ScreenEffectReactiveAsset> effectAsset =
        ReactiveAssets::LoadAsset<ScreenEffectReactiveAsset>("Confetti");
    // These point to components that belong to nodes in the scene; the fixture does not own them.
    Platform::UI::Label* header = nullptr;
    Platform::UI::Image* ribbon = nullptr;
    Presentation::CelebrationTextPresenter* presenter = nullptr;
};

TEST_F(CelebrationTextPresenterTest, ShowsBannersInOrderOneAnimationAtATime) {
    Enqueue(*controller, "first");
    Enqueue(*controller, "second");
    engine.RunFrames(2);
    EXPECT_EQ(header->Text(), "first");
    EXPECT_EQ(ribbon->GetColor(), (Color{1, 0, 0, 1}));
    EXPECT_TRUE(effect->IsPlaying().Value());
    // Ten more frames change nothing, because the presenter waits for the mark and not for a
    // length of time.
    engine.RunFrames(10);
    EXPECT_EQ(header->Text(), "first");  // the animation has not ended

    presenter->MarkAnimationFinished();
    engine.RunFrames(2);
    EXPECT_EQ(header->Text(), "second");
    presenter->MarkAnimationFinished();
    engine.RunFrames(2);
    // With the second banner finished and nothing waiting, the presenter stops taking texts, and
    // both records are back in the pool.
    EXPECT_FALSE(presenter->IsDequeuing());
    EXPECT_EQ(controller->PooledCount(), 2);
}

TEST_F(CelebrationTextPresenterTest, ABlockedBannerWaitsAndShowsWhenTheBlockEnds) {
    blocked->Set(true);
    Enqueue(*controller, "held");
    engine.RunFrames(5);
    EXPECT_EQ(header->Text(), "");
    // Lifting the block is enough to show the waiting text on the next frame; no new request is
    // needed to wake the presenter.
    blocked->Set(false);
    engine.RunFrames(1);
    EXPECT_EQ(header->Text(), "held");
}

}  // namespace
}  // namespace Qor::ScreenEffects
