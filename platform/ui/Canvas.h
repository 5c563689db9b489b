#pragma once
#include <memory>

#include "platform/camera/OrthographicCamera.h"
#include "platform/core/Affine2D.h"
#include "platform/core/Vector2.h"
#include "platform/ui/UIComponent.h"

namespace Qor::Platform::UI {

enum class RenderMode {
    // Drawn over everything, in screen pixels divided by the scale factor.
    ScreenSpaceOverlay,
    // Drawn the same way, and placed in the world in front of a camera: `PlaneDistance` along z
    // from it, scaled so that the canvas covers exactly what the camera shows. World positions of
    // its elements are then world points under the camera.
    ScreenSpaceCamera,
};

// A surface the UI system draws and hit-tests: every element below it belongs to it.
//
// A root canvas (no enabled canvas on an ancestor) covers the screen: its RectTransform is made
// screen size / ScaleFactor large around a centred pivot, ScaleFactor coming from a CanvasScaler
// on the same node (1 without one). A nested canvas is laid out like any element of its parent.
//
// Sorting: the UI system draws sorting groups from the lowest SortingOrder to the highest (equal
// orders in hierarchy order: scene load order, then sibling order, depth first), and hit-tests
// them in the reverse order, so a higher order is on top. A root canvas is a sorting group; so is
// a nested canvas with OverrideSorting. A nested canvas without it is drawn with its parent, in
// hierarchy order, and its own SortingOrder does not count.
class Canvas final : public UIComponent {
public:
    RenderMode GetRenderMode() const noexcept { return renderMode; }
    void SetRenderMode(RenderMode value) noexcept { renderMode = value; }
    const std::shared_ptr<Camera::OrthographicCamera>& WorldCamera() const noexcept {
        return worldCamera;
    }
    void SetWorldCamera(std::shared_ptr<Camera::OrthographicCamera> camera) {
        worldCamera = std::move(camera);
    }
    float PlaneDistance() const noexcept { return planeDistance; }
    void SetPlaneDistance(float value) noexcept { planeDistance = value; }

    int SortingOrder() const noexcept { return sortingOrder; }
    void SetSortingOrder(int value) noexcept { sortingOrder = value; }
    bool OverrideSorting() const noexcept { return overrideSorting; }
    void SetOverrideSorting(bool value) noexcept { overrideSorting = value; }

    // No enabled canvas on an ancestor.
    bool IsRootCanvas() const;
    // Starts a sorting group of its own (root, or nested with OverrideSorting).
    bool IsSortingGroup() const { return IsRootCanvas() || overrideSorting; }
    // The order its elements are sorted by: its own for a sorting group, else the enclosing
    // group's.
    int EffectiveSortingOrder() const;

    // Screen pixels per canvas unit of the root canvas (1 before the first layout pass).
    float ScaleFactor() const;
    // The screen size of the latest layout pass.
    Vector2 ScreenSize() const noexcept { return screenSize; }

    // Points between the screen (pixels, y down) and the root canvas's space (units, y up,
    // origin at its centre).
    Vector2 ScreenToCanvas(Vector2 screen) const;
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UISystem;
    friend class RectTransform;

    // Root canvases: sizes the RectTransform for the screen and places the node.
    void FitToScreen(Vector2 screen);
    Affine2D RootMap() const;
    Canvas* Enclosing() const;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    std::shared_ptr<Camera::OrthographicCamera> worldCamera;
    float planeDistance = 100.0f;
    int sortingOrder = 0;
    bool overrideSorting = false;
    Vector2 screenSize{};
    float scaleFactor = 1.0f;
};

}  // namespace Qor::Platform::UI
