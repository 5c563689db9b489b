/*
 * Keeps a tree in which each node is owned by exactly one list, its parent's children or its
 * scene's roots, and carries a scene pointer only while it is a root. Moves take the owning
 * pointer out of one list and put it in another, then repair the parent and scene links. Placement
 * is stored relative to the parent, and world values are worked out on demand by recursing up the
 * parents. Activity is cached per node; when a change alters it, the engine refreshes the subtree
 * and then runs the component callbacks.
 */
#include "platform/engine/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/engine/Detail/SceneRecord.h"
#include "platform/engine/Engine.h"

namespace Qor::Platform::Engine {

namespace {

constexpr float RadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

// Rotates (x, y) by `degrees` about z; z is unchanged. A zero angle returns the point exactly.
Vector3 Rotate(const Vector3& p, float degrees) {
    if (degrees == 0.0f) return p;
    const float radians = degrees * RadiansPerDegree;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // Positive angles turn x towards y: at 90 degrees (1, 0) becomes about (0, 1).
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

// A zero scale has no inverse, so that axis yields 0 instead of an infinity or NaN that would
// spread into stored positions.
float DivideOrZero(float value, float by) { return by == 0.0f ? 0.0f : value / by; }

}  // namespace

Node::Node(ConstructionKey, Engine& engine, std::string name)
    : engine(&engine), name(std::move(name)) {}

Node::~Node() = default;

Scene Node::GetScene() const {
    // Only the root knows the scene, so a child has to ask upwards. In a buried subtree the root's
    // scene is null and the result is an empty Scene.
    const Detail::SceneRecord* record = Root().scene;
    if (record == nullptr) return Scene();
    return Scene(std::const_pointer_cast<Detail::SceneRecord>(record->shared_from_this()));
}

Node& Node::Root() {
    Node* at = this;
    while (at->parent != nullptr) at = at->parent;
    return *at;
}

const Node& Node::Root() const {
    const Node* at = this;
    while (at->parent != nullptr) at = at->parent;
    return *at;
}

// Climbs from `other`, so the cost is its depth and not the size of this subtree. A node counts as
// its own ancestor, which lets SetParent refuse both kinds of cycle with one test.
bool Node::IsSelfOrAncestorOf(const Node& other) const noexcept {
    for (const Node* at = &other; at != nullptr; at = at->parent)
        if (at == this) return true;
    return false;
}

// The list that owns this node. Engine::Bury clears both links, so a buried node has no list and
// throws; its descendants still have their parent's.
Node::NodeList& Node::Siblings() const {
    if (parent != nullptr) return parent->children;
    if (scene == nullptr)
        throw InvalidOperationException(Format("Node \"{0}\" has been destroyed.", name));
    return scene->roots;
}

// ---- activity --------------------------------------------------------------------------------

void Node::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    // Under an inactive parent only activeSelf changes: the effective state stays false and no
    // callback runs.
    const bool before = activeInHierarchy;
    // The whole subtree's flags must be right before reconciling, since Engine::Reconcile decides
    // from activeInHierarchy and callbacks may read it.
    Engine::RefreshActivity(*this);
    if (activeInHierarchy != before) engine->ReconcileTree(*this);
}

// ---- hierarchy -------------------------------------------------------------------------------

Node& Node::Child(std::size_t index) const {
    if (index >= children.size())
        throw ArgumentOutOfRangeException("index",
                                          "Index was out of range. Must be non-negative "
                                          "and less than the size of the collection.");
    return *children[index];
}

// A copy of the list, so the caller can move or add children while iterating; the pointers do not
// own the nodes.
std::vector<Node*> Node::Children() const {
    std::vector<Node*> list;
    list.reserve(children.size());
    for (const auto& child : children) list.push_back(child.get());
    return list;
}

// Looks at direct children only; among equal names the first in sibling order wins.
Node* Node::FindChild(std::string_view childName) const {
    for (const auto& child : children)
        if (child->name == childName) return child.get();
    return nullptr;
}

Node& Node::CreateChild(std::string childName) {
    auto child = std::make_unique<Node>(ConstructionKey(), *engine, std::move(childName));
    child->parent = this;
    child->activeInHierarchy = activeInHierarchy;
    // A child made during its parent's teardown counts as dying too, so the engine ends components
    // attached to it without running their callbacks.
    child->tearingDown = tearingDown;
    Node& created = *child;
    children.push_back(std::move(child));
    return created;
}

// Null makes the node a root of the scene it is already in. All checks come before the first
// change, so a refused move leaves the tree as it was.
void Node::SetParent(Node* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    if (tearingDown || (newParent != nullptr && newParent->tearingDown))
        throw InvalidOperationException(Format(
            "Node \"{0}\" cannot be moved while it or its new parent is being destroyed.", name));
    if (newParent != nullptr) {
        if (newParent->engine != engine)
            throw InvalidOperationException(
                Format("Node \"{0}\" cannot move under a node of another engine.", name));
        if (IsSelfOrAncestorOf(*newParent))
            throw InvalidOperationException(
                Format("Node \"{0}\" cannot be a child of itself or of its descendant \"{1}\".",
                       name, newParent->name));
    }

    // The world placement is only read when it is kept.
    const Vector3 worldPosition = worldPositionStays ? Position() : Vector3{};
    const float worldRotation = worldPositionStays ? Rotation() : 0.0f;
    const Vector3 worldScale = worldPositionStays ? LossyScale() : Vector3{};
    // Read while the old parent link still stands; a child has no scene of its own to fall back
    // on.
    Detail::SceneRecord* const sceneOfRoot = Root().scene;

    // The last sibling first: pools take their objects from the end.
    NodeList& from = Siblings();
    auto at = from.end() - 1;
    if (at->get() != this)
        at = std::find_if(from.begin(), from.end(),
                          [this](const std::unique_ptr<Node>& n) { return n.get() == this; });
    std::unique_ptr<Node> owned = std::move(*at);
    from.erase(at);

    if (newParent != nullptr) {
        parent = newParent;
        scene = nullptr;
        newParent->children.push_back(std::move(owned));
    } else {
        parent = nullptr;
        scene = sceneOfRoot;
        sceneOfRoot->roots.push_back(std::move(owned));
    }

    if (worldPositionStays) {
        // Local values are solved against the new parent. World rotation 90 under a parent at 30
        // gives local 60; world scale 6 under a parent scale of 2 gives local 3.
        localPosition =
            parent != nullptr ? parent->InverseTransformPoint(worldPosition) : worldPosition;
        localRotation = worldRotation - (parent != nullptr ? parent->Rotation() : 0.0f);
        const Vector3 parentScale = parent != nullptr ? parent->LossyScale() : Vector3::Uniform(1);
        // An axis the parent flattens to 0 cannot be solved for, so it keeps its present local
        // scale.
        localScale = {parentScale.x != 0.0f ? worldScale.x / parentScale.x : localScale.x,
                      parentScale.y != 0.0f ? worldScale.y / parentScale.y : localScale.y,
                      parentScale.z != 0.0f ? worldScale.z / parentScale.z : localScale.z};
    }

    // A move between two active parents leaves the effective state alone, so components see no
    // disable and enable.
    const bool before = activeInHierarchy;
    Engine::RefreshActivity(*this);
    if (activeInHierarchy != before) engine->ReconcileTree(*this);
}

std::size_t Node::SiblingIndex() const {
    const NodeList& list = Siblings();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

void Node::SetSiblingIndex(std::size_t index) {
    NodeList& list = Siblings();
    const std::size_t from = SiblingIndex();
    // An index past the end means the last place. The list holds at least this node, so the
    // subtraction cannot wrap.
    const std::size_t to = std::min(index, list.size() - 1);
    if (from < to) {
        // The nodes between shift one place forward: in A B C D, moving A to 2 gives B C A D.
        std::rotate(list.begin() + static_cast<std::ptrdiff_t>(from),
                    list.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                    list.begin() + static_cast<std::ptrdiff_t>(to) + 1);
    } else if (to < from) {
        // The mirror case: in A B C D, moving D to 1 gives A D B C.
        std::rotate(list.begin() + static_cast<std::ptrdiff_t>(to),
                    list.begin() + static_cast<std::ptrdiff_t>(from),
                    list.begin() + static_cast<std::ptrdiff_t>(from) + 1);
    }
}

void Node::SetAsLastSibling() { SetSiblingIndex(Siblings().size() - 1); }

// ---- transform -------------------------------------------------------------------------------

Vector3 Node::TransformPoint(const Vector3& local) const {
    // Scale, then rotation, then offset. With scale 2, rotation 90 and position (10, 0), local (1,
    // 0) becomes (2, 0), (0, 2) and then (10, 2) in the parent's space.
    const Vector3 scaled{localScale.x * local.x, localScale.y * local.y, localScale.z * local.z};
    const Vector3 inParent = localPosition + Rotate(scaled, localRotation);
    return parent != nullptr ? parent->TransformPoint(inParent) : inParent;
}

Vector3 Node::InverseTransformPoint(const Vector3& world) const {
    // Undoes TransformPoint in reverse, outermost ancestor first. In the same example (10, 2) goes
    // back through (0, 2) and (2, 0) to (1, 0).
    const Vector3 inParent = parent != nullptr ? parent->InverseTransformPoint(world) : world;
    const Vector3 rotated = Rotate(inParent - localPosition, -localRotation);
    return {DivideOrZero(rotated.x, localScale.x), DivideOrZero(rotated.y, localScale.y),
            DivideOrZero(rotated.z, localScale.z)};
}

Vector3 Node::Position() const {
    // localPosition is already in the parent's space, so this node's own scale and rotation play
    // no part.
    return parent != nullptr ? parent->TransformPoint(localPosition) : localPosition;
}

void Node::SetPosition(const Vector3& world) {
    localPosition = parent != nullptr ? parent->InverseTransformPoint(world) : world;
}

float Node::Rotation() const {
    // A plain sum that is not wrapped: 350 under 20 reads 370.
    return parent != nullptr ? parent->Rotation() + localRotation : localRotation;
}

void Node::SetRotation(float worldDegrees) {
    localRotation = worldDegrees - (parent != nullptr ? parent->Rotation() : 0.0f);
}

// Multiplies per axis and ignores rotation, so it is inexact under uneven scales: below a parent
// of scale (2, 1), a child turned by 90 still reads x as 2 although its x axis runs along the
// parent's y.
Vector3 Node::LossyScale() const {
    if (parent == nullptr) return localScale;
    const Vector3 above = parent->LossyScale();
    return {above.x * localScale.x, above.y * localScale.y, above.z * localScale.z};
}

// ---- components and lifetime -----------------------------------------------------------------

void Node::Attach(std::unique_ptr<Component> component) {
    engine->Attach(*this, std::move(component));
}

Component& Node::ComponentAt(std::size_t index) const {
    if (index >= components.size())
        throw ArgumentOutOfRangeException("index",
                                          "Index was out of range. Must be non-negative "
                                          "and less than the size of the collection.");
    return *components[index];
}

void Node::Destroy() {
    // Queues the node at most once. It stays in the tree until the engine processes the queue.
    if (destroyQueued || tearingDown) return;
    engine->QueueDestroy(*this);
}

void Node::DontDestroyOnLoad() {
    if (parent != nullptr)
        throw InvalidOperationException(
            Format("DontDestroyOnLoad only works for root nodes: \"{0}\".", name));
    // This also guarantees a scene below: a root loses its scene only in Bury, which marks it as
    // tearing down.
    if (tearingDown)
        throw InvalidOperationException(
            Format("Node \"{0}\" cannot be moved while it is being destroyed.", name));
    Detail::SceneRecord& target = *engine->persistent;
    if (scene == &target) return;
    NodeList& from = scene->roots;
    const auto at = std::find_if(from.begin(), from.end(), [this](const std::unique_ptr<Node>& n) {
        return n.get() == this;
    });
    std::unique_ptr<Node> owned = std::move(*at);
    from.erase(at);
    // Only the owning list and the scene change; a root's activity does not depend on its scene,
    // so nothing needs reconciling.
    scene = &target;
    target.roots.push_back(std::move(owned));
}

}  // namespace Qor::Platform::Engine
