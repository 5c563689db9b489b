#pragma once
#include <memory>

#include "common/Ads/ExtendableBuffAdPlacements/ExtendableBuffAdPlacement.h"
#include "common/BigNumbers/BigDouble.h"
#include "common/ProcessingPipelines/IProcessingPipeline.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/rx/SerialDisposable.h"

namespace Qor::Falvenor::AdPlacements {

// The income buff, switched on and extended by advertisements.
class IIncomeBuffAdPlacement
    : public virtual ExtendableBuffAdPlacements::IExtendableBuffAdPlacement {};

struct IncomeBuffAdPlacementConfig final
    : ExtendableBuffAdPlacements::ExtendableBuffAdPlacementConfig {
    IncomeBuffAdPlacementConfig() = default;
    IncomeBuffAdPlacementConfig(float addedTimePerAdInSeconds, float maxActiveTimeInSeconds,
                                float incomeMultiplier)
        : ExtendableBuffAdPlacementConfig(addedTimePerAdInSeconds, maxActiveTimeInSeconds),
          IncomeMultiplier(incomeMultiplier) {}

    float IncomeMultiplier = 1;
};

class IncomeBuffAdPlacementConfigReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IncomeBuffAdPlacementConfig>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

// While the buff runs, every value of the income pipeline ("GlobalIncome") is multiplied by the
// configured factor: a processor at the post-additive multiply priority (300), added when the
// buff starts and removed when it ends, however many advertisements extended it.
class IncomeBuffAdPlacement final : public ExtendableBuffAdPlacements::ExtendableBuffAdPlacement,
                                    public IIncomeBuffAdPlacement {
public:
    // Null arguments: ArgumentNullException.
    IncomeBuffAdPlacement(std::shared_ptr<Ads::IRewardedAd> rewardedAd,
                          std::shared_ptr<const IncomeBuffAdPlacementConfig> config,
                          std::shared_ptr<ProcessingPipelines::IProcessingPipeline<BigDouble>>
                              incomeProcessingPipeline,
                          std::shared_ptr<Platform::Engine::IFrameSource> frames);

protected:
    void OnActive() override;
    void OnInactive() override;

private:
    std::shared_ptr<ProcessingPipelines::IProcessingPipeline<BigDouble>> incomeProcessingPipeline;
    std::shared_ptr<const IncomeBuffAdPlacementConfig> config;
    Platform::Rx::SerialDisposable incomeMultiplierProcessor;
};

}  // namespace Qor::Falvenor::AdPlacements
