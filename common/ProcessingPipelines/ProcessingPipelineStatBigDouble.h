#pragma once
#include <memory>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "common/ProcessingPipelines/ProcessingPipelineStat.h"

namespace Qor::ProcessingPipelines {

// The stat over BigDouble that every battle unit's stats use. Every amount is converted to
// BigDouble (a float or int through the nearest double) and added or multiplied in BigDouble.
class ProcessingPipelineStatBigDouble final : public ProcessingPipelineStat<BigDouble> {
public:
    ProcessingPipelineStatBigDouble() = default;
    // Over nested stats (see ProcessingPipelineStat); a concrete stat passes as its interface.
    explicit ProcessingPipelineStatBigDouble(
        const std::shared_ptr<IProcessingPipelineStat<BigDouble>>& nestedStat)
        : ProcessingPipelineStat(nestedStat) {}
    explicit ProcessingPipelineStatBigDouble(
        const std::vector<std::shared_ptr<IProcessingPipelineStat<BigDouble>>>& nestedStats)
        : ProcessingPipelineStat(nestedStats) {}

protected:
    BigDouble AddValues(const BigDouble& a, const BigDouble& b) const override;
    BigDouble AddFloat(const BigDouble& a, float b) const override;
    BigDouble AddInt(const BigDouble& a, std::int32_t b) const override;
    BigDouble AddBigNumber(const BigDouble& a, const BigDouble& b) const override;
    BigDouble MultiplyValues(const BigDouble& a, const BigDouble& b) const override;
    BigDouble MultiplyFloat(const BigDouble& a, float b) const override;
    BigDouble MultiplyInt(const BigDouble& a, std::int32_t b) const override;
    BigDouble MultiplyBigNumber(const BigDouble& a, const BigDouble& b) const override;
};

}  // namespace Qor::ProcessingPipelines
