/*
 * Supplies the arithmetic for a stat held in BigDouble, with one addition and one multiplication
 * for each kind of amount. Results stay in BigDouble and are not narrowed, and the methods are
 * const and keep no state of their own.
 */
#include "common/ProcessingPipelines/ProcessingPipelineStatBigDouble.h"

namespace Qor::ProcessingPipelines {

BigDouble ProcessingPipelineStatBigDouble::AddValues(const BigDouble& a, const BigDouble& b) const {
    return a + b;
}
BigDouble ProcessingPipelineStatBigDouble::AddFloat(const BigDouble& a, float b) const {
    // Widening keeps the float's own rounding: 0.1f enters as about 0.100000001, not as 0.1.
    return a + BigDouble(b);
}
BigDouble ProcessingPipelineStatBigDouble::AddInt(const BigDouble& a, std::int32_t b) const {
    return a + BigDouble(b);
}
BigDouble ProcessingPipelineStatBigDouble::AddBigNumber(const BigDouble& a,
                                                        const BigDouble& b) const {
    return a + b;
}
BigDouble ProcessingPipelineStatBigDouble::MultiplyValues(const BigDouble& a,
                                                          const BigDouble& b) const {
    return a * b;
}
BigDouble ProcessingPipelineStatBigDouble::MultiplyFloat(const BigDouble& a, float b) const {
    return a * BigDouble(b);
}
BigDouble ProcessingPipelineStatBigDouble::MultiplyInt(const BigDouble& a, std::int32_t b) const {
    // A double holds each 32-bit int exactly, so b is not rounded on its way in.
    return a * BigDouble(b);
}
BigDouble ProcessingPipelineStatBigDouble::MultiplyBigNumber(const BigDouble& a,
                                                             const BigDouble& b) const {
    return a * b;
}

}  // namespace Qor::ProcessingPipelines
