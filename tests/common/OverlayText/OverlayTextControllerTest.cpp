/*
 * Checks the overlay text controller as a plain stream of messages, and the asset that passes
 * messages on to whichever controller it holds. A message goes out at the moment of Add to those
 * subscribed then, and is not stored for later ones. A recorder subscribes to a controller and
 * collects what arrives, so the tests compare whole lists of text and colour.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/OverlayText/OverlayTextController.h"
#include "common/OverlayText/OverlayTextControllerReactiveAsset.h"
#include "platform/core/Color.h"
#include "platform/core/Log.h"

namespace Qor::OverlayText {
namespace {

using Signal = IOverlayTextController::OverlayTextSignal;
using Platform::Color;

// The callback writes to `seen` through `this`, so `seen` is declared first to exist before the
// subscription starts, and a recorder must stay where it was built.
struct Recorder {
    explicit Recorder(IOverlayTextController& controller)
        : subscription(
              controller.Text().Subscribe([this](const Signal& s) { seen.push_back(s); })) {}
    std::vector<Signal> seen;
    Platform::Rx::Disposable subscription;
};

TEST(OverlayTextController, AddWithoutAColourIsWhiteAndAColourIsKept) {
    OverlayTextController controller;
    Recorder recorder(controller);
    const Color tint{0.2f, 0.4f, 0.6f, 0.5f};

    controller.Add("Not enough Gems");
    controller.Add("Saved", tint);

    EXPECT_EQ(recorder.seen,
              (std::vector<Signal>{{"Not enough Gems", Color{1, 1, 1, 1}}, {"Saved", tint}}));
}

TEST(OverlayTextController, AMessageReachesOnlyTheSubscribersOfItsMoment) {
    OverlayTextController controller;
    controller.Add("before anyone listens");
    Recorder first(controller);
    controller.Add("one");
    Recorder second(controller);
    first.subscription.Dispose();
    controller.Add("two");

    EXPECT_EQ(first.seen, (std::vector<Signal>{{"one", Color::White}}));
    EXPECT_EQ(second.seen, (std::vector<Signal>{{"two", Color::White}}));
}

TEST(OverlayTextControllerReactiveAsset, AddsInWhiteToTheControllerItHolds) {
    auto controller = std::make_shared<OverlayTextController>();
    Recorder recorder(*controller);
    auto asset = ReactiveAssets::LoadAsset<OverlayTextControllerReactiveAsset>("OverlayText");
    asset->SetValue(controller);

    asset->Add("Level up");

    EXPECT_EQ(recorder.seen, (std::vector<Signal>{{"Level up", Color::White}}));
}

// Covers both ways to lack a controller: an asset loaded but given no value, and one constructed
// directly. The test before binds a controller under the same asset name, so this one relies on
// that value not outliving it.
TEST(OverlayTextControllerReactiveAsset, WithoutAControllerTheMessageIsDroppedWithAWarning) {
    Platform::LogCapture log;
    auto loaded = ReactiveAssets::LoadAsset<OverlayTextControllerReactiveAsset>("OverlayText");
    OverlayTextControllerReactiveAsset neverLoaded("OverlayText");

    loaded->Add("Level up");
    neverLoaded.Add("Saved");

    EXPECT_EQ(log.Messages(Platform::LogLevel::Warning),
              (std::vector<std::string>{
                  "No overlay text controller is bound; the message \"Level up\" is dropped.",
                  "No overlay text controller is bound; the message \"Saved\" is dropped."}));
}

}  // namespace
}  // namespace Qor::OverlayText
