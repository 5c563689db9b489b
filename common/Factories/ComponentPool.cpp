/*
 * Makes and parks template copies under one parent node for the pool class, which keeps the stack
 * of idle instances itself. Disposal shows in two places: the flag set by DestroyParent, which
 * CheckUsable tests, and the weak reference to the parent, which MakeCopy tests because it also
 * empties when something else destroys the node.
 */
#include "common/Factories/ComponentPool.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"

namespace Qor::Factories::Detail {

using Platform::Engine::Node;

// Only the address of templateObject is kept, so the template must outlive this object.
ComponentPoolCore::ComponentPoolCore(Platform::Engine::Engine& engine,
                                     const Platform::Engine::TemplateObject& templateObject,
                                     int defaultSize,
                                     std::optional<Platform::Vector3> despawnMovePosition)
    : templateObject(&templateObject),
      despawnMovePosition(despawnMovePosition),
      defaultSize(defaultSize) {
    Node& parent = engine.CreateNode(templateObject.Name() + " Pool", engine.PersistentScene());
    poolParent = parent;
}

Node& ComponentPoolCore::MakeCopy() {
    Node* parent = poolParent.Get();
    if (parent == nullptr)
        throw Platform::InvalidOperationException("The component pool has been disposed.");
    Node& copy = templateObject->InstantiateNode(*parent);
    copy.SetPosition(templateObject->LocalPosition());
    copy.SetRotation(templateObject->LocalRotation());
    ++instantiatedCount;
    return copy;
}

void ComponentPoolCore::Park(Node& node) const {
    if (despawnMovePosition)
        node.SetPosition(*despawnMovePosition);
    else
        node.SetActive(false);
}

void ComponentPoolCore::DestroyParent() {
    // The node goes at the end of the frame, so the flag is what blocks further use at once.
    disposed = true;
    if (Node* parent = poolParent.Get()) parent->Destroy();
}

void ComponentPoolCore::CheckUsable() const {
    if (disposed)
        throw Platform::InvalidOperationException("The component pool has been disposed.");
}

int ComponentPoolCore::InstancesPerFrame(int frames) const {
    // Comes before the check of frames, so a pool without a default size accepts a count of 0.
    if (defaultSize <= 0) return 0;
    if (frames < 1) throw Platform::ArgumentOutOfRangeException("frames");
    // Lowering frames to the default size keeps the result at 1 or more: 3 copies over 10 frames
    // give 3 / 3 = 1, not 3 / 10 = 0.
    return defaultSize / std::min(frames, defaultSize);
}

}  // namespace Qor::Factories::Detail
