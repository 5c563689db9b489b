/*
 * Tests how raw mouse, touch, key and window events become the input state that a frame reads.
 * Each test feeds events to an InputCollector between calls of BeginFrame and reads State in
 * between. BeginFrame is what separates one frame from the next: it drops one-frame facts such as
 * a press or a scroll, and moves touches on to their next phase. Facts that last, such as held
 * keys, the screen size and a quit request, are carried over. The pointer sequences are a table in
 * which letters stand for events.
 */
#include "platform/input/InputCollector.h"

#include <gtest/gtest.h>

#include <ostream>

namespace Qor::Platform::Input {
namespace {

// What the state must say at the end of one frame. The first field is a lasting condition, the
// other two are true just in the frame of the change. A click inside one frame, "du", therefore
// gives false, true, true: it is no longer held, yet both changes are reported.
struct PointerFrame {
    bool held;
    bool pressed;
    bool released;
};

struct PointerCase {
    const char* name;
    // Events per frame: 'd' mouse down, 'u' mouse up, 'b' finger 1 began, 'e' finger 1 ended,
    // 'B' finger 2 began, 'E' finger 2 ended.
    std::vector<std::string> frames;
    // Needs one entry per entry of frames, because the test indexes both lists with the same
    // number. The order inside an entry is held, pressed, released.
    std::vector<PointerFrame> expected;
};

// Lets GoogleTest print the case by its name in failure messages.
void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }

class PointerSequence : public ::testing::TestWithParam<PointerCase> {};

// Plays all events of a frame before reading the state once, so the expected values are the
// combined outcome of the frame and not of its last event.
TEST_P(PointerSequence, ReportsPressAndReleaseInTheirFrames) {
    InputCollector input;
    const auto& c = GetParam();
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
        // Has to come before the frame's events, since it clears the press and release flags of
        // the frame before.
        input.BeginFrame();
        for (char e : c.frames[f]) {
            switch (e) {
                case 'd':
                    input.PointerDown({1, 1});
                    break;
                case 'u':
                    input.PointerUp({1, 1});
                    break;
                case 'b':
                    input.TouchBegan(1, {2, 2});
                    break;
                case 'e':
                    input.TouchEnded(1, {2, 2});
                    break;
                case 'B':
                    input.TouchBegan(2, {3, 3});
                    break;
                case 'E':
                    input.TouchEnded(2, {3, 3});
                    break;
            }
        }
        const auto& s = input.State();
        // Adds the frame index to failures of the three checks below, which would otherwise look
        // the same for every frame.
        SCOPED_TRACE("frame " + std::to_string(f));
        EXPECT_EQ(s.pointerHeld, c.expected[f].held);
        EXPECT_EQ(s.pointerPressed, c.expected[f].pressed);
        EXPECT_EQ(s.pointerReleased, c.expected[f].released);
    }
}

// The last two cases show that mouse and fingers share one pointer, which is pressed by the first
// contact and released by the last. In "b", "d", "e", "u" the finger presses in frame 0, the mouse
// joins in frame 1 without a second press, the finger lifts in frame 2 while the mouse still
// holds, and the release comes in frame 3.
INSTANTIATE_TEST_SUITE_P(
    Events, PointerSequence,
    ::testing::Values(PointerCase{"ClickOverFrames",
                                  {"d", "", "u", ""},
                                  {{true, true, false},
                                   {true, false, false},
                                   {false, false, true},
                                   {false, false, false}}},
                      PointerCase{"ClickWithinOneFrame",
                                  {"du", ""},
                                  {{false, true, true}, {false, false, false}}},
                      PointerCase{"UpWithoutDownIsIgnored", {"u"}, {{false, false, false}}},
                      PointerCase{"FingerDrivesThePointer",
                                  {"b", "e"},
                                  {{true, true, false}, {false, false, true}}},
                      PointerCase{"SecondFingerDoesNotPress",
                                  {"b", "B", "E", "e"},
                                  {{true, true, false},
                                   {true, false, false},
                                   {true, false, false},
                                   {false, false, true}}},
                      PointerCase{"MouseWhileFingerDownDoesNotPressTwice",
                                  {"b", "d", "e", "u"},
                                  {{true, true, false},
                                   {true, false, false},
                                   {true, false, false},
                                   {false, false, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputCollector, TouchesAdvanceThroughTheirPhases) {
    InputCollector input;
    input.BeginFrame();
    input.TouchBegan(7, {10, 10});
    EXPECT_EQ(input.State().TouchCount(), 1);
    EXPECT_TRUE(input.State().FirstTouchBegan());

    // A touch that began in the last frame and has not moved since becomes Stationary here, so it
    // counts as begun for one frame.
    input.BeginFrame();
    EXPECT_EQ(input.State().touches[0].phase, TouchPhase::Stationary);
    EXPECT_FALSE(input.State().FirstTouchBegan());
    input.TouchMoved(7, {12, 10});
    EXPECT_EQ(input.State().touches[0].phase, TouchPhase::Moved);
    // The finger also moves the pointer, so code that reads just the pointer position works with
    // touch as well.
    EXPECT_EQ(input.State().pointerPosition, (Vector2{12, 10}));

    input.BeginFrame();
    input.TouchEnded(7, {13, 10});
    EXPECT_EQ(input.State().TouchCount(), 1);  // still listed in the frame it lifted
    EXPECT_EQ(input.State().touches[0].phase, TouchPhase::Ended);

    input.BeginFrame();
    EXPECT_EQ(input.State().TouchCount(), 0);
}

// Both events arrive in one frame, but the state shows one phase per touch. The beginning is
// reported first and the cancellation is held back until the next frame, so code that polls once
// per frame sees both. The touch is gone one frame after that.
TEST(InputCollector, ATapWithinOneFrameReadsBeganThenEnded) {
    InputCollector input;
    input.BeginFrame();
    input.TouchBegan(1, {5, 5});
    input.TouchCanceled(1, {5, 5});
    EXPECT_TRUE(input.State().FirstTouchBegan());
    input.BeginFrame();
    ASSERT_EQ(input.State().TouchCount(), 1);
    EXPECT_EQ(input.State().touches[0].phase, TouchPhase::Canceled);
    input.BeginFrame();
    EXPECT_EQ(input.State().TouchCount(), 0);
}

TEST(InputCollector, EscapeIsTheBackKeyOncePerPress) {
    InputCollector input;
    input.BeginFrame();
    input.KeyDown(Key::Escape);
    EXPECT_TRUE(input.State().backPressed);
    EXPECT_TRUE(input.State().KeyPressed(Key::Escape));
    input.BeginFrame();
    // The second argument marks a repeat sent by a key that is kept down. It must not count as a
    // new press, while the key goes on being held.
    input.KeyDown(Key::Escape, true);  // auto-repeat
    EXPECT_FALSE(input.State().backPressed);
    EXPECT_TRUE(input.State().KeyHeld(Key::Escape));
    input.KeyUp(Key::Escape);
    // A key-up takes effect at once, without waiting for the next BeginFrame.
    EXPECT_FALSE(input.State().KeyHeld(Key::Escape));
}

// The key goes down before the frame begins and is still held after BeginFrame, so it is the loss
// of focus that lets it go. The key-up may never arrive once another window has the focus, and the
// key would then stay held.
TEST(InputCollector, LosingFocusReleasesHeldKeys) {
    InputCollector input;
    input.KeyDown(Key::Left);
    input.BeginFrame();
    input.FocusChanged(false);
    EXPECT_TRUE(input.State().focusChanged);
    EXPECT_FALSE(input.State().hasFocus);
    EXPECT_FALSE(input.State().KeyHeld(Key::Left));
}

TEST(InputCollector, FrameEventsClearButScreenAndQuitStay) {
    InputCollector input({540, 960});
    input.BeginFrame();
    input.Resized({600, 960});
    input.Scrolled({0, 1});
    // Scroll events within a frame add up: 1 and 2 give 3.
    input.Scrolled({0, 2});
    // The two escaped bytes are one accented letter in UTF-8; the text must come through byte for
    // byte.
    input.TextEntered("h\xC3\xA9");
    input.QuitRequested();
    EXPECT_TRUE(input.State().screenResized);
    EXPECT_EQ(input.State().scroll, (Vector2{0, 3}));
    EXPECT_EQ(input.State().textEntered, "h\xC3\xA9");
    input.BeginFrame();
    EXPECT_FALSE(input.State().screenResized);
    EXPECT_EQ(input.State().scroll, (Vector2{0, 0}));
    EXPECT_EQ(input.State().textEntered, "");
    EXPECT_EQ(input.State().screenSize, (Vector2{600, 960}));
    EXPECT_TRUE(input.State().quitRequested);
    // An event that repeats the current size is not a resize. The first one counted because it
    // changed the width from 540 to 600.
    input.Resized({600, 960});
    EXPECT_FALSE(input.State().screenResized);
}

}  // namespace
}  // namespace Qor::Platform::Input
