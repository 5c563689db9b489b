/*
 * Holds the single explicit instantiation that the header's extern template relies on.
 */
#include "common/WeightedPools/WeightedItemPool.h"

namespace Qor::WeightedPools {

template class WeightedItemPool<std::string>;

}  // namespace Qor::WeightedPools
