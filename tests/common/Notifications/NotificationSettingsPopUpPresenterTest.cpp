/*
 * Runs the settings pop-up presenter on a small node tree with a fake controller behind it. Values
 * flow from the controller's flags into the toggle, the permission objects and the canvas group,
 * while toggle changes and button clicks flow back as calls. The test goes through the permission
 * states in order: not asked, asked without a grant, and granted.
 */
#include "common/Notifications/Presentation/NotificationSettingsPopUpPresenter.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/rx/ReactiveCollection.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Toggle.h"

namespace Qor::Notifications::Presentation {
namespace {

// Stands in for the controller with flags that the test sets directly. It records the calls it
// receives, so the test can tell a change made through the toggle from one made through a flag.
class FakeSettings final : public INotificationSettingsController {
public:
    Platform::Rx::IReadOnlyReactiveProperty<bool>& HasSystemPermission() override {
        return permission;
    }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& HasRequestedSystemPermission() override {
        return requested;
    }
    Platform::Rx::IReadOnlyReactiveCollection<std::string>& DisallowedNotifications() override {
        return disallowed;
    }
    void RequestSystemPermission() override { ++requests; }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsNotificationAllowed(
        const std::string& id) override {
        // The flag is created as false on the first request for an id and kept behind a pointer,
        // so the returned reference stays valid while more ids are added.
        auto& flag = flags[id];
        if (!flag) flag = std::make_unique<Platform::Rx::ReactiveProperty<bool>>(false);
        return *flag;
    }
    void Allow(const std::string& id) override {
        calls.push_back("allow " + id);
        // at() throws for an id whose flag was not asked for before, so the presenter has to fetch
        // the flag before it forwards a change.
        flags.at(id)->Set(true);
    }
    void Disallow(const std::string& id) override {
        calls.push_back("disallow " + id);
        flags.at(id)->Set(false);
    }

    Platform::Rx::ReactiveProperty<bool> permission{false};
    Platform::Rx::ReactiveProperty<bool> requested{false};
    Platform::Rx::ReactiveCollection<std::string> disallowed;
    std::map<std::string, std::unique_ptr<Platform::Rx::ReactiveProperty<bool>>> flags;
    std::vector<std::string> calls;
    int requests = 0;
};

TEST(NotificationSettingsPopUpPresenter, FollowsTheFlagsAndForwardsThePlayersChanges) {
    Platform::Engine::Engine engine;
    auto scene = engine.CreateScene("s_NotificationSettings");
    auto& root = scene.CreateRoot("PopUp");
    // The node stays inactive while the presenter gets its references and model, so that
    // activation finds all of them in place.
    root.SetActive(false);
    auto& toggle = root.AddComponent<Platform::UI::Toggle>();
    auto& group = root.AddComponent<Platform::UI::CanvasGroup>();
    auto& button = root.AddComponent<Platform::UI::Button>();
    auto& request = scene.CreateRoot("Request");
    auto& afterCancel = scene.CreateRoot("AfterCancel");
    auto& presenter = root.AddComponent<NotificationSettingsPopUpPresenter>();
    presenter.entries = {{"events", &toggle}};
    presenter.requestPermissionObjects = {&request};
    presenter.requestPermissionAfterCancelObjects = {&afterCancel};
    presenter.togglesCanvasGroup = &group;
    presenter.requestPermissionButtons = {&button};
    auto settings = std::make_shared<FakeSettings>();
    // Starts the toggle opposite to the flag, which is false. The later check for an off toggle
    // then proves that the presenter wrote the value.
    toggle.SetIsOnWithoutNotify(true);
    presenter.Model().Set(settings);
    root.SetActive(true);

    EXPECT_FALSE(toggle.IsOn());
    EXPECT_TRUE(request.ActiveSelf());
    EXPECT_FALSE(afterCancel.ActiveSelf());
    // The canvas group is enabled while the permission is missing and disabled once it is granted.
    EXPECT_TRUE(group.Enabled());

    // Once a request has been made without a grant, the first object gives way to the after-cancel
    // one.
    settings->requested.Set(true);
    EXPECT_FALSE(request.ActiveSelf());
    EXPECT_TRUE(afterCancel.ActiveSelf());
    button.InvokeClick();
    EXPECT_EQ(settings->requests, 1);

    settings->permission.Set(true);
    EXPECT_FALSE(afterCancel.ActiveSelf());
    EXPECT_FALSE(group.Enabled());

    // SetIsOn notifies, unlike the silent setter used above, so these two changes count as the
    // player's and reach the controller as one allow and one disallow.
    toggle.SetIsOn(true);
    toggle.SetIsOn(false);
    settings->flags.at("events")->Set(true);  // the presenter's own update calls nothing
    EXPECT_TRUE(toggle.IsOn());
    // Still two calls: had the flag change above been forwarded, a second "allow events" would
    // stand at the end.
    EXPECT_EQ(settings->calls, (std::vector<std::string>{"allow events", "disallow events"}));
}

}  // namespace
}  // namespace Qor::Notifications::Presentation
