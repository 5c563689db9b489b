/*
 * Checks the slider, toggle, toggle group, text input and button clicks through a simulated
 * canvas. Fixtures built on UITest place the controls at known rectangles, then the tests send
 * presses, taps, typed text or direct calls. Subscriptions write each announcement into a list, so
 * a test can see both the resulting state and which changes were announced, in what order. Setters
 * that end in WithoutNotify change the state but add nothing to those lists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "tests/platform/ui/UITestSupport.h"

namespace Qor::Platform::UI {
namespace {

using Testing::UITest;

// --- Slider -----------------------------------------------------------------------------------

struct SliderCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    float min;
    float max;
    bool wholeNumbers;
    float input;
    float value;
};

class SliderValue : public UITest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderValue, ClampsAndRounds) {
    const SliderCase& c = GetParam();
    Slider& slider = PlaceButton<Slider>(NewCanvas("Canvas").GetNode(), "Slider", {0, 0, 100, 20});
    // The limits and the rounding mode are set before the value, so the input is judged by the
    // final rules.
    slider.SetMinValue(c.min);
    slider.SetMaxValue(c.max);
    slider.SetWholeNumbers(c.wholeNumbers);
    slider.SetValue(c.input);
    EXPECT_EQ(slider.Value(), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SliderValue,
    ::testing::Values(SliderCase{"InRange", 0, 10, false, 2.5f, 2.5f},
                      SliderCase{"BelowMin", 0, 10, false, -3, 0},
                      SliderCase{"AboveMax", 0, 10, false, 12, 10},
                      SliderCase{"ReversedRange", 10, 0, false, 12, 10},
                      SliderCase{"WholeRoundsDown", 0, 10, true, 2.4f, 2},
                      SliderCase{"WholeRoundsUp", 0, 10, true, 2.6f, 3},
                      SliderCase{"WholeHalfToEven", 0, 10, true, 2.5f, 2},
                      SliderCase{"WholeHalfToEvenUp", 0, 10, true, 3.5f, 4},
                      SliderCase{"WholeClampedFirst", 0, 10, true, 10.7f, 10},
                      SliderCase{"WholeKeptInsideRange", 0.5f, 2.5f, true, 0.5f, 1},
                      SliderCase{"WholeKeptInsideAtTop", 0.5f, 2.5f, true, 2.5f, 2},
                      SliderCase{"NoWholeNumberInRange", 0.2f, 0.8f, true, 0.6f, 0.2f},
                      SliderCase{"NegativeWhole", -5, 5, true, -2.5f, -2}),
    [](const auto& info) { return std::string(info.param.name); });

// The slider spans x from 100 to 300, which the pointer tests rely on to turn a position into a
// share of the range. The value starts at 0, and the callback records announced changes.
class SliderTest : public UITest {
protected:
    void SetUp() override {
        Engine::Node& canvas = NewCanvas("Canvas").GetNode();
        slider = &PlaceButton<Slider>(canvas, "Slider", {100, 100, 200, 20});
        fill = &Place(slider->GetNode(), "Fill", {0, 0, 200, 20});
        slider->SetFillRect(fill);
        subscription = slider->OnValueChanged().Subscribe(
            [this](const float& value) { values.push_back(value); });
    }
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    std::vector<float> values;
    // Declared after values, so it is destroyed before the list its callback writes to.
    Rx::Disposable subscription;
};

// Only 4 and 3 are announced. Raising the maximum leaves the value at 0, the second 4 is no
// change, 5 is set silently and NaN is ignored. Lowering the maximum then clamps 5 to 3, which
// counts as a change.
TEST_F(SliderTest, TellsEveryChangeOnce) {
    slider->SetMaxValue(10);
    slider->SetValue(4);
    slider->SetValue(4);
    slider->SetValueWithoutNotify(5);
    slider->SetValue(std::numeric_limits<float>::quiet_NaN());
    slider->SetMaxValue(3);  // the range change clamps the value
    EXPECT_EQ(values, (std::vector<float>{4, 3}));
    EXPECT_EQ(slider->Value(), 3);
}

// The value is (x - 100) / 200 of the range: 150 gives 0.25 * 8 = 2. Beyond the right edge it
// stays at 8, and the release at the same place announces nothing more.
TEST_F(SliderTest, SetsTheValueWherePressedAndDragged) {
    slider->SetMaxValue(8);
    slider->SetWholeNumbers(true);
    Press({150, 110});  // a quarter along
    EXPECT_EQ(slider->Value(), 2);
    MoveTo({262, 110}, true);  // 81 %: 6.48 rounds to 6
    EXPECT_EQ(slider->Value(), 6);
    MoveTo({400, 110}, true);  // past the end
    Release({400, 110});
    EXPECT_EQ(slider->Value(), 8);
    EXPECT_EQ(values, (std::vector<float>{2, 6, 8}));
}

// The fill is sized by its anchors, as a fraction of its parent. From right to left the lower
// anchor moves instead, to 1 - 0.25 = 0.75; from bottom to top the fraction goes to y.
TEST_F(SliderTest, MovesTheFillWithTheValue) {
    slider->SetValue(0.25f);
    EXPECT_EQ(fill->AnchorMax(), (Vector2{0.25f, 1.0f}));
    slider->SetDirection(SliderDirection::RightToLeft);
    EXPECT_EQ(fill->AnchorMin(), (Vector2{0.75f, 0.0f}));
    EXPECT_EQ(fill->AnchorMax(), (Vector2{1.0f, 1.0f}));
    slider->SetDirection(SliderDirection::BottomToTop);
    EXPECT_EQ(fill->AnchorMax(), (Vector2{1.0f, 0.25f}));
}

TEST_F(SliderTest, IgnoresThePointerWhileNotInteractable) {
    slider->SetInteractable(false);
    // On an interactable slider this press would give 0.75.
    Press({250, 110});
    Release({250, 110});
    EXPECT_EQ(slider->Value(), 0);
}

// --- Toggle -----------------------------------------------------------------------------------

class ToggleTest : public UITest {
protected:
    // Needs the canvas from SetUp. The name is copied into the callback, so entries such as "A on"
    // tell the toggles apart.
    Toggle& NewToggle(const std::string& name, float x) {
        Toggle& toggle = PlaceButton<Toggle>(*canvas, name, {x, 0, 50, 50});
        subscriptions.push_back(toggle.OnValueChanged().Subscribe(
            [this, name](const bool& on) { events.push_back(name + (on ? " on" : " off")); }));
        return toggle;
    }
    void SetUp() override { canvas = &NewCanvas("Canvas").GetNode(); }

    Engine::Node* canvas = nullptr;
    std::vector<std::string> events;
    std::vector<Rx::Disposable> subscriptions;
};

TEST_F(ToggleTest, FlipsOnEachClickAndShowsItsCheck) {
    Toggle& toggle = NewToggle("A", 0);
    Image& check = PlaceImage(toggle.GetNode(), "Check", {10, 10, 30, 30});
    // Handing over the graphic applies the current state at once, so the check is hidden while the
    // toggle is off.
    toggle.SetGraphic(&check);
    EXPECT_FALSE(check.Enabled());
    Tap({25, 25});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(check.Enabled());
    Tap({25, 25});
    // The second tap has already switched it off, so this call announces nothing. The silent call
    // after it still shows the check.
    toggle.SetIsOn(false);
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_EQ(events, (std::vector<std::string>{"A on", "A off"}));
    EXPECT_TRUE(check.Enabled());
}

// Switching B on switches A off first, and "A off" is announced before "B on". A second tap on B
// does nothing until the group allows switching off; then no toggle is left on.
TEST_F(ToggleTest, KeepsOneOnInAGroup) {
    ToggleGroup& group = canvas->AddComponent<ToggleGroup>();
    Toggle& a = NewToggle("A", 0);
    Toggle& b = NewToggle("B", 100);
    a.SetGroup(&group);
    b.SetGroup(&group);
    Tap({25, 25});
    Tap({125, 25});
    Tap({125, 25});  // the one that is on stays on
    EXPECT_EQ(events, (std::vector<std::string>{"A on", "A off", "B on"}));
    EXPECT_TRUE(b.IsOn());
    group.SetAllowSwitchOff(true);
    Tap({125, 25});
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(ToggleTest, LeavesItsGroupWhenDestroyed) {
    ToggleGroup& group = canvas->AddComponent<ToggleGroup>();
    Toggle& a = NewToggle("A", 0);
    a.SetGroup(&group);
    a.GetNode().Destroy();
    // The group's list is examined after a frame has run, not directly after Destroy.
    Frame();
    EXPECT_TRUE(group.Toggles().empty());
}

// --- Text input -------------------------------------------------------------------------------

class TextInputTest : public UITest {
protected:
    void SetUp() override {
        Engine::Node& canvas = NewCanvas("Canvas").GetNode();
        field = &PlaceButton<TextInput>(canvas, "Field", {0, 0, 200, 40});
        label = &Place(field->GetNode(), "Text", {0, 0, 200, 40}).GetNode().AddComponent<Label>();
        field->SetTextLabel(label);
        changes = field->OnValueChanged().Subscribe(
            [this](const std::string& text) { log.push_back("changed " + text); });
        submits = field->OnSubmit().Subscribe(
            [this](const std::string& text) { log.push_back("submit " + text); });
    }
    // Feeds text and key presses to the field in a single frame, so several keys in one call are
    // handled together, in the given order.
    void Type(std::string text, std::vector<Platform::Input::Key> keys = {}) {
        Platform::Input::InputState state;
        state.textEntered = std::move(text);
        state.keysPressed = std::move(keys);
        Frame(state);
    }

    TextInput* field = nullptr;
    Label* label = nullptr;
    std::vector<std::string> log;
    Rx::Disposable changes;
    Rx::Disposable submits;
};

TEST_F(TextInputTest, TakesTypingOnlyWhileSelected) {
    Type("ignored");
    Tap({10, 10});
    // Tab and newline are dropped, which leaves five characters in one change.
    Type("h\xC3\xA9\tllo\n");
    // Backspace removes the o, two steps left put the caret after the accented letter, and Delete
    // removes the first l. The caret counts bytes: h takes one and the accented letter two, so it
    // stands at 3. Both edits fall in one frame and are announced as one change.
    Type("", {Platform::Input::Key::Backspace, Platform::Input::Key::Left,
              Platform::Input::Key::Left, Platform::Input::Key::Delete});
    EXPECT_EQ(field->Text(), "h\xC3\xA9l");
    EXPECT_EQ(field->Caret(), 3u);
    // Enter submits the text and gives up the focus, so the typing that follows is ignored.
    Type("", {Platform::Input::Key::Enter});
    Type("after");
    EXPECT_EQ(log, (std::vector<std::string>{"changed h\xC3\xA9llo", "changed h\xC3\xA9l",
                                             "submit h\xC3\xA9l"}));
    EXPECT_EQ(label->Text(), "h\xC3\xA9l");
    EXPECT_FALSE(field->IsFocused());
}

// The limit counts characters, not bytes. The stray byte FF is dropped without using up a place,
// so a, b, the two-byte letter and x fill the four places and y and z are refused.
TEST_F(TextInputTest, KeepsToItsCharacterLimitAndDropsMalformedText) {
    field->SetCharacterLimit(4);
    Tap({10, 10});
    Type("ab\xFF\xC3\xA9xyz");
    EXPECT_EQ(field->Text(), "ab\xC3\xA9x");
}

TEST_F(TextInputTest, LosesFocusWhenPressedElsewhere) {
    Tap({10, 10});
    EXPECT_TRUE(field->IsFocused());
    Tap({500, 500});
    Type("x");
    EXPECT_EQ(field->Text(), "");
}

class ButtonClicksTest : public UITest {};

// Each tap that counts is heard by the button's own subscriber first and then by the shared
// ButtonClicks stream.
TEST_F(ButtonClicksTest, EveryClickOnAnInteractableButtonIsAnnouncedAfterItsOwnHandlers) {
    Engine::Node& canvas = NewCanvas("Canvas").GetNode();
    Button& first = PlaceButton(canvas, "First", {0, 0, 100, 50});
    Button& second = PlaceButton(canvas, "Second", {200, 0, 100, 50});
    second.SetInteractable(false);
    std::vector<std::string> heard;
    auto own = first.OnClick().Subscribe([&](Rx::Unit) { heard.push_back("First"); });
    auto all = ui.ButtonClicks().Subscribe([&](Rx::Unit) { heard.push_back("any"); });
    Frame();

    Tap({50, 25});
    Tap({250, 25});       // not interactable: nothing
    Tap({500, 300});      // no button
    first.InvokeClick();  // not a player's click: its own handlers only

    EXPECT_EQ(heard, (std::vector<std::string>{"First", "any", "First"}));
}

}  // namespace
}  // namespace Qor::Platform::UI
