#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "common/ProcessingPipelines/ProcessingPipelineStat.h"

namespace Qor::ProcessingPipelines {

// The stat over signed 32-bit integers. Ints add and multiply in two's complement, wrapping on
// overflow. A float part is computed in single precision from the value converted to the
// nearest float, and the result taken to the nearest integer with a half going to the even
// neighbour (2.5 gives 2, 3.5 gives 4). A BigDouble part is floored: the amount itself when
// added, the product formed in BigDouble when multiplied. Results beyond the 32-bit range
// saturate at its ends; a result that is not a number gives 0.
class ProcessingPipelineStatInt final : public ProcessingPipelineStat<std::int32_t> {
public:
    ProcessingPipelineStatInt() = default;
    // Over nested stats (see ProcessingPipelineStat); a concrete stat passes as its interface.
    explicit ProcessingPipelineStatInt(
        const std::shared_ptr<IProcessingPipelineStat<std::int32_t>>& nestedStat)
        : ProcessingPipelineStat(nestedStat) {}
    explicit ProcessingPipelineStatInt(
        const std::vector<std::shared_ptr<IProcessingPipelineStat<std::int32_t>>>& nestedStats)
        : ProcessingPipelineStat(nestedStats) {}

protected:
    std::int32_t AddValues(const std::int32_t& a, const std::int32_t& b) const override;
    std::int32_t AddFloat(const std::int32_t& a, float b) const override;
    std::int32_t AddInt(const std::int32_t& a, std::int32_t b) const override;
    std::int32_t AddBigNumber(const std::int32_t& a, const BigDouble& b) const override;
    std::int32_t MultiplyValues(const std::int32_t& a, const std::int32_t& b) const override;
    std::int32_t MultiplyFloat(const std::int32_t& a, float b) const override;
    std::int32_t MultiplyInt(const std::int32_t& a, std::int32_t b) const override;
    std::int32_t MultiplyBigNumber(const std::int32_t& a, const BigDouble& b) const override;
};

}  // namespace Qor::ProcessingPipelines
