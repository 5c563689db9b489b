#pragma once
#include <memory>

#include "common/Bootstrap/BootstrapRunner.h"
#include "project/Bootstrapping/BootstrapProject.h"

namespace Qor::Falvenor::Bootstrapping {

// The game's bootstrap runner: it runs the bootstrapper held by its `bootstrapEntry` asset. The
// container, retries, the timeout, the tick provider and the initialisation phases after success
// are the runner's own (BootstrapRunner). Make it with Create (or std::make_shared).
class ProjectBootstrapRunner final : public Qor::Bootstrapping::BootstrapRunner {
public:
    // The holder assets the container is built from, and the entry asset; a null entry makes a
    // new BootstrapProject. The entry's bootstrapper is given this runner as its `runner`.
    static std::shared_ptr<ProjectBootstrapRunner> Create(
        AssetList reactiveAssets, std::shared_ptr<BootstrapProject> bootstrapEntry = nullptr);

    ProjectBootstrapRunner(AssetList reactiveAssets,
                           std::shared_ptr<BootstrapProject> bootstrapEntry);

    // New holder assets that the start-up fills and the game's scene components read (the
    // selected hero's, the badge controller's, the terms controller's, the consent kit's and the
    // analytics service's, each with the empty id) and the game's advertisement assets (its
    // rewarded placements, each under its name, and the timed offers' and the income buff's
    // settings, AdPlacements::GameAdAssets); the game's runner is built from these and the
    // configuration assets.
    static AssetList HolderAssets();

    const std::shared_ptr<BootstrapProject>& BootstrapEntry() const noexcept {
        return bootstrapEntry;
    }
    // The project bootstrapper (the entry asset's value).
    const std::shared_ptr<BootstrapProjectInternal>& Project() const noexcept {
        return bootstrapEntry->Value();
    }

protected:
    std::shared_ptr<Qor::Bootstrapping::IBootstrapper> GetEntryBootstrapper() override;

private:
    std::shared_ptr<BootstrapProject> bootstrapEntry;
};

}  // namespace Qor::Falvenor::Bootstrapping
