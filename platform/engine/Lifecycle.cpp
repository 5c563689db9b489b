// The lifecycle of components and the deferred destruction of nodes and components.
#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/engine/Detail/Guarded.h"
#include "platform/engine/Detail/SceneRecord.h"
#include "platform/engine/Engine.h"

namespace Qor::Platform::Engine {

namespace {

void CancelQuietly(std::optional<Tasks::CancellationSource>& source, const Node& node) noexcept {
    if (!source) return;
    Tasks::CancellationSource canceled = *source;
    source.reset();
    Detail::Guarded(node, [&canceled] { canceled.Cancel(); });
}

}  // namespace

// ---- activity --------------------------------------------------------------------------------

void Engine::RefreshActivity(Node& node) noexcept {
    node.activeInHierarchy =
        node.activeSelf && (node.parent == nullptr || node.parent->activeInHierarchy);
    for (auto& child : node.children) RefreshActivity(*child);
}

// Brings one component's callbacks in line with its state as it is now. Idempotent, so a nested
// change made by a callback and the walk that was running when it happened agree.
void Engine::Reconcile(Component& component) {
    if (component.destroyed || component.building) return;
    Node& node = *component.node;
    if (!component.created) {
        if (!node.activeInHierarchy || node.tearingDown) return;
        component.created = true;
        Detail::Guarded(node, [&component] { component.OnCreate(); });
        if (component.destroyed || component.building) return;
    }
    const bool wanted = component.enabled && node.activeInHierarchy && !node.tearingDown;
    if (wanted && !component.enabledCalled) {
        // Counted as enabled before OnEnable runs, so that a disable inside it is a real disable.
        component.enabledCalled = true;
        active.Add(component);
        if (!component.started) pendingStart.Add(component);
        Detail::Guarded(node, [&component] { component.OnEnable(); });
    } else if (!wanted && component.enabledCalled) {
        Deactivate(component);
    }
}

void Engine::Deactivate(Component& component) {
    component.enabledCalled = false;
    active.Remove(component);
    pendingStart.Remove(component);
    Node& node = *component.node;
    CancelQuietly(component.enableSource, node);
    Detail::Guarded(node, [&component] { component.OnDisable(); });
}

// The subtree's order is taken before any callback runs, into the engine's scratch stack: a
// nested walk (a callback that activates another node) appends its own order past this one and
// trims it when it ends, so that walking allocates nothing once the stack has grown.
void Engine::ReconcileTree(Node& top) {
    const std::size_t begin = walkOrder.size();
    CollectSubtree(top, walkOrder);
    const std::size_t end = walkOrder.size();
    struct Trim {
        std::vector<Node*>& order;
        std::size_t size;
        ~Trim() { order.resize(size); }
    } trim{walkOrder, begin};
    for (std::size_t k = begin; k < end; ++k) {
        Node& node = *walkOrder[k];
        // By index: a callback may attach further components (they reconcile themselves).
        for (std::size_t i = 0; i < node.components.size(); ++i) Reconcile(*node.components[i]);
    }
}

void Engine::CollectSubtree(Node& node, std::vector<Node*>& out) {
    out.push_back(&node);
    for (const auto& child : node.children) CollectSubtree(*child, out);
}

void Engine::Attach(Node& node, std::unique_ptr<Component> owned) {
    Component& component = *owned;
    component.node = &node;
    node.components.push_back(std::move(owned));
    if (node.tearingDown) {
        component.destroyed = true;
        component.EndLifetime();
        return;
    }
    if (buildDepth > 0) {
        component.building = true;
        building.push_back(&component);
        return;
    }
    Reconcile(component);
}

void Engine::EndBuild(const std::vector<Node*>& tops) {
    if (--buildDepth > 0) return;
    std::vector<Component*> pending = std::move(building);
    building.clear();
    std::vector<Node*> order;
    for (Node* top : tops) CollectSubtree(*top, order);
    for (Node* node : order) {
        for (std::size_t i = 0; i < node->components.size(); ++i) {
            Component& component = *node->components[i];
            if (!component.building) continue;
            component.building = false;
            Reconcile(component);
        }
    }
    // Components the builder attached elsewhere, in the order they were added.
    for (Component* component : pending) {
        if (!component->building) continue;
        component->building = false;
        Reconcile(*component);
    }
}

void Engine::AbortBuild(const std::vector<Node*>& tops) {
    TearDown(tops);
    for (Node* top : tops) Bury(*top);
    EndBuild({});
}

// ---- destruction -----------------------------------------------------------------------------

void Engine::QueueDestroy(Node& node) {
    node.destroyQueued = true;
    destroyQueue.push_back(Doomed{&node, nullptr});
}

void Engine::QueueDestroy(Component& component) {
    component.destroyQueued = true;
    destroyQueue.push_back(Doomed{nullptr, &component});
}

// Disables the subtrees (OnDisable in hierarchy order), then destroys them (OnDestroy in
// hierarchy order). Nothing in them can be enabled again from the moment this starts.
void Engine::TearDown(const std::vector<Node*>& tops) {
    std::vector<Node*> order;
    for (Node* top : tops) {
        if (top->tearingDown) continue;
        CollectSubtree(*top, order);
    }
    for (Node* node : order) node->tearingDown = true;
    for (Node* node : order) {
        for (std::size_t i = 0; i < node->components.size(); ++i) {
            Component& component = *node->components[i];
            if (component.enabledCalled) Deactivate(component);
        }
    }
    for (Node* node : order) {
        for (std::size_t i = 0; i < node->components.size(); ++i) {
            Component& component = *node->components[i];
            if (component.destroyed) continue;
            component.destroyed = true;
            if (component.building) {
                component.building = false;
                std::erase(building, &component);
            }
            if (component.created) {
                CancelQuietly(component.destroySource, *node);
                Detail::Guarded(*node, [&component] { component.OnDestroy(); });
            }
            component.EndLifetime();
        }
        node->EndLifetime();
    }
}

// Detaches a torn-down node from its parent or scene and keeps it until the end of the frame.
void Engine::Bury(Node& node) {
    Node::NodeList& siblings = node.Siblings();
    const auto at =
        std::find_if(siblings.begin(), siblings.end(),
                     [&node](const std::unique_ptr<Node>& n) { return n.get() == &node; });
    if (at == siblings.end()) return;
    std::unique_ptr<Node> owned = std::move(*at);
    siblings.erase(at);
    node.parent = nullptr;
    node.scene = nullptr;
    Sweep(node);
    deadNodes.push_back(std::move(owned));
}

// Makes sure nothing in a dead subtree is reachable or running: whatever a callback attached to
// it during the teardown ends here without callbacks.
void Engine::Sweep(Node& node) noexcept {
    node.tearingDown = true;
    node.EndLifetime();
    for (auto& owned : node.components) {
        Component& component = *owned;
        component.destroyed = true;
        component.enabledCalled = false;
        active.Remove(component);
        pendingStart.Remove(component);
        if (component.building) {
            component.building = false;
            std::erase(building, &component);
        }
        CancelQuietly(component.enableSource, node);
        CancelQuietly(component.destroySource, node);
        component.EndLifetime();
    }
    for (auto& child : node.children) Sweep(*child);
}

void Engine::DestroyComponentNow(Component& component) {
    Node& node = *component.node;
    if (component.enabledCalled) Deactivate(component);
    if (!component.destroyed) {
        component.destroyed = true;
        if (component.building) {
            component.building = false;
            std::erase(building, &component);
        }
        if (component.created) {
            CancelQuietly(component.destroySource, node);
            Detail::Guarded(node, [&component] { component.OnDestroy(); });
        }
        component.EndLifetime();
    }
    auto& list = node.components;
    const auto at = std::find_if(
        list.begin(), list.end(),
        [&component](const std::unique_ptr<Component>& c) { return c.get() == &component; });
    if (at == list.end()) return;
    std::unique_ptr<Component> owned = std::move(*at);
    list.erase(at);
    // Anything a callback re-registered is dropped too.
    active.Remove(component);
    pendingStart.Remove(component);
    CancelQuietly(component.enableSource, node);
    deadComponents.push_back(std::move(owned));
}

void Engine::ProcessDestroyQueue() {
    while (!destroyQueue.empty()) {
        std::vector<Doomed> queue = std::move(destroyQueue);
        destroyQueue.clear();
        for (const Doomed& doomed : queue) {
            if (doomed.node != nullptr) {
                Node& node = *doomed.node;
                if (node.tearingDown) continue;  // with an ancestor, or already
                TearDown({&node});
                Bury(node);
            } else {
                Component& component = *doomed.component;
                if (component.node->tearingDown) continue;  // goes with its node
                DestroyComponentNow(component);
            }
        }
    }
}

void Engine::FreeGraveyard() noexcept {
    while (!deadNodes.empty() || !deadComponents.empty()) {
        std::vector<std::unique_ptr<Node>> nodes = std::move(deadNodes);
        std::vector<std::unique_ptr<Component>> components = std::move(deadComponents);
        deadNodes.clear();
        deadComponents.clear();
        components.clear();
        nodes.clear();
    }
}

}  // namespace Qor::Platform::Engine
