#pragma once
#include <memory>
#include <vector>

#include "common/Bootstrap/IReadOnlyBootstrappingContainer.h"

namespace Qor::Bootstrapping {

// The base of factories that make objects from what a container holds. Binding a factory into a
// container gives it that container; its protected look-ups are the container's.
//
// Lifetime: the factory refers to its container weakly; a look-up after the container is gone,
// or before the factory was bound, is an InvalidOperationException
// "The factory has no container.".
class ContainerFactory : public virtual Object {
public:
    void SetContainer(std::weak_ptr<IReadOnlyBootstrappingContainer> bound) {
        container = std::move(bound);
    }

protected:
    template <class T>
    ValueOf<T> Get(const Key& key = {}) const {
        return Container()->template Get<T>(key);
    }
    template <class T>
    std::vector<ValueOf<T>> GetAll() const {
        return Container()->template GetAll<T>();
    }
    template <class K, class V>
    Platform::OrderedMap<K, ValueOf<V>> GetAllWithId() const {
        return Container()->template GetAllWithId<K, V>();
    }
    template <class T>
    auto GetAsReadOnlyReactiveProperty(const Key& key = {}) const {
        return Container()->template GetAsReadOnlyReactiveProperty<T>(key);
    }
    template <class T>
    bool HasValue(const Key& key = {}) const {
        return Container()->template HasValue<T>(key);
    }
    template <class A, class V = BoundTypeOf<typename A::ValueType>>
    std::shared_ptr<A> GetReactiveAsset(const Key& key = {}) const {
        return Container()->template GetReactiveAsset<A, V>(key);
    }
    template <class A, class V = BoundTypeOf<typename A::ValueType>>
    std::vector<std::shared_ptr<A>> GetAllReactiveAssets() const {
        return Container()->template GetAllReactiveAssets<A, V>();
    }

private:
    std::shared_ptr<IReadOnlyBootstrappingContainer> Container() const;

    std::weak_ptr<IReadOnlyBootstrappingContainer> container;
};

}  // namespace Qor::Bootstrapping
