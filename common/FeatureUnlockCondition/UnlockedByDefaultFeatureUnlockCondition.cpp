/*
 * Holds the defaulted constructor and destructor; the unlocked state comes from the member's
 * initialiser in the class.
 */
#include "common/FeatureUnlockCondition/UnlockedByDefaultFeatureUnlockCondition.h"

namespace Qor::FeatureUnlockConditions {

UnlockedByDefaultFeatureUnlockCondition::UnlockedByDefaultFeatureUnlockCondition() = default;
UnlockedByDefaultFeatureUnlockCondition::~UnlockedByDefaultFeatureUnlockCondition() = default;

}  // namespace Qor::FeatureUnlockConditions
