#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/InputState.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

// Readable values in test failures.
namespace Qor::Platform {
inline void PrintTo(const Vector2& v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ")";
}
namespace Render {
inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
}  // namespace Render
namespace UI {
inline void PrintTo(const LocalRect& r, std::ostream* out) {
    *out << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
}  // namespace UI
}  // namespace Qor::Platform

namespace Qor::Platform::UI::Testing {

// An engine with one scene "Main", a UI system drawing to a null backend and an 800 x 600
// screen. Elements placed with Place() sit at a screen rectangle given top-left and size, as long
// as their parent is a root canvas of scale 1 (or an element at the screen origin).
class UITest : public ::testing::Test {
protected:
    static constexpr float Dt = 1.0f / 60.0f;
    static constexpr Vector2 Screen{800.0f, 600.0f};

    UITest() { ui.GetInput().SetDefaultScreenSize(Screen); }

    Canvas& NewCanvas(const std::string& name, int sortingOrder = 0) {
        Engine::Node& node = main.CreateRoot(name);
        auto& canvas = node.AddComponent<Canvas>();
        canvas.SetSortingOrder(sortingOrder);
        return canvas;
    }

    // A child of `parent` covering the screen rectangle `rect` (top-left corner and size).
    static RectTransform& Place(Engine::Node& parent, const std::string& name, Render::Rect rect) {
        Engine::Node& node = parent.CreateChild(name);
        RectTransform& transform = RectTransform::Of(node);
        transform.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        transform.SetPivot({0.0f, 1.0f});
        transform.SetSizeDelta({rect.width, rect.height});
        transform.SetAnchoredPosition({rect.x, -rect.y});
        return transform;
    }

    static Image& PlaceImage(Engine::Node& parent, const std::string& name, Render::Rect rect,
                             Color color = Color::White) {
        Image& image = Place(parent, name, rect).GetNode().AddComponent<Image>();
        image.SetColor(color);
        return image;
    }

    template <class T = Button>
    static T& PlaceButton(Engine::Node& parent, const std::string& name, Render::Rect rect) {
        Engine::Node& node = PlaceImage(parent, name, rect).GetNode();
        return node.AddComponent<T>();
    }

    // One frame with `state` as its input (the screen size filled in).
    void Frame(Platform::Input::InputState state = {}) {
        if (state.screenSize == Vector2{}) state.screenSize = Screen;
        ui.GetInput().SetState(std::move(state));
        engine.Step(Dt);
    }

    static Platform::Input::InputState Pointer(Vector2 at, bool pressed, bool held, bool released) {
        Platform::Input::InputState state;
        state.pointerPosition = at;
        state.pointerPressed = pressed;
        state.pointerHeld = held;
        state.pointerReleased = released;
        return state;
    }
    void MoveTo(Vector2 at, bool held = false) { Frame(Pointer(at, false, held, false)); }
    void Press(Vector2 at) { Frame(Pointer(at, true, true, false)); }
    void Release(Vector2 at) { Frame(Pointer(at, false, false, true)); }
    // A press and a release between two frames.
    void Tap(Vector2 at) { Frame(Pointer(at, true, false, true)); }

    std::string TargetName(Vector2 at) const {
        const Engine::Node* node = ui.PointerTarget(at);
        return node ? node->Name() : "";
    }

    std::shared_ptr<Tasks::ManualRealTimeClock> clock =
        std::make_shared<Tasks::ManualRealTimeClock>();
    Engine::Engine engine{clock};
    Engine::Scene main = engine.CreateScene("Main");
    std::shared_ptr<Render::NullRenderBackend> backend =
        std::make_shared<Render::NullRenderBackend>();
    UISystem ui{engine, backend};
};

}  // namespace Qor::Platform::UI::Testing
