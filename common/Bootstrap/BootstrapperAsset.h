#pragma once
#include <memory>
#include <utility>

#include "common/Bootstrap/IBootstrapper.h"
#include "common/Initalizables/Object.h"

namespace Qor::Bootstrapping {

template <class T = void>
class BootstrapperAsset;

// A data asset that holds a bootstrapper (the game's entry bootstrapper is one).
template <>
class BootstrapperAsset<void> : public virtual Object {
public:
    virtual std::shared_ptr<IBootstrapper> Get() const = 0;
};

// The asset of a bootstrapper of class T, stored with the asset.
template <class T>
class BootstrapperAsset : public BootstrapperAsset<void> {
    static_assert(std::is_base_of_v<IBootstrapper, T>, "a bootstrapper asset holds a bootstrapper");

public:
    explicit BootstrapperAsset(std::shared_ptr<T> value) : value(std::move(value)) {}

    const std::shared_ptr<T>& Value() const noexcept { return value; }
    std::shared_ptr<IBootstrapper> Get() const override { return value; }

private:
    std::shared_ptr<T> value;
};

}  // namespace Qor::Bootstrapping
