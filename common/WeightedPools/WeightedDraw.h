#pragma once
#include <cstddef>
#include <span>

#include "platform/services/IRandom.h"

namespace Qor::WeightedPools::Detail {

// The type-independent part of a weighted draw, compiled once. All arithmetic is in 32-bit
// floats: total = the weights added in order; r = random.Range(0, total); walking the weights in
// order, each is taken off r and the first that brings r to 0 or below is picked (so r = 0 picks
// the first entry, even one of weight 0). Gives the picked index; InvalidOperationException
// "WeightedItemPool.Draw() failed to draw an item." when nothing is picked (no weights, or the
// walk ends above 0).
std::size_t PickWeightedIndex(std::span<const float> weights, Platform::Services::IRandom& random);

}  // namespace Qor::WeightedPools::Detail
