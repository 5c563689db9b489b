/*
 * Chooses an index at random in proportion to the weights, by walking them until the drawn amount
 * is used up.
 */
#include "common/WeightedPools/WeightedDraw.h"

#include "platform/core/Exceptions.h"

namespace Qor::WeightedPools::Detail {

std::size_t PickWeightedIndex(std::span<const float> weights, Platform::Services::IRandom& random) {
    float total = 0.0f;
    for (const float weight : weights) total += weight;
    float r = 0.0f;
    // An empty list takes no number from the random source.
    if (!weights.empty()) r = random.Range(0.0f, total);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        // With weights 1 and 3, r = 2.5 becomes 1.5, then -1.5, which picks index 1.
        r -= weights[i];
        if (r <= 0.0f) return i;
    }
    throw Platform::InvalidOperationException("WeightedItemPool.Draw() failed to draw an item.");
}

}  // namespace Qor::WeightedPools::Detail
