/*
 * Computes the float stat's sums and products without keeping state. Each result is a float again,
 * so its rounding carries into whatever is computed from it next.
 */
#include "common/ProcessingPipelines/ProcessingPipelineStatFloat.h"

#include "common/BigNumbers/BigDoubleVexloExtensions.h"

namespace Qor::ProcessingPipelines {

float ProcessingPipelineStatFloat::AddValues(const float& a, const float& b) const { return a + b; }
float ProcessingPipelineStatFloat::AddFloat(const float& a, float b) const { return a + b; }
float ProcessingPipelineStatFloat::AddInt(const float& a, std::int32_t b) const {
    // Above 2^24 not every int has a float: 16777217 becomes 16777216 before the sum.
    return static_cast<float>(b) + a;
}
float ProcessingPipelineStatFloat::AddBigNumber(const float& a, const BigDouble& b) const {
    return BigDoubleVexloExtensions::ToFloat(b) + a;
}
float ProcessingPipelineStatFloat::MultiplyValues(const float& a, const float& b) const {
    return a * b;
}
float ProcessingPipelineStatFloat::MultiplyFloat(const float& a, float b) const { return a * b; }
float ProcessingPipelineStatFloat::MultiplyInt(const float& a, std::int32_t b) const {
    return static_cast<float>(b) * a;
}
float ProcessingPipelineStatFloat::MultiplyBigNumber(const float& a, const BigDouble& b) const {
    // Narrowing last keeps large factors usable: 1e-10 times 1e40 gives about 1e30, though 1e40
    // alone exceeds the float range.
    return BigDoubleVexloExtensions::ToFloat(BigDouble(a) * b);
}

}  // namespace Qor::ProcessingPipelines
