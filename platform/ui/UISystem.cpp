/*
 * Drives the UI from two frame hooks: the early one lays out the canvases, turns the input state
 * into pointer events and updates the selectables; the late one lays out again and records the
 * draw list for the backend. A layout pass flattens the canvases into groups of elements, runs the
 * layout components, then stores each element's screen map, clip and alpha in its RectTransform's
 * cache under a pass number. Recording and hit-testing read those caches, so they need a finished
 * pass first, and they walk the groups in opposite orders. Frame holds the state shared by these
 * steps and the current gesture.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/TypeName.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Detail/ScreenBounds.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Material.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UIGradient.h"

namespace Qor::Platform::UI {

namespace {

constexpr const char* LinkNodeName = "UISystem";

// Marks the engine's UI system: a component on a root node of the persistent scene.
class UISystemLink final : public Engine::Component {
public:
    // Set to null when the system is destroyed; For then ignores this marker.
    UISystem* system = nullptr;
};

// Runs `call` on every active and enabled component of `node` that implements I; an error is
// logged and the others still run.
template <class I, class F>
void Execute(Engine::Node* node, F&& call) {
    // Null is accepted, so callers can pass the result of FindHandlerNode or of an expired
    // reference directly.
    if (node == nullptr || !node->IsAlive()) return;
    // The count is read again on every turn because a handler may add or remove components during
    // the call.
    for (std::size_t i = 0; i < node->ComponentCount(); ++i) {
        Engine::Component& component = node->ComponentAt(i);
        if (!component.IsActiveAndEnabled()) continue;
        if (I* handler = dynamic_cast<I*>(&component)) {
            try {
                call(*handler);
            } catch (...) {
                Log::Exception(std::current_exception(), node->Name());
            }
        }
    }
}

// Finds the nearest node, from the given one upwards, with an active and enabled component of type
// I, or null. An inactive node is passed over and the search goes on with its parent.
template <class I>
Engine::Node* FindHandlerNode(Engine::Node* node) {
    for (; node != nullptr; node = node->Parent()) {
        if (!node->ActiveInHierarchy()) continue;
        for (std::size_t i = 0; i < node->ComponentCount(); ++i) {
            Engine::Component& component = node->ComponentAt(i);
            if (component.IsActiveAndEnabled() && dynamic_cast<I*>(&component)) return node;
        }
    }
    return nullptr;
}

Engine::Node* Alive(const Engine::WeakRef<Engine::Node>& ref) { return ref.Get(); }

Engine::WeakRef<Engine::Node> RefTo(Engine::Node* node) {
    return node ? Engine::WeakRef<Engine::Node>(*node) : Engine::WeakRef<Engine::Node>();
}

}  // namespace

// The data of the latest layout pass and of the pointer gesture. The canvas and selectable lists
// hold raw pointers, so an object must be unregistered before it goes away.
struct UISystem::Frame {
    // One entry of a tree flattened parent first. The parent is an index into the same list, -1
    // for the group's root, and end is one past the last descendant. A root with children A (which
    // has a child A1) and B is stored as root, A, A1, B with parents -1, 0, 1, 0 and ends 4, 3, 3,
    // 4.
    struct Element {
        RectTransform* rect = nullptr;
        int parent = -1;
        int end = 0;
    };
    // The elements sorted and drawn together: those of a root canvas, or of a nested canvas that
    // overrides sorting. The key gives the canvas's place in the hierarchy, the order its place in
    // drawing.
    struct Group {
        Canvas* canvas = nullptr;
        std::vector<int> key;
        int order = 0;
        bool root = true;
        std::vector<Element> elements;
    };

    std::vector<Canvas*> canvases;
    std::vector<Selectable*> selectables;
    std::vector<Group> groups;         // in hierarchy order
    std::vector<std::size_t> drawing;  // indices into groups, bottom first
    // Only the first groupCount entries of groups belong to the latest pass. Later ones are kept
    // so that their element vectors can be reused, and their contents are stale.
    std::size_t groupCount = 0;
    // Raised by each pass and copied into every cache it fills. A cache with another number was
    // not placed by the latest pass, and its values must not be used.
    std::uint64_t pass = 0;

    // The current gesture.
    PointerEventData data;
    bool pressing = false;
    // The gesture's nodes are held weakly because a handler may destroy them between the press and
    // the release.
    Engine::WeakRef<Engine::Node> pressNode;
    Engine::WeakRef<Engine::Node> clickNode;
    Engine::WeakRef<Engine::Node> dragNode;
    std::vector<Engine::WeakRef<Engine::Node>> hovered;  // the caught node, then its ancestors
    Vector2 lastPosition;
    bool pointerSeen = false;
    bool touchMode = false;
    Engine::WeakRef<Selectable> selected;

    void Visit(Group& group, RectTransform& rect, int parent);
    void RunPass(Vector2 screen, const std::vector<Engine::Scene>& scenes);
    void Layout();
    void Geometry(Group& group);
};

// --- Life -------------------------------------------------------------------------------------

UISystem::UISystem(Engine::Engine& engine, std::shared_ptr<Render::IRenderBackend> backend)
    : engine(&engine), backend(std::move(backend)), frame(std::make_unique<Frame>()) {
    // Checked before the marker node is created, so a refused second system leaves nothing behind
    // in the scene.
    if (For(engine) != nullptr)
        throw InvalidOperationException("The engine already has a UI system.");
    Engine::Node& node = engine.PersistentScene().CreateRoot(LinkNodeName);
    auto& marker = node.AddComponent<UISystemLink>();
    marker.system = this;
    link = Engine::WeakRef<Engine::Component>(marker);

    // Picks up canvases and selectables that were enabled before the system existed. Register
    // ignores duplicates, so one that is already listed is not entered twice.
    for (const Engine::Scene& scene : engine.LoadedScenes()) {
        for (Engine::Node* root : scene.RootNodes()) {
            for (Canvas* canvas : root->GetComponentsInChildren<Canvas>())
                if (canvas->IsActiveAndEnabled()) Register(*canvas);
            for (Selectable* selectable : root->GetComponentsInChildren<Selectable>())
                if (selectable->IsActiveAndEnabled()) Register(*selectable);
        }
    }

    hooks.push_back(engine.AddPhaseHook(
        Tasks::FramePhase::EarlyUpdate, [this](const Rx::FrameTick&) { BeginFrame(); },
        InputHookOrder));
    hooks.push_back(engine.AddPhaseHook(
        Tasks::FramePhase::LastPostLateUpdate, [this](const Rx::FrameTick&) { EndFrame(); },
        DrawHookOrder));
}

UISystem::~UISystem() {
    // The hooks capture this, so they are disposed of before the members they use go away.
    for (Rx::Disposable& hook : hooks) hook.Dispose();
    if (auto* marker = static_cast<UISystemLink*>(link.Get())) {
        // Cleared before the node is destroyed, so For stops returning this system even if the
        // node can still be found. The cast above relies on link being set only to a UISystemLink,
        // in the constructor.
        marker->system = nullptr;
        marker->GetNode().Destroy();
    }
}

UISystem* UISystem::For(const Engine::Engine& engine) {
    for (Engine::Node* root : engine.PersistentScene().RootNodes()) {
        // The name is only a quick filter. A root that happens to share it is still passed over
        // unless it has a marker with a live system.
        if (root->Name() != LinkNodeName) continue;
        if (auto* marker = root->GetComponent<UISystemLink>(); marker && marker->system)
            return marker->system;
    }
    return nullptr;
}

const Render::IFontMetrics& UISystem::FontMetrics() const noexcept {
    if (backend) return backend->FontMetrics();
    return defaultMetrics;
}

void UISystem::Register(Canvas& canvas) {
    auto& list = frame->canvases;
    if (std::find(list.begin(), list.end(), &canvas) == list.end()) list.push_back(&canvas);
}

void UISystem::Unregister(Canvas& canvas) { std::erase(frame->canvases, &canvas); }

void UISystem::Register(Selectable& selectable) {
    auto& list = frame->selectables;
    if (std::find(list.begin(), list.end(), &selectable) == list.end()) list.push_back(&selectable);
}

void UISystem::Unregister(Selectable& selectable) {
    std::erase(frame->selectables, &selectable);
    // The selection is dropped without OnDeselect, unlike in SetSelected.
    if (frame->selected.Get() == &selectable) frame->selected = {};
}

// --- Layout pass ------------------------------------------------------------------------------

namespace {

// Scene load index, then the sibling indices from the root down.
std::vector<int> HierarchyKey(const Engine::Node& node, const std::vector<Engine::Scene>& scenes) {
    // Built from the node upwards and then reversed. The child at index 2 of the root at index 1
    // in the first scene pushes 2, 1, 0 and gives {0, 1, 2}. Compared element by element, an
    // ancestor's key is a prefix of its descendants' keys and so sorts before them. A scene that
    // is not in the list gets the index scenes.size() and sorts last.
    std::vector<int> key;
    const Engine::Node* at = &node;
    for (; at->Parent() != nullptr; at = at->Parent())
        key.push_back(static_cast<int>(at->SiblingIndex()));
    key.push_back(static_cast<int>(at->SiblingIndex()));
    const Engine::Scene scene = at->GetScene();
    const auto found = std::find(scenes.begin(), scenes.end(), scene);
    key.push_back(static_cast<int>(found - scenes.begin()));
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

void UISystem::Frame::Visit(Group& group, RectTransform& rect, int parent) {
    // The element is remembered by index, not by reference, because the recursive calls append to
    // the same vector and may move its contents.
    const int index = static_cast<int>(group.elements.size());
    group.elements.push_back({&rect, parent, 0});
    const Engine::Node& node = rect.GetNode();
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        const Engine::Node& child = node.Child(i);
        if (!child.ActiveInHierarchy()) continue;
        RectTransform* childRect = RectTransform::Find(child);
        // A child without a RectTransform ends the walk there: its whole subtree is left out, even
        // if deeper nodes have one.
        if (childRect == nullptr) continue;
        const Canvas* canvas = childRect->parts.canvas;
        // Such a canvas forms a group of its own in RunPass; visiting it here too would place and
        // draw its subtree twice.
        if (canvas && canvas->IsActiveAndEnabled() && canvas->OverrideSorting()) continue;
        Visit(group, *childRect, index);
    }
    // Everything appended since index is a descendant, so the present size is the end of the
    // subtree.
    group.elements[static_cast<std::size_t>(index)].end = static_cast<int>(group.elements.size());
}

// Makes four sweeps over all groups. Sizes are calculated in reverse order, children before
// parents, so a parent can use its children's results; controllers run parents first, so a child
// is arranged inside a size already set. The horizontal axis is finished before the vertical one
// starts, which lets heights depend on final widths.
void UISystem::Frame::Layout() {
    auto each = [this](bool reverse, auto&& visit) {
        if (!reverse) {
            for (std::size_t g = 0; g < groupCount; ++g)
                for (const Element& element : groups[g].elements) visit(*element.rect);
        } else {
            // The index is unsigned, so it is tested before it is decremented; a condition of g >=
            // 0 would always hold.
            for (std::size_t g = groupCount; g-- > 0;)
                for (auto it = groups[g].elements.rbegin(); it != groups[g].elements.rend(); ++it)
                    visit(*it->rect);
        }
    };
    // Leaves out components that are off and logs an error, so one failing component does not stop
    // the layout of the rest.
    auto guarded = [](UIComponent* owner, auto&& call) {
        if (!owner->IsActiveAndEnabled()) return;
        try {
            call();
        } catch (...) {
            Log::Exception(std::current_exception(), owner->GetNode().Name());
        }
    };
    each(true, [&](RectTransform& rect) {
        for (const auto& [owner, element] : rect.parts.layoutElements)
            guarded(owner, [element = element] { element->CalculateLayoutInputHorizontal(); });
    });
    each(false, [&](RectTransform& rect) {
        for (const auto& [owner, controller] : rect.parts.layoutControllers)
            guarded(owner, [controller = controller] { controller->SetLayoutHorizontal(); });
    });
    each(true, [&](RectTransform& rect) {
        for (const auto& [owner, element] : rect.parts.layoutElements)
            guarded(owner, [element = element] { element->CalculateLayoutInputVertical(); });
    });
    each(false, [&](RectTransform& rect) {
        for (const auto& [owner, controller] : rect.parts.layoutControllers)
            guarded(owner, [controller = controller] { controller->SetLayoutVertical(); });
    });
}

// Fills the caches of one group. Elements are stored parent first, so a parent's cache is ready
// when its children read it. For a nested group, the enclosing group must have been through here
// before.
void UISystem::Frame::Geometry(Group& group) {
    for (Element& element : group.elements) {
        RectTransform& rect = *element.rect;
        Engine::Node& node = rect.GetNode();
        RectTransform::Cache& cache = rect.cache;
        // The root element of a root canvas takes its map from the canvas and starts with no clip,
        // full alpha and both input flags on. Nothing is inherited from nodes above it.
        if (element.parent < 0 && group.root) {
            cache.rect = rect.Rect();
            cache.toScreen = group.canvas->RootMap();
            cache.hasClip = false;
            cache.clip = {};
            cache.alpha = 1.0f;
            cache.interactable = true;
            cache.blocksRaycasts = true;
        } else {
            RectTransform::Cache inherited;
            LocalRect parentRect;
            if (element.parent >= 0) {
                RectTransform& parent =
                    *group.elements[static_cast<std::size_t>(element.parent)].rect;
                inherited = parent.cache;
                parentRect = parent.cache.rect;
            } else if (RectTransform* parent = rect.ParentRect()) {
                // A nested sorting group: its parent was placed by the enclosing group.
                if (parent->cache.pass == pass) {
                    inherited = parent->cache;
                } else {
                    // The parent was not placed in this pass, so its cache is stale. Only its map
                    // and rectangle are worked out afresh; the clip, alpha and input flags keep
                    // the defaults of Cache.
                    inherited.toScreen = parent->ScreenMap();
                    inherited.rect = parent->Rect();
                }
                parentRect = inherited.rect;
            }
            rect.Place(parentRect);
            const Vector3 scale = node.LocalScale();
            cache.rect = rect.RectIn(parentRect);
            // The local map is on the right, so a point is first taken into the parent's space and
            // from there to the screen.
            cache.toScreen =
                inherited.toScreen * Affine2D::TranslateRotateScale(
                                         rect.written, node.LocalRotation(), {scale.x, scale.y});
            cache.hasClip = inherited.hasClip;
            cache.clip = inherited.clip;
            cache.alpha = inherited.alpha;
            cache.interactable = inherited.interactable;
            cache.blocksRaycasts = inherited.blocksRaycasts;
        }
        if (const CanvasGroup* canvasGroup = rect.parts.group;
            canvasGroup && canvasGroup->IsActiveAndEnabled()) {
            // Alpha multiplies down the tree: a group of 0.5 inside another of 0.5 gives 0.25. The
            // two flags are combined with "and", so a nested group can turn them off but cannot
            // turn them on again below a group that has them off.
            cache.alpha *= canvasGroup->Alpha();
            cache.interactable = cache.interactable && canvasGroup->Interactable();
            cache.blocksRaycasts = cache.blocksRaycasts && canvasGroup->BlocksRaycasts();
        }
        if (const RectMask* mask = rect.parts.mask; mask && mask->IsActiveAndEnabled()) {
            // The clip is the screen-aligned bounding rectangle of the element, also when the
            // element is rotated. It applies to the element itself as well as to its descendants,
            // and nested masks leave only the area they share.
            const Render::Rect own = Detail::ScreenBounds(cache.toScreen, cache.rect);
            cache.clip = cache.hasClip ? Render::Rect::Intersect(cache.clip, own) : own;
            cache.hasClip = true;
        }
        // Marks the cache as valid for this pass; recording and hit-testing pass over elements
        // without this number.
        cache.pass = pass;
    }
}

// The order of steps matters: collect the groups, sort them by hierarchy, flatten them, run the
// layout components, compute the geometry, and only then derive the drawing order.
void UISystem::Frame::RunPass(Vector2 screen, const std::vector<Engine::Scene>& scenes) {
    ++pass;
    groupCount = 0;
    for (Canvas* canvas : canvases) {
        if (!canvas->IsActiveAndEnabled() || !canvas->GetNode().ActiveInHierarchy()) continue;
        const bool root = canvas->IsRootCanvas();
        // A nested canvas that does not override sorting needs no group, since Visit includes it
        // in the enclosing one.
        if (!root && !canvas->OverrideSorting()) continue;
        if (groupCount == groups.size()) groups.emplace_back();
        Group& group = groups[groupCount++];
        group.canvas = canvas;
        group.root = root;
        group.key = HierarchyKey(canvas->GetNode(), scenes);
        group.order = canvas->SortingOrder();
        group.elements.clear();
        // The root canvas is fitted first because the layout and geometry below start from its
        // rectangle.
        if (root) canvas->FitToScreen(screen);
    }
    // An enclosing canvas has to come before the canvases nested in it, because Geometry reads the
    // parent's cache when it places a nested group. The range stops at groupCount to keep stale
    // groups out.
    std::sort(groups.begin(), groups.begin() + static_cast<std::ptrdiff_t>(groupCount),
              [](const Group& a, const Group& b) { return a.key < b.key; });
    for (std::size_t g = 0; g < groupCount; ++g)
        Visit(groups[g], groups[g].canvas->GetRectTransform(), -1);
    // Runs after all groups are flattened and before any geometry, so that the caches are computed
    // from what the controllers have set.
    Layout();
    for (std::size_t g = 0; g < groupCount; ++g) Geometry(groups[g]);

    drawing.clear();
    for (std::size_t g = 0; g < groupCount; ++g) drawing.push_back(g);
    // The sort is stable, so groups of equal order keep their hierarchy order. Groups with the
    // orders 0, 5, 0 are drawn as 0, 2, 1: the last one goes below the second. Only indices are
    // sorted, which leaves groups in hierarchy order.
    std::stable_sort(drawing.begin(), drawing.end(), [this](std::size_t a, std::size_t b) {
        return groups[a].order < groups[b].order;
    });
}

void UISystem::UpdateLayout() { frame->RunPass(input.ScreenSize(), engine->LoadedScenes()); }

// --- Drawing ----------------------------------------------------------------------------------

namespace {

// Where a graphic under a mask is drawn, by the stencil comparison of its material.
Render::MaskTest TestOf(const Graphic& graphic) {
    const std::shared_ptr<const Material>& material = graphic.GetMaterialForRendering();
    // A graphic without a material counts as inside the mask.
    if (material && material->GetInt(Material::StencilComparison) ==
                        static_cast<int>(CompareFunction::NotEqual))
        return Render::MaskTest::Outside;
    return Render::MaskTest::Inside;
}

Render::LinearGradient GradientOf(const UIGradient& gradient, const Affine2D& toScreen,
                                  const LocalRect& r) {
    // The end points lie in the middle of opposite edges. For a rectangle at (0, 0), 100 wide and
    // 40 high, a vertical gradient runs from (50, 40) to (50, 0) and a horizontal one from (0, 20)
    // to (100, 20).
    const bool vertical = gradient.GetDirection() == UIGradient::Direction::Vertical;
    // Local y grows upwards: the top edge is YMax.
    const Vector2 from =
        vertical ? Vector2{r.x + r.width * 0.5f, r.YMax()} : Vector2{r.x, r.y + r.height * 0.5f};
    const Vector2 to =
        vertical ? Vector2{r.x + r.width * 0.5f, r.y} : Vector2{r.XMax(), r.y + r.height * 0.5f};
    // The end points are mapped to the screen, so the gradient turns and scales with the element.
    return Render::LinearGradient{toScreen.Apply(from), toScreen.Apply(to), gradient.Color1(),
                                  gradient.Color2()};
}

}  // namespace

// Records the groups from the bottom up using the caches of the latest pass. It computes no layout
// itself, so UpdateLayout has to come first.
void UISystem::RecordGroups(Render::DrawList& list) {
    list.SetLayer(DrawLayer);
    const Render::IFontMetrics& metrics = FontMetrics();
    const std::uint64_t pass = frame->pass;

    // Walks one group's flattened elements recursively. It holds references to the list, the
    // metrics and the elements, so it must not outlive the call that creates it.
    struct Walk {
        Render::DrawList& list;
        const Render::IFontMetrics& metrics;
        const std::vector<Frame::Element>& elements;
        std::uint64_t pass;

        // Records the siblings in [begin, end) by jumping from each element to its end; One
        // handles what lies between. With ends 4, 3, 3, 4, the range 1 to 4 visits elements 1 and
        // 3, and element 2 is reached through 1.
        void Range(int begin, int end) {
            for (int i = begin; i < end;) {
                const Frame::Element& element = elements[static_cast<std::size_t>(i)];
                One(element, i);
                i = element.end;
            }
        }

        // Records an element and then its children. Clip, alpha and mask stay pushed around the
        // children and are popped in reverse order, while the gradient covers only the element's
        // own graphics. Each push is paired with a pop under the same flag, which is read once at
        // the start.
        void One(const Frame::Element& element, int index) {
            RectTransform& rect = *element.rect;
            const RectTransform::Cache& cache = rect.cache;
            // Returning here leaves out the children too, since they are reached only through the
            // Range call below.
            if (cache.pass != pass) return;
            const RectMask* mask = rect.parts.mask;
            const bool clipped = mask && mask->IsActiveAndEnabled();
            const CanvasGroup* group = rect.parts.group;
            const bool faded = group && group->IsActiveAndEnabled() && group->Alpha() != 1.0f;
            // Only the element's own clip and alpha are pushed, because those of its ancestors are
            // already on the list's stacks. Pushing the accumulated cache.alpha would apply them
            // again: two nested groups of 0.5 would multiply 0.5 by 0.25 instead of 0.5 by 0.5.
            if (clipped) list.PushClip(Detail::ScreenBounds(cache.toScreen, cache.rect));
            if (faded) list.PushAlpha(group->Alpha());
            const Mask* stencil = rect.parts.stencil;
            const bool masking = stencil && stencil->IsActiveAndEnabled();
            const UIGradient* gradient = rect.parts.gradient;
            const bool shaded = gradient && gradient->IsActiveAndEnabled();
            if (shaded) list.PushGradient(GradientOf(*gradient, cache.toScreen, cache.rect));
            const DrawContext context(list, cache.toScreen, cache.rect, metrics);
            Graphic* maskGraphic = nullptr;
            for (Graphic* graphic : rect.parts.graphics) {
                if (!graphic->IsActiveAndEnabled()) continue;
                // The first active graphic gives the mask its shape. It is remembered even when it
                // is not to be shown, so a hidden one still masks the children.
                if (masking && maskGraphic == nullptr) {
                    maskGraphic = graphic;
                    if (!stencil->ShowMaskGraphic()) continue;
                }
                try {
                    list.SetMaskTest(TestOf(*graphic));
                    graphic->Draw(context);
                } catch (...) {
                    Log::Exception(std::current_exception(), rect.GetNode().Name());
                }
                // Reset after an error as well, so the test of one graphic does not carry over to
                // the next or to the children.
                list.SetMaskTest(Render::MaskTest::Inside);
            }
            if (shaded) list.PopGradient();
            if (masking) {
                // The element's bounds are the fallback shape. They are used when there is no
                // active graphic and also when MaskShape throws, so the PushMask below takes place
                // in either case and matches the later PopMask.
                Render::DrawShape shape =
                    Render::FilledRect{Detail::ScreenBounds(cache.toScreen, cache.rect), 0.0f};
                try {
                    if (maskGraphic) shape = maskGraphic->MaskShape(context);
                } catch (...) {
                    Log::Exception(std::current_exception(), rect.GetNode().Name());
                }
                list.PushMask(shape);
            }
            // The children start right after the element itself, and element.end bounds its
            // subtree.
            Range(index + 1, element.end);
            if (masking) list.PopMask();
            if (faded) list.PopAlpha();
            if (clipped) list.PopClip();
        }
    };

    // Later groups cover earlier ones, so this follows the sorted drawing list and not the
    // hierarchy order of groups.
    for (const std::size_t g : frame->drawing) {
        const Frame::Group& group = frame->groups[g];
        if (group.elements.empty()) continue;
        bool pushedClip = false;
        bool pushedAlpha = false;
        // A nested group is drawn outside its parents' walk, so their pushes are no longer on the
        // list. The parent's accumulated clip and alpha stand in for all of them; here, unlike in
        // One, the cached totals are the right values.
        if (!group.root) {
            // What the enclosing canvases apply above this group's root.
            if (const RectTransform* parent = group.elements.front().rect->ParentRect();
                parent && parent->cache.pass == pass) {
                if (parent->cache.hasClip) {
                    list.PushClip(parent->cache.clip);
                    pushedClip = true;
                }
                if (parent->cache.alpha != 1.0f) {
                    list.PushAlpha(parent->cache.alpha);
                    pushedAlpha = true;
                }
            }
        }
        Walk{list, metrics, group.elements, pass}.Range(0, static_cast<int>(group.elements.size()));
        if (pushedAlpha) list.PopAlpha();
        if (pushedClip) list.PopClip();
    }
}

// Records into the caller's list after a fresh layout pass; the system's own frameList is not
// touched.
void UISystem::Record(Render::DrawList& list) {
    UpdateLayout();
    RecordGroups(list);
}

// --- Hit-testing ------------------------------------------------------------------------------

std::vector<UISystem::RaycastHit> UISystem::RaycastAll(Vector2 screen) const {
    // Collects hits from the topmost down: groups, elements and graphics are all walked in the
    // reverse of drawing order. The geometry is that of the latest pass, so changes made since
    // then are not seen.
    std::vector<RaycastHit> hits;
    for (auto g = frame->drawing.rbegin(); g != frame->drawing.rend(); ++g) {
        const Frame::Group& group = frame->groups[*g];
        for (auto it = group.elements.rbegin(); it != group.elements.rend(); ++it) {
            const RectTransform& rect = *it->rect;
            const RectTransform::Cache& cache = rect.cache;
            if (cache.pass != frame->pass || !cache.blocksRaycasts) continue;
            if (cache.hasClip && !cache.clip.Contains(screen)) continue;
            // A map without an inverse, such as one with a zero scale, covers no area and cannot
            // be hit.
            const std::optional<Affine2D> inverse = cache.toScreen.Inverse();
            if (!inverse) continue;
            const Vector2 local = inverse->Apply(screen);
            // An unrotated element is tested on the screen with the same bounds as are used for
            // clipping; otherwise the point is tested in the element's local space, as its screen
            // bounds would also include the corners around it.
            const bool inside =
                cache.toScreen.IsAxisAligned()
                    ? Detail::ScreenBounds(cache.toScreen, cache.rect).Contains(screen)
                    : cache.rect.Contains(local);
            if (!inside) continue;
            for (auto graphic = rect.parts.graphics.rbegin(); graphic != rect.parts.graphics.rend();
                 ++graphic) {
                if (!(*graphic)->IsActiveAndEnabled() || !(*graphic)->RaycastTarget()) continue;
                if (!(*graphic)->IsRaycastLocationValid(local)) continue;
                // One element may add several hits, one for each graphic that accepts the point.
                hits.push_back({*graphic, &rect.GetNode(), group.order});
            }
        }
    }
    return hits;
}

// A click-through graphic catches the pointer only when its node or an ancestor has an event
// handler. Otherwise the search goes on with the hit below it. Null means that the UI does not
// catch the pointer.
Engine::Node* UISystem::PointerTarget(Vector2 screen) const {
    for (const RaycastHit& hit : RaycastAll(screen)) {
        if (!hit.graphic->ClickThrough()) return hit.node;
        if (FindHandlerNode<IEventHandler>(hit.node) != nullptr) return hit.node;
    }
    return nullptr;
}

// --- Selection --------------------------------------------------------------------------------

Selectable* UISystem::Selected() const { return frame->selected.Get(); }

void UISystem::SetSelected(Selectable* selectable) {
    Selectable* old = frame->selected.Get();
    // Selecting the same object again calls neither OnDeselect nor OnSelect.
    if (old == selectable) return;
    // Stored before the callbacks, so Selected already returns the new object while they run.
    frame->selected =
        selectable ? Engine::WeakRef<Selectable>(*selectable) : Engine::WeakRef<Selectable>();
    if (old) old->OnDeselect();
    if (selectable) selectable->OnSelect();
}

// --- The frame --------------------------------------------------------------------------------

void UISystem::BeginFrame() {
    // The layout is brought up to date before the input is processed, because hit-testing reads
    // the caches and would otherwise use the geometry of an earlier pass.
    frameList.Clear();
    UpdateLayout();
    ProcessInput();
    UpdateSelectables();
}

void UISystem::EndFrame() {
    // Laid out a second time because input handlers and the phases between the two hooks may have
    // moved or changed elements.
    UpdateLayout();
    RecordGroups(frameList);
    if (backend) backend->Render(frameList);
}

void UISystem::UpdateSelectables() {
    // Works on a copy because UpdateSelectionState may register or unregister selectables, which
    // would invalidate iterators into the list.
    const std::vector<Selectable*> current = frame->selectables;
    for (Selectable* selectable : current) {
        try {
            selectable->UpdateSelectionState();
        } catch (...) {
            Log::Exception(std::current_exception(), selectable->GetNode().Name());
        }
    }
}

// Handles one frame in a fixed order: target under the pointer, hover, press, drag, release,
// scroll, then text input. A press and a release in the same frame are therefore both handled, and
// can make a click.
void UISystem::ProcessInput() {
    Frame& f = *frame;
    const Platform::Input::InputState& state = input.state;
    const Vector2 position = state.pointerPosition;
    // Touch mode stays on after the last finger is lifted, until a press arrives without touches.
    if (!state.touches.empty())
        f.touchMode = true;
    else if (state.pointerPressed && state.touches.empty())
        f.touchMode = false;
    // Until the pointer first moves or is used, it counts as absent, so an element under the
    // initial position is not hovered.
    if (state.pointerPressed || state.pointerHeld || state.pointerReleased ||
        position != f.lastPosition)
        f.pointerSeen = true;
    // A finger exists only while it touches. In touch mode the pointer is thus absent between
    // touches, although its last position is still reported.
    const bool present = f.pointerSeen && (!f.touchMode || state.pointerHeld ||
                                           state.pointerPressed || state.pointerReleased);

    Engine::Node* caught = present ? PointerTarget(position) : nullptr;
    input.pointerOverUI = caught != nullptr;

    PointerEventData& data = f.data;
    // Needs the position of the previous frame, which is why lastPosition is updated only near the
    // end.
    data.delta = position - f.lastPosition;
    data.position = position;
    data.scrollDelta = state.scroll;
    data.hovered = caught;

    // Compares the target and its ancestors with the nodes hovered before, and reports only the
    // differences, exits before enters. When the pointer moves from child A to child B of the same
    // parent, A gets an exit and B an enter, while the parent gets neither.
    auto updateHover = [&](Engine::Node* target) {
        std::vector<Engine::Node*> chain;
        for (Engine::Node* node = target; node != nullptr; node = node->Parent())
            chain.push_back(node);
        std::vector<Engine::Node*> old;
        for (const auto& ref : f.hovered)
            if (Engine::Node* node = ref.Get()) old.push_back(node);
        for (Engine::Node* node : old)
            if (std::find(chain.begin(), chain.end(), node) == chain.end())
                Execute<IPointerExitHandler>(
                    node, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        for (Engine::Node* node : chain)
            if (std::find(old.begin(), old.end(), node) == old.end())
                Execute<IPointerEnterHandler>(
                    node, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
        // The whole chain is stored, also nodes without handlers, as the next comparison is made
        // between nodes.
        f.hovered.clear();
        for (Engine::Node* node : chain) f.hovered.push_back(RefTo(node));
    };
    updateHover(caught);

    if (state.pointerPressed) {
        // Set even when nothing was caught. The node references are then empty, and the calls made
        // for them at the release do nothing.
        f.pressing = true;
        data.pressPosition = position;
        data.eligibleForClick = true;
        data.dragging = false;
        data.useDragThreshold = true;
        // Each kind of handler is looked up by itself, so the three may be different nodes. For a
        // button inside a scrolling list, the press and click can belong to the button and the
        // drag to the list.
        Engine::Node* down = FindHandlerNode<IPointerDownHandler>(caught);
        Engine::Node* click = FindHandlerNode<IPointerClickHandler>(caught);
        Engine::Node* drag = FindHandlerNode<IDragHandler>(caught);
        // With no press handler, the click node counts as the pressed one; it then also receives
        // the pointer-up if it handles that.
        f.pressNode = RefTo(down ? down : click);
        f.clickNode = RefTo(click);
        f.dragNode = RefTo(drag);
        data.pressed = down ? down : click;
        if (down)
            Execute<IPointerDownHandler>(down,
                                         [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        Selectable* selectable = FindHandler<Selectable>(caught);
        // A press on anything but an interactable selectable, empty space included, clears the
        // selection.
        SetSelected(selectable && selectable->IsInteractable() ? selectable : nullptr);
        // Called after useDragThreshold was set to true above, so a handler can turn the threshold
        // off for this gesture.
        if (drag)
            Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) {
                h.OnInitializePotentialDrag(data);
            });
    }

    // The frame of the release neither begins nor continues a drag.
    if (f.pressing && state.pointerHeld && !state.pointerReleased && data.delta != Vector2{}) {
        if (Engine::Node* drag = Alive(f.dragNode)) {
            if (!data.dragging) {
                const Vector2 moved = position - data.pressPosition;
                // Measured from the press position, not from the previous frame, so slow movement
                // adds up. Squares are compared to avoid a square root, and reaching the threshold
                // exactly is enough.
                if (!data.useDragThreshold ||
                    moved.LengthSquared() >= DragThreshold * DragThreshold) {
                    data.dragging = true;
                    Execute<IBeginDragHandler>(drag,
                                               [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
                    Engine::Node* pressed = Alive(f.pressNode);
                    // When another node takes the drag, the pressed one gets its pointer-up now
                    // and can no longer be clicked. Clearing pressNode prevents a second
                    // pointer-up at the release. If both are the same node, the press goes on and
                    // may still end in a click.
                    if (pressed != drag) {
                        Execute<IPointerUpHandler>(
                            pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
                        data.eligibleForClick = false;
                        f.pressNode = {};
                        data.pressed = nullptr;
                    }
                }
            }
            // Tested separately, so the frame that begins a drag also sends its first OnDrag.
            if (data.dragging)
                Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
        }
    }

    if (f.pressing && state.pointerReleased) {
        // The order is pointer-up, click, end of drag. The gesture data is reset only afterwards,
        // so these handlers still see whether a drag was under way.
        Execute<IPointerUpHandler>(Alive(f.pressNode),
                                   [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        Engine::Node* clickUnder = FindHandlerNode<IPointerClickHandler>(caught);
        Engine::Node* click = Alive(f.clickNode);
        // A click needs the same handler node at the press and at the release. Pressing on a
        // button's label and releasing on its icon still counts, as both lead up to the button.
        if (data.eligibleForClick && click != nullptr && click == clickUnder)
            Execute<IPointerClickHandler>(click,
                                          [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        if (data.dragging)
            Execute<IEndDragHandler>(Alive(f.dragNode),
                                     [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        f.pressing = false;
        data.dragging = false;
        data.eligibleForClick = false;
        data.pressed = nullptr;
        f.pressNode = {};
        f.clickNode = {};
        f.dragNode = {};
        // A lifted finger hovers over nothing, so the exits are sent in this frame instead of the
        // next.
        if (f.touchMode && !state.pointerHeld) updateHover(nullptr);
    }

    // The scroll goes to the nearest handler at or above the caught node, whether or not a button
    // is held.
    if (state.scroll != Vector2{} && caught != nullptr) {
        Execute<IScrollHandler>(FindHandlerNode<IScrollHandler>(caught),
                                [&](IScrollHandler& h) { h.OnScroll(data); });
    }
    f.lastPosition = position;

    // Read after the press was handled, so a field selected in this frame already receives this
    // frame's input.
    if (auto* field = dynamic_cast<TextInput*>(Selected())) {
        try {
            field->ProcessInput(state);
        } catch (...) {
            Log::Exception(std::current_exception(), field->GetNode().Name());
        }
    }
}

}  // namespace Qor::Platform::UI
