#pragma once
#include <memory>
#include <vector>

#include "common/Bootstrap/IBootstrapper.h"
#include "platform/engine/Component.h"

namespace Qor::Bootstrapping {

// A scene component that stands in for a bootstrapper: every IBootstrapper operation goes to the
// bootstrapper that CreateBootstrapper() makes the first time one is needed, kept from then on.
// A component whose CreateBootstrapper() makes none answers each operation with a
// NullReferenceException "The component bootstrapper has no bootstrapper.".
class ComponentBootstrapper : public Platform::Engine::Component, public IBootstrapper {
public:
    Platform::Tasks::Task<void> CompletedTask() const override {
        return GetOrCreateBootstrapper()->CompletedTask();
    }
    Platform::Rx::IReadOnlyReactiveProperty<float>& Progress() override {
        return GetOrCreateBootstrapper()->Progress();
    }
    bool IsCompleted() const override { return GetOrCreateBootstrapper()->IsCompleted(); }
    bool NeverTimeout() const override { return GetOrCreateBootstrapper()->NeverTimeout(); }
    void Reset() override { GetOrCreateBootstrapper()->Reset(); }
    Platform::Tasks::Task<void> Run(std::shared_ptr<BootstrappingContainer> container,
                                    Platform::Tasks::CancellationToken token) override {
        return GetOrCreateBootstrapper()->Run(std::move(container), std::move(token));
    }
    std::vector<std::shared_ptr<IBootstrapper>> GetNestedBootstrappers() const override {
        return GetOrCreateBootstrapper()->GetNestedBootstrappers();
    }

protected:
    virtual std::shared_ptr<IBootstrapper> CreateBootstrapper() const = 0;

    // The cached bootstrapper, made on first use.
    const std::shared_ptr<IBootstrapper>& GetOrCreateBootstrapper() const {
        if (!cachedBootstrapper) cachedBootstrapper = CreateBootstrapper();
        if (!cachedBootstrapper)
            throw Platform::NullReferenceException(
                "The component bootstrapper has no bootstrapper.");
        return cachedBootstrapper;
    }

private:
    mutable std::shared_ptr<IBootstrapper> cachedBootstrapper;
};

}  // namespace Qor::Bootstrapping
