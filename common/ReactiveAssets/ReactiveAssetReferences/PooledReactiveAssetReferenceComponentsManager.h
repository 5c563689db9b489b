#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/IPooledReactiveAssetReferenceComponentsManager.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/IDisposable.h"

namespace Qor::ReactiveAssets {

// The one keyed pool of the game. Idle objects live under a root object that survives scene
// changes, RootName, made at the first return (again if it has been destroyed), with one holder
// object per key named after the key; a list in a scene that is loaded again finds its old
// instances waiting. Objects destroyed while idle are dropped when they come up; an object
// returned while it is being destroyed (its scene unloading), or while the root is, is not kept.
//
// Dispose destroys the root (at the end of the frame) and with it every holder and idle object;
// the manager is not used afterwards. Main thread only.
class PooledReactiveAssetReferenceComponentsManager final
    : public IPooledReactiveAssetReferenceComponentsManager,
      public Platform::Rx::IDisposable {
public:
    static constexpr const char* RootName = "PooledAssetReferenceComponents";

    using IPooledReactiveAssetReferenceComponentsManager::GetFromPool;

    void ReturnToPool(const std::string& key, Platform::Engine::Component& target) override;
    Platform::Engine::Node& GetFromPool(const std::string& key,
                                        const Platform::Engine::TemplateObject& templateObject,
                                        Platform::Engine::Node& parent) override;
    int GetPoolSize(const std::string& key) const override;
    void Dispose() override;

    // The root object, or null before the first return and once destroyed.
    Platform::Engine::Node* Root() const noexcept { return allParent.Get(); }
    // The key's holder object, or null.
    Platform::Engine::Node* Holder(const std::string& key) const;

private:
    using Stack = std::vector<Platform::Engine::WeakRef<Platform::Engine::Node>>;

    Platform::Engine::Node& HolderFor(const std::string& key, Platform::Engine::Engine& engine);

    std::unordered_map<std::string, Stack> pooledObjects;
    std::unordered_map<std::string, Platform::Engine::WeakRef<Platform::Engine::Node>> parents;
    Platform::Engine::WeakRef<Platform::Engine::Node> allParent;
};

}  // namespace Qor::ReactiveAssets
