/*
 * Follows flying icons from the controller, which picks a consumer by key, to the presenter, which
 * emits particles and keeps the total still in flight, and on to what listens to that total.
 * Controller tests use a recording consumer; presenter tests use real nodes and particles in an
 * engine stepped by hand. Steps of zero time let emission run while nothing lands, and timed steps
 * let the icons arrive. Nodes are set up while inactive, because enabling a presenter is what
 * registers it with the controller.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "common/FlyingIcons/FlyingIconsController.h"
#include "common/FlyingIcons/Presentation/FlyingIconParticles.h"
#include "common/FlyingIcons/Presentation/FlyingIconsPresenter.h"
#include "common/FlyingIcons/Presentation/FlyingIconsPresenterImpactBounce.h"
#include "common/FlyingIcons/Presentation/MultiFlyingIconsPresenter.h"
#include "common/Inventory/Inventory.h"
#include "common/Inventory/InventoryItem.h"
#include "common/Inventory/Presentation/InventoryItemPresentationConfig.h"
#include "common/Inventory/Presentation/InventoryItemPresentationProvider.h"
#include "common/Inventory/Presentation/InventoryItemPresenters.h"
#include "common/UI/MipMappedSpriteConfig.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/render/DrawList.h"
#include "platform/render/FixedAdvanceFontMetrics.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/ui/DrawContext.h"
#include "platform/ui/Label.h"
#include "platform/world/WorldServices.h"

namespace Qor::FlyingIcons {
namespace {

using Presentation::FlyingIconParticles;
using Presentation::FlyingIconsPresenter;
using Builder = Items::InventoryItemPresentationConfig::Builder;

// The rectangle covers the whole texture, so width and height alone give the icon's aspect, and
// the texture number tells sprites apart in the checks.
Platform::UI::Sprite SpriteOf(int texture, float width, float height) {
    Platform::UI::Sprite sprite;
    sprite.texture = Platform::Render::TextureId{static_cast<std::uint32_t>(texture)};
    sprite.rect = {0.0f, 0.0f, width, height};
    sprite.textureSize = {width, height};
    return sprite;
}

// Gives three situations: energy has a sprite, soft-currency has a configuration without one, and
// other types have no configuration at all.
std::shared_ptr<Items::InventoryItemPresentationProvider> Provider() {
    return std::make_shared<Items::InventoryItemPresentationProvider>(
        std::vector<std::shared_ptr<Items::InventoryItemPresentationConfig>>{
            Builder()
                .SetTypeId("energy")
                .SetSprite(std::make_shared<UI::MipMappedSpriteConfig>(SpriteOf(7, 64, 64)))
                .Build(),
            Builder().SetTypeId("soft-currency").Build()});
}

struct Shown {
    Platform::Vector3 source;
    std::int32_t amount;
    Platform::UI::Sprite icon;
};

// Keeps each call in order instead of drawing it. The using declaration keeps the base's Show
// overloads visible, which the override would otherwise hide.
class RecordingConsumer final : public IFlyingIconsConsumer {
public:
    using IFlyingIconsConsumer::Show;
    void Show(const Platform::Vector3& source, std::int32_t amount,
              const Platform::UI::Sprite& icon) override {
        shown.push_back({source, amount, icon});
    }
    std::vector<Shown> shown;
};

// Consumers of one key behave like a stack: the pop-up, added last, takes the 5 alone, and once it
// is removed the top bar takes the 6.
TEST(FlyingIconsController, TheConsumerAddedLastReceivesUntilItIsRemoved) {
    FlyingIconsController controller(Provider());
    RecordingConsumer topBar;
    RecordingConsumer popUp;
    controller.AddConsumer("soft-currency", topBar);
    controller.AddConsumer("soft-currency", popUp);

    controller.Show({1, 2, 0}, "soft-currency", 5);
    controller.RemoveConsumer("soft-currency", popUp);
    controller.Show({1, 2, 0}, "soft-currency", 6);
    controller.Show({1, 2, 0}, "gems", 7);  // no consumer: nothing

    ASSERT_EQ(popUp.shown.size(), 1u);
    EXPECT_EQ(popUp.shown[0].amount, 5);
    ASSERT_EQ(topBar.shown.size(), 1u);
    EXPECT_EQ(topBar.shown[0].amount, 6);
}

TEST(FlyingIconsController, AnInventoryItemFliesWithItsIconAndFlooredAmount) {
    FlyingIconsController controller(Provider());
    RecordingConsumer energy;
    RecordingConsumer other;
    controller.AddConsumer("energy", other);
    // Added after the other consumer, so this one is expected to receive everything sent under the
    // key.
    controller.AddConsumer("energy", energy);

    controller.ShowInventoryItem({3, 4, 0}, "energy", BigDouble(3.7));
    const Items::InventoryItem item("a", "energy", BigDouble(10));
    // The explicit key replaces the item's own type as the address. Nobody listens there, so this
    // call adds nothing and two records remain from three calls.
    controller.Show({0, 0, 0}, item, std::string("elsewhere"));
    // Without a key the item's type is the address, not its id "a". The explicit amount of 2
    // replaces the item's 10.
    controller.Show({0, 0, 0}, item, std::nullopt, 2);

    ASSERT_EQ(energy.shown.size(), 2u);
    EXPECT_EQ(energy.shown[0].amount, 3);
    EXPECT_EQ(energy.shown[0].source, (Platform::Vector3{3, 4, 0}));
    EXPECT_EQ(energy.shown[0].icon.texture, Platform::Render::TextureId{7});
    EXPECT_EQ(energy.shown[1].amount, 2);
    EXPECT_TRUE(other.shown.empty());
}

TEST(FlyingIconsController, AnItemOfATypeWithoutPresentationFliesWithTheConsumersOwnIcon) {
    FlyingIconsController controller(Provider());
    RecordingConsumer keys;
    controller.AddConsumer("gear-chest-keys", keys);
    const Items::InventoryItem item("gear-chest-keys", "gear-chest-keys", BigDouble(2));
    // The provider knows nothing of this type. The call must still reach the consumer, with an
    // invalid sprite that leaves the choice of icon to the consumer.
    EXPECT_NO_THROW(controller.Show({5, 6, 0}, item));
    ASSERT_EQ(keys.shown.size(), 1u);
    EXPECT_EQ(keys.shown[0].amount, 2);
    EXPECT_FALSE(keys.shown[0].icon.IsValid());
}

// Holds a presenter for soft-currency on a node named Counter, with its particles and a
// controller, ready to receive. Tests read the raw pointers, which belong to the node.
class FlyingIconsPresenterTest : public ::testing::Test {
protected:
    FlyingIconsPresenterTest() {
        Platform::Engine::Node& node = scene.CreateRoot("Counter");
        // Kept inactive until key, particles and model are set, since the presenter registers when
        // it is enabled.
        node.SetActive(false);
        particles = &node.AddComponent<FlyingIconParticles>();
        // One second of flight, the figure against which the timed runs below are long enough.
        particles->SetDuration(1.0f);
        presenter = &node.AddComponent<FlyingIconsPresenter>();
        presenter->SetKey("soft-currency");
        presenter->SetParticles(particles);
        presenter->Model().Set(controller);
        node.SetActive(true);
        counter = &node;
    }
    // Returns the number of new particles at each reading. The live count is read before the step,
    // so entry 0 is what Show emitted at once and entry 5 follows five steps. A difference in live
    // count equals emission only because nothing lands meanwhile.
    std::vector<int> EmittedPerFrame(int frames) {
        std::vector<int> emitted;
        int total = 0;
        for (int i = 0; i < frames; ++i) {
            const int live = particles->LiveCount();
            emitted.push_back(live - total);
            total = live;
            engine.Step(0.0f);  // frames without time: nothing lands
        }
        return emitted;
    }

    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    Platform::Engine::Scene scene = engine.CreateScene("s_TopBar");
    std::shared_ptr<FlyingIconsController> controller =
        std::make_shared<FlyingIconsController>(Provider());
    Platform::Engine::Node* counter = nullptr;
    FlyingIconParticles* particles = nullptr;
    FlyingIconsPresenter* presenter = nullptr;
};

// The particle count is capped at 50, so 120 is shared out as 120 / 50 = 2.4 for each. One worth
// per particle is queued when Show is called, before the particles have left.
TEST_F(FlyingIconsPresenterTest, ALargeAmountFliesFiftyParticlesWorthTwoPointFourEach) {
    controller->Show({0, 0, 0}, "soft-currency", 120);
    EXPECT_FLOAT_EQ(presenter->AmountPerParticle(), 2.4f);
    EXPECT_EQ(presenter->TotalOutstandingAmount().Value(), 120.0f);
    EXPECT_EQ(presenter->PendingWorthCount(), 50u);

    engine.RunFrames(61, 0.0f);  // the whole emission window, nothing landing
    EXPECT_EQ(particles->LiveCount(), 50);
    // Reports a landing by hand, which takes one worth off the queue: 120 - 2.4 = 117.6. The
    // particle itself stays in flight.
    presenter->OnParticlesLanded(1);  // one landing
    EXPECT_FLOAT_EQ(presenter->TotalOutstandingAmount().Value(), 117.6f);
    // Two seconds of time, twice the flight, so all the particles are gone and the total is
    // exactly zero, with no remainder from adding up fractions.
    engine.RunFrames(120, 1.0f / 60.0f);
    EXPECT_EQ(particles->LiveCount(), 0);
    EXPECT_EQ(presenter->TotalOutstandingAmount().Value(), 0.0f);
}

// Ten particles over a window of sixty frames leave six frames apart. Counting the frames that
// emitted catches a burst, which the sum of ten alone would not.
TEST_F(FlyingIconsPresenterTest, SmallAmountsSpreadTheirParticlesOverTheFrames) {
    controller->Show({0, 0, 0}, "soft-currency", 10);
    const auto emitted = EmittedPerFrame(61);
    int total = 0;
    int framesWithParticles = 0;
    for (const int count : emitted) {
        total += count;
        if (count > 0) ++framesWithParticles;
    }
    EXPECT_EQ(total, 10);
    EXPECT_EQ(framesWithParticles, 10);  // one every sixth frame, not all ten at the end
    EXPECT_EQ(emitted[5], 1);
}

TEST_F(FlyingIconsPresenterTest, ASingleParticleLeavesAtOnce) {
    controller->Show({0, 0, 0}, "soft-currency", 1);
    // No frame has run since the call, so the particle was emitted inside Show.
    EXPECT_EQ(particles->LiveCount(), 1);
}

TEST_F(FlyingIconsPresenterTest, TheTotalFallsAsIconsLandAndSettlesWhenTheSystemIsEmpty) {
    controller->Show({100, 0, 0}, "soft-currency", 3);
    std::vector<float> totals;
    // Subscribing delivers the current value first, which is why the list begins with 3 before any
    // icon has landed.
    auto subscription =
        presenter->TotalOutstandingAmount().Subscribe([&](float v) { totals.push_back(v); });
    // More than three seconds: enough for the last particle to leave and then complete its
    // one-second flight.
    engine.RunFrames(200, 1.0f / 60.0f);
    EXPECT_EQ(totals, (std::vector<float>{3, 2, 1, 0}));
    EXPECT_EQ(particles->LiveCount(), 0);
}

// The counter shows the owned amount less what is still flying. With 100 owned and 30 in flight it
// stays at 70, then reaches 100 once the icons have landed.
TEST_F(FlyingIconsPresenterTest, AnOwnedCounterRisesOnlyAsTheIconsArrive) {
    auto inventory = std::make_shared<Items::Inventory>();
    inventory->Add("soft-currency", BigDouble(70), "test");
    auto& node = scene.CreateRoot("Owned");
    auto& label = node.AddComponent<Platform::UI::Label>();
    auto& text = node.AddComponent<UI::TextView>();
    auto& owned = node.AddComponent<Items::OwnedInventoryItemPresenter>();
    owned.SetInventory(inventory);
    // The presenter is passed as a weak reference to a source of in-flight amounts, so the counter
    // does not keep it alive.
    owned.SetFlyingIconsPresenter(
        Platform::Engine::WeakRef<Items::IInFlightAmountSource>(*presenter));
    owned.Presenter().presentationProvider = Provider();
    owned.Presenter().texts.push_back({"{amount}", &text, {}});
    // Set after the inventory, the source and the texts; the label reads 70 straight away, without
    // a frame.
    owned.Model().Set("soft-currency");
    EXPECT_EQ(label.Text(), "70");

    // The reward is in the inventory at once; its icons are still on their way.
    inventory->Add("soft-currency", BigDouble(30), "test");
    controller->Show({100, 0, 0}, "soft-currency", 30);
    EXPECT_EQ(label.Text(), "70");
    engine.RunFrames(300, 1.0f / 60.0f);
    EXPECT_EQ(particles->LiveCount(), 0);
    EXPECT_EQ(label.Text(), "100");
}

TEST_F(FlyingIconsPresenterTest, ALandingWithoutWorthLogsTheWarning) {
    Platform::LogCapture log;
    presenter->OnParticlesLanded(1);
    EXPECT_EQ(log.Messages(Platform::LogLevel::Warning),
              std::vector<std::string>{"No particle worth to dequeue"});
    // The queue of worths was empty, so the total stays at zero and does not go negative.
    EXPECT_EQ(presenter->TotalOutstandingAmount().Value(), 0.0f);
}

// The longer side takes the base scale and the other follows in proportion: 32 by 64 at 48 gives
// 48 * 32 / 64 = 24 wide and 48 high, and the turned sprite gives the reverse.
TEST_F(FlyingIconsPresenterTest, IconsKeepTheirAspect) {
    presenter->SetBaseScale(48.0f);
    controller->Show({0, 0, 0}, "soft-currency", 1, SpriteOf(3, 32, 64));
    EXPECT_EQ(particles->StartWidth(), 24.0f);
    EXPECT_EQ(particles->StartHeight(), 48.0f);
    controller->Show({0, 0, 0}, "soft-currency", 1, SpriteOf(3, 64, 32));
    EXPECT_EQ(particles->StartWidth(), 48.0f);
    EXPECT_EQ(particles->StartHeight(), 24.0f);
}

// Tokens land on whole pixels wherever their flight has taken them, under a transform that moves
// by fractions of a pixel: the same token is the same shape from frame to frame. Both kinds, the
// icon's sprite and the round stand-in of a token without an icon.
TEST_F(FlyingIconsPresenterTest, TokensAreDrawnOnWholePixels) {
    particles->SetStartSize(22.0f, 22.0f);
    // Fractions here, in the flight time and in the transform make a whole-pixel result unlikely
    // unless the drawing rounds it.
    particles->SetShapePosition({13.37f, -4.21f});
    particles->Emit(3);
    particles->Advance(0.1234f);
    const Platform::Render::FixedAdvanceFontMetrics metrics;
    const Platform::Affine2D toScreen = Platform::Affine2D::Translation({100.3f, 50.6f});
    for (const bool withIcon : {true, false}) {
        particles->SetIcon(withIcon ? SpriteOf(5, 22, 22) : Platform::UI::Sprite{});
        Platform::Render::DrawList list;
        particles->Draw(Platform::UI::DrawContext(list, toScreen, {0, 0, 10, 10}, metrics));
        ASSERT_EQ(list.Commands().size(), 3u);
        for (const Platform::Render::DrawCommand& command : list.Commands()) {
            const Platform::Render::Rect rect = Platform::Render::Bounds(command.shape);
            EXPECT_EQ(rect.x, std::round(rect.x)) << withIcon;
            EXPECT_EQ(rect.y, std::round(rect.y)) << withIcon;
            // The size must stay exactly 22: rounding may move a token but not stretch it, as
            // rounding each edge by itself could.
            EXPECT_EQ(rect.width, 22.0f);
            EXPECT_EQ(rect.height, 22.0f);
        }
    }
}

// Disabling drops what was in flight at once, without waiting for landings, and takes the
// presenter off the controller. Enabling it again registers it once, not twice.
TEST_F(FlyingIconsPresenterTest, DisablingUnregistersAndResetsTheTotal) {
    controller->Show({0, 0, 0}, "soft-currency", 5);
    counter->SetActive(false);
    EXPECT_EQ(presenter->TotalOutstandingAmount().Value(), 0.0f);
    EXPECT_EQ(controller->ConsumerCount("soft-currency"), 0u);
    counter->SetActive(true);
    EXPECT_EQ(controller->ConsumerCount("soft-currency"), 1u);
}

TEST_F(FlyingIconsPresenterTest, AMultiPresenterKeepsAnIconOnItsSystemAndTakesTheNextForANewOne) {
    auto& node = scene.CreateRoot("Multi");
    node.SetActive(false);
    std::vector<FlyingIconsPresenter*> parts;
    std::vector<FlyingIconParticles*> systems;
    for (int i = 0; i < 2; ++i) {
        auto& child = node.CreateChild("p" + std::to_string(i));
        systems.push_back(&child.AddComponent<FlyingIconParticles>());
        parts.push_back(&child.AddComponent<FlyingIconsPresenter>());
        // The parts get a particle system but no key or model of their own; both go to the multi
        // presenter below.
        parts.back()->SetParticles(systems.back());
    }
    auto& multi = node.AddComponent<Presentation::MultiFlyingIconsPresenter>();
    multi.SetKeys({"gems", "keys"});
    multi.SetPresenters(parts);
    multi.Model().Set(controller);
    node.SetActive(true);

    // The first gems icon takes system 0 and the keys icon takes system 1. The second gems icon
    // returns to system 0, which ends with two live particles against one. Amounts of 1 leave at
    // once, so no frame is needed.
    controller->Show({0, 0, 0}, "gems", 1, SpriteOf(1, 8, 8));
    controller->Show({0, 0, 0}, "keys", 1, SpriteOf(2, 8, 8));
    controller->Show({0, 0, 0}, "gems", 1, SpriteOf(1, 8, 8));

    EXPECT_EQ(systems[0]->LiveCount(), 2);
    EXPECT_EQ(systems[1]->LiveCount(), 1);
    EXPECT_EQ(systems[1]->Icon().texture, Platform::Render::TextureId{2});
}

}  // namespace
}  // namespace Qor::FlyingIcons

namespace Qor::FlyingIcons {
namespace {

TEST(FlyingIconsPresenterImpactBounce, ALandingPunchesTheTargetAndDisablingPutsItBack) {
    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    Platform::World::WorldServices::Install(engine);
    auto scene = engine.CreateScene("s_TopBar");
    auto controller = std::make_shared<FlyingIconsController>(Provider());
    Platform::Engine::Node& counter = scene.CreateRoot("Counter");
    counter.SetActive(false);
    auto& particles = counter.AddComponent<FlyingIconParticles>();
    auto& presenter = counter.AddComponent<FlyingIconsPresenter>();
    presenter.SetKey("soft-currency");
    presenter.SetParticles(&particles);
    presenter.Model().Set(controller);
    Platform::Engine::Node& target = scene.CreateRoot("Target");
    // A resting place away from the origin, so that going back to it cannot be mistaken for a
    // reset to zero.
    target.SetLocalPosition({5.0f, 6.0f, 0.0f});
    auto& bounce = counter.AddComponent<Presentation::FlyingIconsPresenterImpactBounce>();
    bounce.SetPresenters({&presenter});
    bounce.SetBounceTarget(&target);
    // The strength lies on the y axis alone, which is why x must still be 5 while y has moved.
    bounce.SetShakeSettings({{0.0f, 10.0f, 0.0f}, 1.0f, 2, 1.0f});
    counter.SetActive(true);

    controller->Show({0, 0, 0}, "soft-currency", 2);
    engine.Step(0.1f);
    // Time has passed and icons are flying, but the bounce waits for a landing.
    EXPECT_EQ(target.LocalPosition(), (Platform::Vector3{5.0f, 6.0f, 0.0f}));  // nothing landed
    // The landing is reported by hand, so the test does not depend on the length of a flight.
    presenter.OnParticlesLanded(1);
    engine.Step(0.1f);
    engine.Step(0.1f);
    EXPECT_NE(target.LocalPosition().y, 6.0f);
    EXPECT_EQ(target.LocalPosition().x, 5.0f);

    // The target is displaced at this moment, as the check on y has shown, so disabling must
    // restore the position and not just stop the movement.
    counter.SetActive(false);
    EXPECT_EQ(target.LocalPosition(), (Platform::Vector3{5.0f, 6.0f, 0.0f}));
}

}  // namespace
}  // namespace Qor::FlyingIcons
