#pragma once
#include <memory>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/engine/Forward.h"
#include "platform/engine/Node.h"
#include "platform/engine/WeakRef.h"
#include "platform/render/DrawList.h"
#include "platform/render/FixedAdvanceFontMetrics.h"
#include "platform/render/IFontMetrics.h"
#include "platform/render/IRenderBackend.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Unit.h"
#include "platform/ui/Input.h"
#include "platform/ui/PointerEventData.h"

namespace Qor::Platform::UI {

class Canvas;
class Graphic;
class Selectable;

// The UI kit's per-engine system: lays out, hit-tests, delivers pointer events and draws every
// canvas of its engine. One per engine at most; canvases and selectables find it through the
// engine (UISystem::For). It may be destroyed before or after its engine.
//
// Each frame, through the engine's phase hooks:
//   start of the frame (EarlyUpdate, order InputHookOrder): the frame draw list is cleared; a
//     layout pass runs; the frame's input (Input::State) is hit-tested and its pointer events
//     delivered; the selectables' states are brought up to date;
//   end of the frame (LastPostLateUpdate, order DrawHookOrder): a layout pass runs, every canvas
//     is recorded into the frame draw list on DrawLayer, and the list is handed to the render
//     backend when there is one. Others may record into the frame draw list during the frame
//     (world drawing on lower layers).
//
// Layout pass: root canvases are fitted to the screen; the layout elements of every canvas are
// calculated (children first) and the layout controllers set (parents first), horizontally then
// vertically; every element's node is placed and its screen map, clip, alpha and flags are
// worked out. Nodes without a RectTransform, and what lies below them, are not part of a canvas.
//
// Drawing: sorting groups (see Canvas) from the lowest order to the highest; within a group in
// hierarchy order, each node's graphics in attach order before its children; a RectMask clips
// its subtree, a CanvasGroup's alpha is pushed over its subtree.
//
// Hit-testing: the groups from the top down and within each the elements in reverse drawing
// order; an element is hit when it has an active and enabled raycast-target graphic, no canvas
// group above blocks raycasts, and the point is inside its rectangle and every mask above it.
// The first hit that is not click-through, or that (on its node or an ancestor) handles pointer
// events, catches the pointer.
//
// Gestures (one pointer): the node that caught the pointer is hovered (enter and exit go to the
// handlers on it and its ancestors that gain or lose the hover). A press finds the down handler
// (or else the click handler), the click handler and the drag handler above the caught node, and
// selects the pressed selectable (or clears the selection). While the pointer is held, a drag
// begins once it has moved DragThreshold pixels from the press (at once for a handler that
// clears useDragThreshold); a drag taken by another handler than the pressed one sends that one
// its pointer up and cancels the click. A release sends pointer up to the pressed handler, a
// click when the release is over the same click handler and the click was not cancelled, and
// the end of the drag. The wheel goes to the scroll handler above the hovered node. The
// selected text input takes the frame's typed text and keys.
class UISystem {
public:
    static constexpr int InputHookOrder = -1000;
    static constexpr int DrawHookOrder = 1000;
    static constexpr int DrawLayer = 1000;
    static constexpr float DragThreshold = 10.0f;

    // `backend` (may be null) receives the frame draw list and gives the font metrics; without
    // one, text is measured with the default FixedAdvanceFontMetrics.
    explicit UISystem(Engine::Engine& engine,
                      std::shared_ptr<Render::IRenderBackend> backend = nullptr);
    ~UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // The UI system of `engine`, or null.
    static UISystem* For(const Engine::Engine& engine);

    Engine::Engine& GetEngine() const noexcept { return *engine; }
    Input& GetInput() noexcept { return input; }
    const Input& GetInput() const noexcept { return input; }
    const Render::IFontMetrics& FontMetrics() const noexcept;
    const std::shared_ptr<Render::IRenderBackend>& Backend() const noexcept { return backend; }

    // The frame's draw list (cleared at the start of each frame, UI recorded at its end).
    Render::DrawList& FrameDrawList() noexcept { return frameList; }

    // Runs a layout pass now.
    void UpdateLayout();
    // Runs a layout pass and records every canvas into `list` (on DrawLayer).
    void Record(Render::DrawList& list);

    struct RaycastHit {
        Graphic* graphic = nullptr;
        Engine::Node* node = nullptr;
        int sortingOrder = 0;
    };
    // Every graphic hit at `screen`, topmost first, as of the latest layout pass.
    std::vector<RaycastHit> RaycastAll(Vector2 screen) const;
    // The node that catches the pointer at `screen` (click-through applied), or null.
    Engine::Node* PointerTarget(Vector2 screen) const;

    // One event for every click a player makes on an interactable button of this system's
    // canvases, after the button's own OnClick subscribers (InvokeClick alone raises none): what
    // every button does alike, such as its click sound, listens here.
    Rx::Observable<Rx::Unit> ButtonClicks() { return buttonClicks; }

    Selectable* Selected() const;
    // Selects `selectable` (null clears): the old one is told OnDeselect, the new one OnSelect.
    void SetSelected(Selectable* selectable);

    // The first active and enabled component implementing I on `node` or its nearest ancestor
    // that has one, or null.
    template <class I>
    static I* FindHandler(Engine::Node* node);

private:
    friend class Button;
    friend class Canvas;
    friend class Selectable;
    struct Frame;

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void Register(Selectable& selectable);
    void Unregister(Selectable& selectable);

    void BeginFrame();
    void EndFrame();
    void ProcessInput();
    void UpdateSelectables();
    void RecordGroups(Render::DrawList& list);

    Engine::Engine* engine;
    std::shared_ptr<Render::IRenderBackend> backend;
    Render::FixedAdvanceFontMetrics defaultMetrics;
    Input input;
    Render::DrawList frameList;
    std::unique_ptr<Frame> frame;
    std::vector<Rx::Disposable> hooks;
    Engine::WeakRef<Engine::Component> link;
    Rx::Subject<Rx::Unit> buttonClicks;
};

template <class I>
I* UISystem::FindHandler(Engine::Node* node) {
    for (; node != nullptr; node = node->Parent()) {
        if (!node->ActiveInHierarchy()) continue;
        for (std::size_t i = 0; i < node->ComponentCount(); ++i) {
            Engine::Component& component = node->ComponentAt(i);
            if (!component.IsActiveAndEnabled()) continue;
            if (I* handler = dynamic_cast<I*>(&component)) return handler;
        }
    }
    return nullptr;
}

}  // namespace Qor::Platform::UI
