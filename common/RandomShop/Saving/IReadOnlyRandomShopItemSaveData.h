#pragma once
#include "common/RandomShop/Saving/RandomShopItemSaveData.h"

namespace Qor::RandomShop {

// The read-only form of a saved offer that a shop is built from: the record itself, reached
// only through const. The record stays a plain serialized value without a virtual table.
using IReadOnlyRandomShopItemSaveData = const RandomShopItemSaveData;

}  // namespace Qor::RandomShop
