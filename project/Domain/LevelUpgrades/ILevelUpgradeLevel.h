#pragma once
#include <cstdint>
#include <string>

#include "common/Initalizables/Object.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::Falvenor::LevelUpgrades {

// A level upgrade as its save record sees it: its id and its observed current level, which
// delivers the current level at subscription. Every level upgrade provides it.
class ILevelUpgradeLevel : public virtual Object {
public:
    virtual const std::string& Id() const = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& CurrentLevel() = 0;
};

}  // namespace Qor::Falvenor::LevelUpgrades
