/*
 * Builds the type-independent half of the look-ups on the virtual primitives: visitors are drained
 * into vectors, which the header's templates then convert element by element. Conversions
 * therefore run after the walk has ended, not inside it.
 */
#include "common/Bootstrap/IReadOnlyBootstrappingContainer.h"

#include "platform/core/Format.h"

namespace Qor::Bootstrapping {

// Returns a copy, so unlike GetBinding's reference the result does not point into the container.
AnyValue IReadOnlyBootstrappingContainer::Get(Type type, const Key& key) const {
    return GetBinding(type, key);
}

const AnyValue& IReadOnlyBootstrappingContainer::GetBinding(Type type, const Key& key) const {
    if (const AnyValue* value = FindBinding(type, key)) return *value;
    ThrowNotFound(type, key);
}

std::vector<Detail::BindingRef> IReadOnlyBootstrappingContainer::BindingsUnder(Type type) const {
    std::vector<Detail::BindingRef> bound;
    // The addresses of key and value are kept, so a VisitBindings override must pass stored
    // elements, not temporaries.
    VisitBindings(type, [&bound](const Key& key, const AnyValue& value) {
        bound.push_back({&key, &value});
    });
    return bound;
}

std::vector<const AnyValue*> IReadOnlyBootstrappingContainer::EveryBinding() const {
    std::vector<const AnyValue*> values;
    VisitEveryBinding([&values](const AnyValue& value) { values.push_back(&value); });
    return values;
}

std::vector<std::shared_ptr<ReactiveAssets::ReadOnlyReactiveAsset<>>>
IReadOnlyBootstrappingContainer::ReactiveAssetsUnder(Type valueType) const {
    std::vector<std::shared_ptr<ReactiveAssets::ReadOnlyReactiveAsset<>>> assets;
    // Copies shared pointers, so these entries keep their assets alive even if the container
    // changes.
    VisitReactiveAssets(valueType, [&assets](const auto& asset) { assets.push_back(asset); });
    return assets;
}

void IReadOnlyBootstrappingContainer::ThrowNotFound(Type type, const Key& key) {
    throw Platform::KeyNotFoundException(
        Platform::Format("No value found for type {0} and key {1}", type.FullName(), key));
}

void IReadOnlyBootstrappingContainer::ThrowUnableToCast(
    const ReactiveAssets::ReadOnlyReactiveAsset<>& asset, const std::string& target) {
    throw Platform::UnableToCast(Platform::TypeNameOf(asset), target);
}

void IReadOnlyBootstrappingContainer::ThrowUnableToCast(const Detail::PropertyEntry& created,
                                                        const std::string& target) {
    // The property is held as a void pointer, so its class name is rebuilt from createdType.
    throw Platform::UnableToCast(
        "Qor.Platform.Rx.ReactiveProperty<" + created.createdType.FullName() + ">", target);
}

}  // namespace Qor::Bootstrapping
