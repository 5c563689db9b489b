#pragma once
#include <memory>
#include <vector>

#include "common/Bootstrap/IBootstrapper.h"
#include "platform/engine/Component.h"

namespace Qor::Bootstrapping {

// A scene component that stands in for a bootstrapper: every IBootstrapper operation goes to the
// bootstrapper that CreateBootstrapper() makes the first time one is needed, kept from then on.
// A component whose CreateBootstrapper() makes none has no bootstrapper (GetOrCreateBootstrapper
// gives null, and asks again next time); each IBootstrapper operation is then a
// NullReferenceException "The component bootstrapper has no bootstrapper.".
class ComponentBootstrapper : public Platform::Engine::Component, public IBootstrapper {
public:
    Platform::Tasks::Task<void> CompletedTask() const override {
        return Checked()->CompletedTask();
    }
    Platform::Rx::IReadOnlyReactiveProperty<float>& Progress() override {
        return Checked()->Progress();
    }
    bool IsCompleted() const override { return Checked()->IsCompleted(); }
    bool NeverTimeout() const override { return Checked()->NeverTimeout(); }
    void Reset() override { Checked()->Reset(); }
    Platform::Tasks::Task<void> Run(std::shared_ptr<BootstrappingContainer> container,
                                    Platform::Tasks::CancellationToken token) override {
        return Checked()->Run(std::move(container), std::move(token));
    }
    std::vector<std::shared_ptr<IBootstrapper>> GetNestedBootstrappers() const override {
        return Checked()->GetNestedBootstrappers();
    }

protected:
    virtual std::shared_ptr<IBootstrapper> CreateBootstrapper() const = 0;

    // The cached bootstrapper, made on first use; null when CreateBootstrapper() makes none.
    const std::shared_ptr<IBootstrapper>& GetOrCreateBootstrapper() const {
        if (!cachedBootstrapper) cachedBootstrapper = CreateBootstrapper();
        return cachedBootstrapper;
    }

private:
    const std::shared_ptr<IBootstrapper>& Checked() const {
        const auto& bootstrapper = GetOrCreateBootstrapper();
        if (!bootstrapper)
            throw Platform::NullReferenceException(
                "The component bootstrapper has no bootstrapper.");
        return bootstrapper;
    }

    mutable std::shared_ptr<IBootstrapper> cachedBootstrapper;
};

}  // namespace Qor::Bootstrapping
