#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Affine2D.h"
#include "platform/core/Vector2.h"
#include "platform/engine/Component.h"
#include "platform/engine/Node.h"
#include "platform/render/Rect.h"
#include "platform/ui/Axis.h"
#include "platform/ui/LocalRect.h"

namespace Qor::Platform::UI {

class Canvas;
class CanvasGroup;
class Graphic;
class ILayoutController;
class ILayoutElement;
class Mask;
class RectMask;
class UIGradient;
class UIComponent;
class UISystem;

// The rectangle of a UI element, placed inside the rectangle of the nearest ancestor node that
// has one (its parent rectangle). Space is the node's own: x to the right, y upwards, lengths in
// canvas units.
//
// Placement, all on demand from the current values (never stale):
//   anchor reference  min = parent.min + AnchorMin * parent.size,
//                     max = parent.min + AnchorMax * parent.size
//   size              (max - min) + SizeDelta
//   pivot position    min + (max - min) * Pivot + AnchoredPosition  (in the parent's space,
//                     whose origin is the parent's pivot)
//   Rect()            the own rectangle measured from the pivot: (-Pivot * size, size)
//   OffsetMin/Max     the lower-left and upper-right corners' distances from their anchors.
// A RectTransform without a parent rectangle (a canvas root) is SizeDelta large around its pivot;
// a root canvas sets that size from the screen.
//
// The node's transform: the RectTransform owns the node's local x and y and writes the pivot
// position there whenever one of its values is set and at every layout pass of the UI system.
// A change that someone else makes to the node's local position (a tween, a punch) is taken as
// a move of AnchoredPosition by the same amount, so both ways of moving an element agree. The
// node's rotation and scale are the element's (drawing and hit-testing follow them); z is left
// alone.
//
// Use RectTransform::Of(node) to get a node's RectTransform: it adds one when there is none.
// A node has at most one (a second one added to the same node is refused with an error in its
// OnCreate and does nothing).
class RectTransform final : public Engine::Component {
public:
    RectTransform() = default;

    // The node's RectTransform, added when it has none.
    static RectTransform& Of(Engine::Node& node);
    // The node's RectTransform, or null.
    static RectTransform* Find(const Engine::Node& node) noexcept;

    Vector2 AnchorMin() const noexcept { return anchorMin; }
    Vector2 AnchorMax() const noexcept { return anchorMax; }
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 Pivot() const noexcept { return pivot; }
    void SetPivot(Vector2 value);
    Vector2 AnchoredPosition() const noexcept;
    void SetAnchoredPosition(Vector2 value);
    Vector2 SizeDelta() const noexcept { return sizeDelta; }
    void SetSizeDelta(Vector2 value);
    Vector2 OffsetMin() const noexcept;
    Vector2 OffsetMax() const noexcept;
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    // Stretches the element over its parent rectangle with the given insets (anchors 0 and 1).
    void StretchToParent(float left = 0.0f, float bottom = 0.0f, float right = 0.0f,
                         float top = 0.0f);
    // Changes SizeDelta along `axis` so that the size becomes `size` under the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The own rectangle, measured from the pivot.
    LocalRect Rect() const;
    Vector2 Size() const { return Rect().Size(); }
    // The nearest ancestor's RectTransform, or null.
    RectTransform* ParentRect() const;
    // Where the pivot lies in the parent rectangle's space (whose origin is the parent's pivot).
    Vector2 PivotPosition() const;

    // The nearest enabled canvas on this node or an ancestor, and the outermost one.
    Canvas* GetCanvas() const;
    Canvas* RootCanvas() const;

    // Screen space is the input's: pixels, origin top-left, y downwards. Outside any canvas the
    // screen is taken as the node's world plane with y turned downwards.
    Render::Rect ScreenRect() const;
    Vector2 LocalToScreen(Vector2 local) const;
    // False (and `local` unchanged) when the element is scaled to nothing.
    bool ScreenToLocal(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;
    // The world positions of the corners (lower-left, upper-left, upper-right, lower-right),
    // through the node transforms.
    std::vector<Vector3> WorldCorners() const;

private:
    friend class UIComponent;
    friend class UISystem;
    friend class LayoutGroup;
    friend class Canvas;
    friend class Selectable;
    friend float LayoutProperty(const RectTransform&, float (ILayoutElement::*)() const, float);

    struct Parts {
        std::vector<UIComponent*> all;
        std::vector<Graphic*> graphics;
        std::vector<std::pair<UIComponent*, ILayoutElement*>> layoutElements;
        std::vector<std::pair<UIComponent*, ILayoutController*>> layoutControllers;
        Canvas* canvas = nullptr;
        CanvasGroup* group = nullptr;
        RectMask* mask = nullptr;
        Mask* stencil = nullptr;
        UIGradient* gradient = nullptr;
    };

    // What the UI system computed for this element in its latest pass.
    struct Cache {
        std::uint64_t pass = 0;
        Affine2D toScreen;
        LocalRect rect;
        Render::Rect clip;
        bool hasClip = false;
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };

    void OnCreate() override;
    void OnDestroy() override;

    void AddPart(UIComponent& part);
    void RemovePart(UIComponent& part);

    // What others moved the node since the last placement (PendingMove: 0 without a parent
    // rectangle).
    Vector2 PendingMove() const noexcept;
    Vector2 MoveSinceWritten() const noexcept;
    LocalRect RectIn(const LocalRect& parentRect) const noexcept;
    // In a parent rectangle, known to exist.
    Vector2 PivotPositionIn(const LocalRect& parentRect) const noexcept;
    Vector2 PivotPositionFor(const LocalRect& parentRect, Vector2 anchored) const noexcept;
    // Adopts a pending move and writes the pivot position for `parentRect` into the node.
    void Place(const LocalRect& parentRect);
    void PlaceNow();
    Affine2D ScreenMap() const;

    // Layout writes without placing the node (the layout pass places everything after).
    void SetLayoutAnchors(Vector2 min, Vector2 max) noexcept {
        anchorMin = min;
        anchorMax = max;
    }
    void SetLayoutAxis(Axis axis, float anchoredPosition, float size) noexcept;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 written{};  // the pivot position last written into the node
    bool duplicate = false;
    Parts parts;
    Cache cache;
};

}  // namespace Qor::Platform::UI
