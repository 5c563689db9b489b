/*
 * Sizes and places a root canvas for the screen and converts points between screen pixels and
 * canvas units. Enabling registers the canvas with the UI system and fits a root at once;
 * FitToScreen stores the factor and screen size that the conversions read later. Nested canvases
 * climb through Enclosing to the root, whose values count.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/Engine.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace Qor::Platform::UI {

// Starts at the parent, so a canvas never finds itself; disabled or inactive canvases are passed
// over.
Canvas* Canvas::Enclosing() const {
    for (const Engine::Node* node = GetNode().Parent(); node != nullptr; node = node->Parent()) {
        const RectTransform* rect = RectTransform::Find(*node);
        if (rect && rect->parts.canvas && rect->parts.canvas->IsActiveAndEnabled())
            return rect->parts.canvas;
    }
    return nullptr;
}

bool Canvas::IsRootCanvas() const { return Enclosing() == nullptr; }

// Climbs until a canvas overrides sorting or has none around it: a plain canvas of order 5 inside
// a root of order 2 yields 2.
int Canvas::EffectiveSortingOrder() const {
    const Canvas* canvas = this;
    while (!canvas->overrideSorting) {
        const Canvas* outer = canvas->Enclosing();
        if (outer == nullptr) break;
        canvas = outer;
    }
    return canvas->sortingOrder;
}

float Canvas::ScaleFactor() const {
    const Canvas* root = this;
    while (const Canvas* outer = root->Enclosing()) root = outer;
    return root->scaleFactor;
}

Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
    const Canvas* root = this;
    while (const Canvas* outer = root->Enclosing()) root = outer;
    // With a 1080x1920 screen and factor 2, the top-left pixel (0, 0) maps to (-270, 480).
    return {(screen.x - root->screenSize.x * 0.5f) / root->scaleFactor,
            (root->screenSize.y * 0.5f - screen.y) / root->scaleFactor};
}

Vector2 Canvas::CanvasToScreen(Vector2 canvasPoint) const {
    const Canvas* root = this;
    while (const Canvas* outer = root->Enclosing()) root = outer;
    return {root->screenSize.x * 0.5f + canvasPoint.x * root->scaleFactor,
            root->screenSize.y * 0.5f - canvasPoint.y * root->scaleFactor};
}

void Canvas::FitToScreen(Vector2 screen) {
    const CanvasScaler* scaler = GetNode().GetComponent<CanvasScaler>();
    // Set before the size and placement below, which both divide or multiply by it.
    scaleFactor = scaler && scaler->Enabled() ? scaler->FactorFor(screen) : 1.0f;
    screenSize = screen;
    RectTransform& rect = GetRectTransform();
    rect.pivot = {0.5f, 0.5f};
    rect.sizeDelta = {screen.x / scaleFactor, screen.y / scaleFactor};

    Engine::Node& node = GetNode();
    node.SetLocalRotation(0.0f);
    if (renderMode == RenderMode::ScreenSpaceCamera && worldCamera) {
        const Vector2 position = worldCamera->Position();
        // World units per canvas unit: a view 10 high over 1920 pixels at factor 2 gives 10 / 960.
        // A screen without height takes 1 and avoids dividing by zero.
        const float unit =
            screen.y > 0.0f ? worldCamera->VisibleSize().y / (screen.y / scaleFactor) : 1.0f;
        node.SetPosition({position.x, position.y, planeDistance});
        node.SetLocalScale({unit, unit, 1.0f});
    } else {
        node.SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
        node.SetLocalScale({scaleFactor, scaleFactor, 1.0f});
    }
}

Affine2D Canvas::RootMap() const {
    return {scaleFactor, 0.0f, 0.0f, -scaleFactor, screenSize.x * 0.5f, screenSize.y * 0.5f};
}

void Canvas::OnEnable() {
    if (UISystem* system = GetUISystem()) {
        system->Register(*this);
        if (IsRootCanvas()) FitToScreen(system->GetInput().ScreenSize());
    }
}

void Canvas::OnDisable() {
    if (UISystem* system = GetUISystem()) system->Unregister(*this);
}

}  // namespace Qor::Platform::UI
