#pragma once
#include <string>

#include "common/Initalizables/Object.h"
#include "platform/engine/ComponentTemplate.h"
#include "platform/engine/Forward.h"

namespace Qor::ReactiveAssets {

// The keyed pool of presenter instances that pooled presenter lists share: idle objects are kept
// per key, last returned first taken. The stacks hold objects, whatever component they carry:
// one key is used with one template type.
class IPooledReactiveAssetReferenceComponentsManager : public virtual Object {
public:
    // Stacks `target`'s object under the key (it stays active: the lists deactivate first).
    virtual void ReturnToPool(const std::string& key, Platform::Engine::Component& target) = 0;
    // The key's last idle object moved under `parent` keeping its local placement (it stays
    // inactive), or a new copy of `templateObject` under `parent` when none waits.
    virtual Platform::Engine::Node& GetFromPool(
        const std::string& key, const Platform::Engine::TemplateObject& templateObject,
        Platform::Engine::Node& parent) = 0;
    // The idle objects under the key; 0 for a key never used.
    virtual int GetPoolSize(const std::string& key) const = 0;

    // GetFromPool and the T on the object's root (InvalidOperationException "The template
    // \"{0}\" has no {1} on its root node." when an object of another template came up).
    template <class T>
    T& GetFromPool(const std::string& key, const Platform::Engine::ComponentTemplate<T>& source,
                   Platform::Engine::Node& parent) {
        return source.ComponentOf(
            GetFromPool(key, static_cast<const Platform::Engine::TemplateObject&>(source), parent));
    }
};

}  // namespace Qor::ReactiveAssets
