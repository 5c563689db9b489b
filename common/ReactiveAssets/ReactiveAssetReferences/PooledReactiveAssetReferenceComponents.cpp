/*
 * Works out the pool key and the limit test, and moves objects between a pooled list and the
 * shared manager. An instance goes through Take, which gets an object under the parent, then
 * PlaceAndActivate, and ends with GiveBack. Take and the limit test ask for the key afresh, while
 * GiveBack uses the one its caller passes.
 */
#include "common/ReactiveAssets/ReactiveAssetReferences/PooledReactiveAssetReferenceComponents.h"

#include <string_view>

#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"

namespace Qor::ReactiveAssets::Detail {

using Platform::Engine::Node;

PooledListCore::PooledListCore(std::shared_ptr<PooledManagerAsset> manager,
                               const Platform::Engine::TemplateObject* templateObject, Node* parent,
                               bool limitPoolSize, int maxPoolSize, std::string overrideKey)
    : manager(std::move(manager)),
      limitPoolSize(limitPoolSize),
      maxPoolSize(maxPoolSize),
      overrideKey(std::move(overrideKey)),
      templateObject(templateObject) {
    if (parent != nullptr) this->parent = *parent;
}

const std::string& PooledListCore::Key() {
    // The returned reference is to a member, so a later call that rebuilds the key changes the
    // text a caller still holds.
    if (!overrideKey.empty()) return overrideKey;
    std::string_view sceneName;
    Platform::Engine::Scene scene;
    if (const Node* node = parent.Get()) {
        scene = node->GetScene();
        sceneName = scene.Name();
    }
    const std::string_view templateName =
        templateObject != nullptr ? std::string_view(templateObject->Name()) : std::string_view();
    // Size, prefix and suffix together prove equality without building the joined string: "Menu"
    // and "Row" match only the seven characters "MenuRow".
    const std::string_view current(key);
    if (current.size() != sceneName.size() + templateName.size() ||
        !current.starts_with(sceneName) || !current.ends_with(templateName)) {
        key.assign(sceneName);
        key.append(templateName);
    }
    return key;
}

IPooledReactiveAssetReferenceComponentsManager& PooledListCore::Manager() const {
    // A missing asset, an asset without a value and a null manager all end in the same exception.
    if (manager && manager->HasValue()) {
        if (const auto& value = manager->Value()) return *value;
    }
    throw Platform::InvalidOperationException("The pooled list has no manager.");
}

bool PooledListCore::IsLimitReached(std::size_t shown) {
    if (!limitPoolSize) return false;
    const int idle = Manager().GetPoolSize(Key());
    // Widened so the sum cannot overflow int. With a maximum of 5, 2 idle and 3 shown already
    // refuse.
    return static_cast<long long>(idle) + static_cast<long long>(shown) >= maxPoolSize;
}

Node& PooledListCore::Take() {
    Node* target = parent.Get();
    if (target == nullptr)
        throw Platform::InvalidOperationException("The pooled list has no parent.");
    if (templateObject == nullptr)
        throw Platform::InvalidOperationException("The pooled list has no template.");
    return Manager().GetFromPool(Key(), *templateObject, *target);
}

void PooledListCore::PlaceAndActivate(Node& node, bool positionAndRotation) const {
    if (positionAndRotation) {
        node.SetLocalPosition(templateObject->LocalPosition());
        node.SetLocalRotation(templateObject->LocalRotation());
    }
    // Reads the template without a check, so call this after Take, which rejects a null one.
    node.SetLocalScale(templateObject->LocalScale());
    node.SetActive(true);
}

void PooledListCore::GiveBack(const std::string& poolKey,
                              Platform::Engine::Component& instance) const {
    instance.GetNode().SetActive(false);
    Manager().ReturnToPool(poolKey, instance);
}

}  // namespace Qor::ReactiveAssets::Detail
