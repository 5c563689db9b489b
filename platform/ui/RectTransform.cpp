/*
 * Works out where a UI element lies from its anchors, pivot, anchored position and size delta, and
 * writes the result into the node's local x and y. Setters store values and then go through
 * PlaceNow to Place, while SetLayoutAxis only stores and relies on a later Place. `written` ties
 * the two sides together: the node's distance from it is a move made by others, which the getters
 * add and Place absorbs. Rect and ScreenMap climb the parent chain on each call instead of reading
 * a stored result. The parts registered by AddPart are what the canvas lookups read.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <optional>
#include <typeinfo>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Detail/ScreenBounds.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/UIGradient.h"

namespace Qor::Platform::UI {

namespace {

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// Keeps the order of the remaining items; an item that is not in the list changes nothing.
template <class T>
void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

RectTransform& RectTransform::Of(Engine::Node& node) {
    if (RectTransform* found = Find(node)) return *found;
    return node.AddComponent<RectTransform>();
}

// Scans for the exact dynamic type, which is enough because the class is final and also makes the
// static_cast below valid. Dead components and refused duplicates are passed over, so Of adds a
// fresh RectTransform when only such ones are left.
RectTransform* RectTransform::Find(const Engine::Node& node) noexcept {
    const std::type_info& wanted = typeid(RectTransform);
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        Engine::Component& component = node.ComponentAt(i);
        const std::type_info& type = typeid(component);
        // The address comparison settles it within one program; the name comparison is for
        // type information duplicated across shared objects.
        if ((&type == &wanted || type == wanted) && component.IsAlive()) {
            auto& rect = static_cast<RectTransform&>(component);
            if (!rect.duplicate) return &rect;
        }
    }
    return nullptr;
}

void RectTransform::OnCreate() {
    if (Find(GetNode()) != this) {
        // Set before the throw, so that Find skips this component even while it still sits on the
        // node.
        duplicate = true;
        throw InvalidOperationException(
            Format("Node \"{0}\" already has a RectTransform.", GetNode().Name()));
    }
    // `written` is kept: a position the node had before the RectTransform came (written is
    // zero then) counts as a move of the anchored position, while placements the RectTransform
    // made itself before OnCreate (setters called while a scene builder runs) are its own.
}

void RectTransform::OnDestroy() {
    // The parts may outlive this component, so their back pointers are cleared first; once the
    // lists are reset there is no way left to reach them.
    for (UIComponent* part : parts.all) part->rect = nullptr;
    parts = {};
}

void RectTransform::AddPart(UIComponent& part) {
    // Registering twice is harmless: each list holds a part at most once. The casts below are
    // independent of each other because one component can fill several roles.
    if (std::find(parts.all.begin(), parts.all.end(), &part) != parts.all.end()) return;
    parts.all.push_back(&part);
    if (auto* graphic = dynamic_cast<Graphic*>(&part)) parts.graphics.push_back(graphic);
    if (auto* element = dynamic_cast<ILayoutElement*>(&part))
        parts.layoutElements.emplace_back(&part, element);
    // Inserting at the front reverses the own-size controllers among themselves: adding own-size
    // A, child-placing B and own-size C gives the order C, A, B.
    if (auto* controller = dynamic_cast<ILayoutController*>(&part)) {
        // Controllers of the element's own size run before those that place its children.
        if (controller->ControlsOwnSize())
            parts.layoutControllers.emplace(parts.layoutControllers.begin(), &part, controller);
        else
            parts.layoutControllers.emplace_back(&part, controller);
    }
    // For the single slots the first part to arrive wins; a later one of the same type does not
    // displace it.
    if (auto* canvas = dynamic_cast<Canvas*>(&part); canvas && !parts.canvas) parts.canvas = canvas;
    if (auto* group = dynamic_cast<CanvasGroup*>(&part); group && !parts.group) parts.group = group;
    if (auto* mask = dynamic_cast<RectMask*>(&part); mask && !parts.mask) parts.mask = mask;
    if (auto* stencil = dynamic_cast<Mask*>(&part); stencil && !parts.stencil)
        parts.stencil = stencil;
    if (auto* gradient = dynamic_cast<UIGradient*>(&part); gradient && !parts.gradient)
        parts.gradient = gradient;
}

void RectTransform::RemovePart(UIComponent& part) {
    Erase(parts.all, &part);
    if (auto* graphic = dynamic_cast<Graphic*>(&part)) Erase(parts.graphics, graphic);
    // The component pointer stored beside each interface pointer lets an entry be matched without
    // another cast.
    auto owned = [&part](const auto& entry) { return entry.first == &part; };
    std::erase_if(parts.layoutElements, owned);
    std::erase_if(parts.layoutControllers, owned);
    // For a part of another type the cast gives null, which equals the slot only when that is
    // already empty, so the assignment then changes nothing.
    if (parts.canvas == dynamic_cast<Canvas*>(&part)) parts.canvas = nullptr;
    if (parts.group == dynamic_cast<CanvasGroup*>(&part)) parts.group = nullptr;
    if (parts.mask == dynamic_cast<RectMask*>(&part)) parts.mask = nullptr;
    if (parts.stencil == dynamic_cast<Mask*>(&part)) parts.stencil = nullptr;
    if (parts.gradient == dynamic_cast<UIGradient*>(&part)) parts.gradient = nullptr;
}

// --- Values -----------------------------------------------------------------------------------

void RectTransform::SetAnchorMin(Vector2 value) {
    anchorMin = value;
    PlaceNow();
}

void RectTransform::SetAnchorMax(Vector2 value) {
    anchorMax = value;
    PlaceNow();
}

// Stores both anchors before placing, so the node is written once and never at a position made of
// one new and one old anchor.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    anchorMin = min;
    anchorMax = max;
    PlaceNow();
}

void RectTransform::SetPivot(Vector2 value) {
    pivot = value;
    PlaceNow();
}

Vector2 RectTransform::AnchoredPosition() const noexcept {
    return anchoredPosition + PendingMove();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    // Place adds the pending move again, so it is taken off here. With a pending move of 5,
    // setting 20 stores 15, and both the getter and Place arrive at 20.
    anchoredPosition = value - PendingMove();
    PlaceNow();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    sizeDelta = value;
    PlaceNow();
}

Vector2 RectTransform::OffsetMin() const noexcept {
    return AnchoredPosition() - Mul(sizeDelta, pivot);
}

Vector2 RectTransform::OffsetMax() const noexcept {
    return AnchoredPosition() + Mul(sizeDelta, Vector2{1.0f - pivot.x, 1.0f - pivot.y});
}

// Moves the lower-left corner and holds the upper-right one. With pivot 0.5 and offsets -50 and
// 50, a new minimum of -30 gives offset 20, size delta 80 and anchored position 10, so the maximum
// is still 10 + 40 = 50. The stored position changes by a difference, so a pending move stays
// valid and is not subtracted.
void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 offset = value - OffsetMin();
    sizeDelta -= offset;
    anchoredPosition += Mul(offset, Vector2{1.0f - pivot.x, 1.0f - pivot.y});
    PlaceNow();
}

// The mirror case: the position is weighted by the pivot itself, which holds the lower-left
// corner.
void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 offset = value - OffsetMax();
    sizeDelta += offset;
    anchoredPosition += Mul(offset, pivot);
    PlaceNow();
}

void RectTransform::StretchToParent(float left, float bottom, float right, float top) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    // Insets shrink the element, hence the negative size delta. Left 10 and right 30 with pivot
    // 0.5 give -40 and a target of 10 - 20 = -10, so the offsets come out as 10 and -30.
    sizeDelta = {-(left + right), -(bottom + top)};
    const Vector2 target{left + sizeDelta.x * pivot.x, bottom + sizeDelta.y * pivot.y};
    anchoredPosition = target - PendingMove();
    PlaceNow();
}

// Removes the share of the size that the anchors already supply. In a parent 200 wide with anchors
// 0.25 and 0.75, a size of 150 needs a delta of 50. Without a parent rectangle the delta is the
// size itself, as in Rect.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const RectTransform* parent = ParentRect();
    const Vector2 parentSize = parent ? parent->Rect().Size() : Vector2{};
    if (axis == Axis::Horizontal)
        sizeDelta.x = size - parentSize.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - parentSize.y * (anchorMax.y - anchorMin.y);
    PlaceNow();
}

// Subtracts the move that Place will add, so the element lands exactly on `position`. The node is
// not touched until then. `size` goes straight into the size delta, so it is the full size only
// where the anchors coincide on this axis.
void RectTransform::SetLayoutAxis(Axis axis, float position, float size) noexcept {
    // The layout decides the placement: what others moved is dropped at the next Place.
    if (axis == Axis::Horizontal) {
        anchoredPosition.x = position - MoveSinceWritten().x;
        sizeDelta.x = size;
    } else {
        anchoredPosition.y = position - MoveSinceWritten().y;
        sizeDelta.y = size;
    }
}

// --- Placement --------------------------------------------------------------------------------

Vector2 RectTransform::PendingMove() const noexcept {
    // Without a parent rectangle PlaceNow does not write the node, so its local position says
    // nothing about a move.
    const Engine::Node* node = &GetNode();
    if (node->Parent() == nullptr || Find(*node->Parent()) == nullptr) return {};
    return MoveSinceWritten();
}

Vector2 RectTransform::MoveSinceWritten() const noexcept {
    const Vector3 local = GetNode().LocalPosition();
    return {local.x - written.x, local.y - written.y};
}

// Anchors 0 and 1 in a parent 400 wide with size delta -40 give a width of 360, and pivot 0.5 puts
// the left edge at -180.
LocalRect RectTransform::RectIn(const LocalRect& parentRect) const noexcept {
    const Vector2 parentSize = parentRect.Size();
    const Vector2 size{(anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x,
                       (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y};
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::PivotPositionIn(const LocalRect& parentRect) const noexcept {
    return PivotPositionFor(parentRect, anchoredPosition + MoveSinceWritten());
}

// The anchored position is a parameter because Place passes one that has absorbed the pending
// move, while PivotPositionIn adds the move without storing it.
Vector2 RectTransform::PivotPositionFor(const LocalRect& parentRect,
                                        Vector2 anchored) const noexcept {
    const Vector2 parentSize = parentRect.Size();
    const Vector2 min = parentRect.Min() + Mul(anchorMin, parentSize);
    const Vector2 max = parentRect.Min() + Mul(anchorMax, parentSize);
    return min + Mul(max - min, pivot) + anchored;
}

// Recurses up to the topmost rectangle, so the cost grows with depth. Scale and rotation do not
// enter.
LocalRect RectTransform::Rect() const {
    if (const RectTransform* parent = ParentRect()) return RectIn(parent->Rect());
    return {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
}

// Looks at the direct parent node only: a node without a RectTransform in between ends the chain,
// and the element below it is treated as a root.
RectTransform* RectTransform::ParentRect() const {
    const Engine::Node* parent = GetNode().Parent();
    return parent ? Find(*parent) : nullptr;
}

Vector2 RectTransform::PivotPosition() const {
    if (const RectTransform* parent = ParentRect()) return PivotPositionIn(parent->Rect());
    return GetNode().LocalPosition().ToVector2();
}

void RectTransform::Place(const LocalRect& parentRect) {
    // Must come before the node is written, since the write wipes out the difference. If 10 was
    // written and a tween moved the node to 15, an anchored position of 10 becomes 15 and the move
    // is kept.
    anchoredPosition += MoveSinceWritten();
    const Vector2 position = PivotPositionFor(parentRect, anchoredPosition);
    Engine::Node& node = GetNode();
    node.SetLocalPosition({position.x, position.y, node.LocalPosition().z});
    // Without this the next Place would take its own write for a move by someone else and add it
    // again.
    written = position;
}

// Writes this node only; children anchored to its size keep their node positions until they are
// placed themselves.
void RectTransform::PlaceNow() {
    if (!IsAlive()) return;
    if (const RectTransform* parent = ParentRect()) Place(parent->Rect());
}

// --- Canvas and screen ------------------------------------------------------------------------

Canvas* RectTransform::GetCanvas() const {
    // Starts at this node and, unlike ParentRect, carries on past nodes without a RectTransform. A
    // disabled canvas is skipped in favour of one further up.
    for (const Engine::Node* node = &GetNode(); node != nullptr; node = node->Parent()) {
        const RectTransform* rect = Find(*node);
        if (rect && rect->parts.canvas && rect->parts.canvas->IsActiveAndEnabled())
            return rect->parts.canvas;
    }
    return nullptr;
}

Canvas* RectTransform::RootCanvas() const {
    // Overwritten at each hit on the way up, so the last one found is the outermost.
    Canvas* root = nullptr;
    for (const Engine::Node* node = &GetNode(); node != nullptr; node = node->Parent()) {
        const RectTransform* rect = Find(*node);
        if (rect && rect->parts.canvas && rect->parts.canvas->IsActiveAndEnabled())
            root = rect->parts.canvas;
    }
    return root;
}

Affine2D RectTransform::ScreenMap() const {
    const Engine::Node& node = GetNode();
    // The element's own transform applies first, then the parent's map. A canvas is asked for its
    // RootMap only at the top of the chain, so a nested canvas adds no map of its own.
    if (const RectTransform* parent = ParentRect()) {
        const Vector3 scale = node.LocalScale();
        return parent->ScreenMap() * Affine2D::TranslateRotateScale(
                                         PivotPosition(), node.LocalRotation(), {scale.x, scale.y});
    }
    if (parts.canvas && parts.canvas->IsActiveAndEnabled()) return parts.canvas->RootMap();
    // Outside a canvas: the node's world plane with y turned downwards.
    const Vector3 scale = node.LossyScale();
    const Vector3 position = node.Position();
    const Affine2D world =
        Affine2D::TranslateRotateScale(position.ToVector2(), node.Rotation(), {scale.x, scale.y});
    return Affine2D::Scale({1.0f, -1.0f}) * world;
}

Render::Rect RectTransform::ScreenRect() const { return Detail::ScreenBounds(ScreenMap(), Rect()); }

Vector2 RectTransform::LocalToScreen(Vector2 local) const { return ScreenMap().Apply(local); }

bool RectTransform::ScreenToLocal(Vector2 screen, Vector2& local) const {
    const std::optional<Affine2D> inverse = ScreenMap().Inverse();
    if (!inverse) return false;
    local = inverse->Apply(screen);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    const Affine2D map = ScreenMap();
    // An upright element is tested against the same bounds that ScreenRect returns, so the two
    // agree. For a rotated one the bounds are too large (a 100 unit square turned by 45 degrees
    // has bounds about 141 wide), so the point is taken back into local space instead.
    if (map.IsAxisAligned()) return Detail::ScreenBounds(map, Rect()).Contains(screen);
    const std::optional<Affine2D> inverse = map.Inverse();
    if (!inverse) return false;
    return Rect().Contains(inverse->Apply(screen));
}

// The rectangle comes from the current values but the transform from the node, so values stored by
// a layout write show fully only after Place.
std::vector<Vector3> RectTransform::WorldCorners() const {
    const LocalRect rect = Rect();
    const Engine::Node& node = GetNode();
    return {node.TransformPoint({rect.x, rect.y, 0.0f}),
            node.TransformPoint({rect.x, rect.YMax(), 0.0f}),
            node.TransformPoint({rect.XMax(), rect.YMax(), 0.0f}),
            node.TransformPoint({rect.XMax(), rect.y, 0.0f})};
}

}  // namespace Qor::Platform::UI
