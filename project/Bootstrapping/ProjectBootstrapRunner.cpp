/*
 * Starts the project from a set of reactive assets and an entry object that supplies the root
 * bootstrapper. Create is the way to obtain a fully linked runner, since it also gives the project
 * its reference back to the runner.
 */
#include "project/Bootstrapping/ProjectBootstrapRunner.h"

#include <utility>

#include "common/AcceptTermsOfService/AcceptTermsOfServiceControllerReactiveAsset.h"
#include "common/AcceptTermsOfService/ConsentInformationReactiveAsset.h"
#include "common/Analytics/AnalyticsServiceReactiveAsset.h"
#include "common/NotificationBadges/NotificationBadgeControllerReactiveAsset.h"
#include "project/Domain/AdPlacements/GameAdAssets.h"
#include "project/Domain/Heroes/HeroControllerReactiveAsset.h"

namespace Qor::Falvenor::Bootstrapping {

std::shared_ptr<ProjectBootstrapRunner> ProjectBootstrapRunner::Create(
    AssetList reactiveAssets, std::shared_ptr<BootstrapProject> bootstrapEntry) {
    auto runner = std::make_shared<ProjectBootstrapRunner>(std::move(reactiveAssets),
                                                           std::move(bootstrapEntry));
    // This link needs the shared pointer that owns the runner, which does not exist yet inside the
    // constructor. A runner constructed directly would skip it.
    runner->Project()->runner = runner;
    return runner;
}

// Inside the initialiser the name means the parameter, not the member. It is tested before being
// moved, and a null entry is replaced by a default BootstrapProject.
ProjectBootstrapRunner::ProjectBootstrapRunner(AssetList reactiveAssets,
                                               std::shared_ptr<BootstrapProject> bootstrapEntry)
    : BootstrapRunner(std::move(reactiveAssets)),
      bootstrapEntry(bootstrapEntry ? std::move(bootstrapEntry)
                                    : std::make_shared<BootstrapProject>()) {}

// Creates the five holders anew on each call, then appends the game's advertisement assets after
// them.
ProjectBootstrapRunner::AssetList ProjectBootstrapRunner::HolderAssets() {
    AssetList holders{
        std::make_shared<Heroes::HeroControllerReactiveAsset>(),
        std::make_shared<NotificationBadges::NotificationBadgeControllerReactiveAsset>(),
        std::make_shared<AcceptTermsOfService::AcceptTermsOfServiceControllerReactiveAsset>(),
        std::make_shared<AcceptTermsOfService::ConsentInformationReactiveAsset>(),
        std::make_shared<Analytics::AnalyticsServiceReactiveAsset>()};
    for (auto& asset : AdPlacements::GameAdAssets::All()) holders.push_back(std::move(asset));
    return holders;
}

// No null check is needed because the constructor has already replaced a missing entry.
std::shared_ptr<Qor::Bootstrapping::IBootstrapper> ProjectBootstrapRunner::GetEntryBootstrapper() {
    return bootstrapEntry->Get();
}

}  // namespace Qor::Falvenor::Bootstrapping
