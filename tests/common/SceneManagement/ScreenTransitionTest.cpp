/*
 * Exercises the screen transition on its own, beneath a scene manager, and driven by a presenter.
 * An open transition covers the screen until MarkStartTransitionCompleted, runs the delays it has
 * gathered, then uncovers until MarkCompleteTransitionCompleted ends it. The tests stand in for
 * the view by calling those two methods themselves, except in the presenter test, where animation
 * clips end both phases. Each delay writes to the shared log when it starts and stays open until
 * its CompletionSource is completed, so the order of the phases can be checked step by step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/SceneManagement/Presentation/ScreenTransitionPresenter.h"
#include "common/SceneManagement/ScreenTransition.h"
#include "common/SceneManagement/ScreenTransitionReactiveAsset.h"
#include "platform/tasks/CompletionSource.h"
#include "tests/common/SceneManagement/SceneTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::SceneManagement {
namespace {

using Platform::Tasks::CompletionSource;
using Platform::Tasks::Task;
using Testing::Log;

class ScreenTransitionTest : public Testing::SceneEngineTest {
protected:
    // The fixture is built anew for each test, so every test begins with an idle transition.
    std::shared_ptr<ScreenTransition> transition = std::make_shared<ScreenTransition>();

    // The name is logged when the transition invokes the delay, not when the delay is added, which
    // is how the tests tell the two moments apart. The source is captured by copy, yet completing
    // the test's own copy ends the returned task, because the copies share one state.
    IScreenTransition::OpenDelay Delay(const std::string& name, CompletionSource<> release) {
        return [log = log, name, release] {
            log->push_back(name);
            return release.Task();
        };
    }
};

TEST_F(ScreenTransitionTest, CoversRunsItsDelaysAndUncovers) {
    CompletionSource<> work, extra;
    Task<void> open = transition->OpenTransition(Delay("work", work));
    EXPECT_TRUE(transition->IsTransitioning().Value());
    EXPECT_TRUE(transition->IsStartTransitionActive().Value());
    // A delay added during the start phase joins the one passed to OpenTransition. Neither runs
    // while the screen is still being covered, and both start together, in the order they were
    // added, at the mark below.
    transition->AddDelay(Delay("extra", extra));
    EXPECT_TRUE(log->empty());
    transition->MarkStartTransitionCompleted();
    EXPECT_EQ(*log, (Log{"work", "extra"}));
    EXPECT_FALSE(transition->IsStartTransitionActive().Value());
    work.SetResult();
    EXPECT_FALSE(transition->IsCompleteTransitionActive().Value());  // "extra" still runs
    extra.SetResult();
    EXPECT_TRUE(transition->IsCompleteTransitionActive().Value());
    // This has to be asked for before the final mark, since AwaitTransitionCompletion throws once
    // no transition is in progress.
    Task<void> completion = transition->AwaitTransitionCompletion();
    transition->MarkCompleteTransitionCompleted();
    EXPECT_TRUE(open.IsCompletedSuccessfully());
    EXPECT_TRUE(completion.IsCompletedSuccessfully());
    EXPECT_FALSE(transition->IsTransitioning().Value());
    // A second transition after the first has ended is accepted.
    Task<void> again = transition->OpenTransition(Delay("again", work));
    // The source "work" is already completed, but the new delay is not invoked until the start
    // phase is marked as finished, so the transition stays open.
    EXPECT_TRUE(transition->IsTransitioning().Value());
}

TEST_F(ScreenTransitionTest, MisuseIsRefused) {
    // The state is what gets reported here, even though the delay passed in is empty as well.
    EXPECT_THROW_MESSAGE(transition->AddDelay({}), Platform::InvalidOperationException,
                         "Cannot add delay when not transitioning.");
    EXPECT_THROW_MESSAGE(static_cast<void>(transition->AwaitTransitionCompletion()),
                         Platform::InvalidOperationException,
                         "Cannot await transition when not transitioning.");
    CompletionSource<> work;
    Task<void> open = transition->OpenTransition(Delay("work", work));
    EXPECT_THROW_MESSAGE(static_cast<void>(transition->OpenTransition(Delay("second", work))),
                         Platform::InvalidOperationException, "Transition is already in progress.");
    // The refused second call leaves the first transition untouched and still running.
    EXPECT_FALSE(open.IsCompleted());
}

TEST_F(ScreenTransitionTest, ADelayAddedWhileTheDelaysRunIsNotAwaited) {
    CompletionSource<> work, late;
    Task<void> open = transition->OpenTransition(Delay("work", work));
    transition->MarkStartTransitionCompleted();
    // The delays are gathered at the moment the start phase ends. One added after that is neither
    // awaited nor invoked, so the log below holds "work" alone and the complete phase begins
    // without "late".
    transition->AddDelay(Delay("late", late));
    work.SetResult();
    EXPECT_TRUE(transition->IsCompleteTransitionActive().Value());
    EXPECT_EQ(*log, (Log{"work"}));
}

TEST_F(ScreenTransitionTest, AFailingDelayFailsTheTransition) {
    CompletionSource<> work;
    Task<void> open = transition->OpenTransition(Delay("work", work));
    transition->MarkStartTransitionCompleted();
    work.SetException(std::make_exception_ptr(Platform::InvalidOperationException("no scene")));
    // The delay's exception comes out of the task returned by OpenTransition with its type and
    // message intact.
    EXPECT_THROW_MESSAGE(open.Get(), Platform::InvalidOperationException, "no scene");
}

TEST_F(ScreenTransitionTest, TheSceneManagerLoadsInsideTheShowTransition) {
    auto loader = std::make_shared<Testing::FakeSceneLoadingController>(log);
    // The flag is true from the beginning, so initializing the manager is enough to make it show
    // scene A.
    auto flag = std::make_shared<Platform::Rx::ReactiveProperty<bool>>(true);
    auto scene = std::make_shared<Scene>("A", flag, false, transition, nullptr);
    auto manager = std::make_shared<QorSceneManager>(QorSceneManager::Scenes{scene}, loader, queue);
    manager->Initialize();
    Step(3);
    EXPECT_TRUE(log->empty());  // covering: the load waits
    EXPECT_TRUE(transition->IsStartTransitionActive().Value());
    transition->MarkStartTransitionCompleted();
    // The load runs as a delay of the transition, so it can begin only after the start phase has
    // been marked as finished.
    Step(3);
    EXPECT_EQ(*log, (Log{"load A", "loaded A"}));
    EXPECT_TRUE(manager->IsLoading("A"));  // until uncovered
    // No step follows this mark: the manager drops its loading state within the call.
    transition->MarkCompleteTransitionCompleted();
    EXPECT_FALSE(manager->IsLoading("A"));
    EXPECT_FALSE(manager->IsAnySceneLoadingOrUnloading()->Value());
}

TEST_F(ScreenTransitionTest, APresenterPlaysBothPhasesThroughTheirClips) {
    Platform::Engine::Scene main = engine.CreateScene("Main");
    Platform::Engine::Node& node = main.CreateRoot("Curtain");
    auto& animation = node.AddComponent<::Qor::Animations::LegacyAnimation>();
    auto& presenter = node.AddComponent<Presentation::ScreenTransitionPresenter>();
    auto cover = std::make_shared<Platform::Animation::AnimationClip>("cover");
    // The cover clip scales x from 0 to 1 in half a second and the uncover clip takes it back to
    // 0, so a final scale of 0 shows that the second clip ran to its last key.
    cover->SetCurve("localScale.x",
                    Platform::Animation::AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.0f));
    auto uncover = std::make_shared<Platform::Animation::AnimationClip>("uncover");
    uncover->SetCurve("localScale.x",
                      Platform::Animation::AnimationCurve::Linear(0.0f, 1.0f, 0.5f, 0.0f));
    presenter.SetAnimation(animation);
    presenter.SetClips(cover, uncover);
    presenter.Model().Set(transition);
    CompletionSource<> work;
    Task<void> open = transition->OpenTransition(Delay("work", work));
    Step(1);  // a quarter of the half-second cover
    EXPECT_TRUE(transition->IsStartTransitionActive().Value());
    EXPECT_TRUE(log->empty());
    // The second step brings the cover clip to its end. The presenter then marks the start phase
    // itself, and that starts the delay.
    Step(1);
    EXPECT_EQ(*log, (Log{"work"}));
    work.SetResult();
    EXPECT_TRUE(transition->IsCompleteTransitionActive().Value());
    Step(3);
    EXPECT_TRUE(open.IsCompletedSuccessfully());
    EXPECT_EQ(node.LocalScale().x, 0.0f);
}

// The asset reports the interface as its value type, not the concrete ScreenTransition.
TEST(ScreenTransitionReactiveAsset, HoldsTheTransitionUnderItsInterface) {
    EXPECT_EQ(ScreenTransitionReactiveAsset().GetValueType(), Type::Of<IScreenTransition>());
}

}  // namespace
}  // namespace Qor::SceneManagement
