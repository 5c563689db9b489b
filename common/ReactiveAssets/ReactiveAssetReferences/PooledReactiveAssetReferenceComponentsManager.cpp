/*
 * Keeps idle objects in one stack of weak references per key, parented under per-key holders below
 * a persistent root. ReturnToPool pushes and GetFromPool pops, instantiating the template when no
 * usable object is left. The scene tree owns the objects, so each reference is tested before use.
 */
#include "common/ReactiveAssets/ReactiveAssetReferences/PooledReactiveAssetReferenceComponentsManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"

namespace Qor::ReactiveAssets {

using Platform::Engine::Node;

void PooledReactiveAssetReferenceComponentsManager::ReturnToPool(
    const std::string& key, Platform::Engine::Component& target) {
    Node& node = target.GetNode();
    // An object that goes with its scene (or the root that is going) is not kept.
    if (node.IsDestroying()) return;
    Node& holder = HolderFor(key, node.GetEngine());
    // A node marked for destruction can still be reached through its weak reference, and an object
    // parented here would go with it.
    if (holder.IsDestroying()) return;
    node.SetParent(&holder, true);
    pooledObjects[key].emplace_back(node);
}

Node& PooledReactiveAssetReferenceComponentsManager::HolderFor(const std::string& key,
                                                               Platform::Engine::Engine& engine) {
    // Destroying the root empties the holder references too, so the next return rebuilds both
    // levels.
    auto& holder = parents[key];
    if (Node* existing = holder.Get()) return *existing;
    Node* root = allParent.Get();
    if (root == nullptr) {
        root = &engine.CreateNode(RootName, engine.PersistentScene());
        allParent = *root;
    }
    Node& made = root->CreateChild(key);
    holder = made;
    return made;
}

Node& PooledReactiveAssetReferenceComponentsManager::GetFromPool(
    const std::string& key, const Platform::Engine::TemplateObject& templateObject, Node& parent) {
    Stack& stack = pooledObjects[key];
    while (!stack.empty()) {
        Node* idle = stack.back().Get();
        // Popped before the test, so dead entries leave the stack and the loop ends.
        stack.pop_back();
        if (idle == nullptr || idle->IsDestroying()) continue;
        // False keeps the local placement, so the object follows its new parent.
        idle->SetParent(&parent, false);
        return *idle;
    }
    return templateObject.InstantiateNode(parent);
}

int PooledReactiveAssetReferenceComponentsManager::GetPoolSize(const std::string& key) const {
    // Looks up with find, so asking about an unknown key adds no empty stack.
    const auto found = pooledObjects.find(key);
    return found == pooledObjects.end() ? 0 : static_cast<int>(found->second.size());
}

Node* PooledReactiveAssetReferenceComponentsManager::Holder(const std::string& key) const {
    const auto found = parents.find(key);
    return found == parents.end() ? nullptr : found->second.Get();
}

void PooledReactiveAssetReferenceComponentsManager::Dispose() {
    if (Node* root = allParent.Get()) root->Destroy();
}

}  // namespace Qor::ReactiveAssets
