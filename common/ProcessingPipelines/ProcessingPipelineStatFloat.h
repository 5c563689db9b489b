#pragma once
#include <memory>
#include <vector>

#include "common/ProcessingPipelines/ProcessingPipelineStat.h"

namespace Qor::ProcessingPipelines {

// The stat over 32-bit floats, computed in single precision. An int amount is converted to the
// nearest float; a BigDouble amount is added as its nearest float, but multiplied in BigDouble
// and the product converted to float.
class ProcessingPipelineStatFloat final : public ProcessingPipelineStat<float> {
public:
    ProcessingPipelineStatFloat() = default;
    // Over nested stats (see ProcessingPipelineStat); a concrete stat passes as its interface.
    explicit ProcessingPipelineStatFloat(
        const std::shared_ptr<IProcessingPipelineStat<float>>& nestedStat)
        : ProcessingPipelineStat(nestedStat) {}
    explicit ProcessingPipelineStatFloat(
        const std::vector<std::shared_ptr<IProcessingPipelineStat<float>>>& nestedStats)
        : ProcessingPipelineStat(nestedStats) {}

protected:
    float AddValues(const float& a, const float& b) const override;
    float AddFloat(const float& a, float b) const override;
    float AddInt(const float& a, std::int32_t b) const override;
    float AddBigNumber(const float& a, const BigDouble& b) const override;
    float MultiplyValues(const float& a, const float& b) const override;
    float MultiplyFloat(const float& a, float b) const override;
    float MultiplyInt(const float& a, std::int32_t b) const override;
    float MultiplyBigNumber(const float& a, const BigDouble& b) const override;
};

}  // namespace Qor::ProcessingPipelines
