#pragma once
#include <string>

#include "common/Initalizables/Object.h"

namespace Qor::Quests {

// The configuration of a quest's condition. Quests hold it by reference to any implementation,
// so that concrete condition kinds can add their own fields.
class IFulfillableConditionConfig : public virtual Object {
public:
    // A format text whose argument 0 is the required amount ("Defeat {0} enemies").
    virtual const std::string& Description() const = 0;
};

// The plain condition configuration: a description and nothing else.
class FulfillableConditionConfig : public IFulfillableConditionConfig {
public:
    FulfillableConditionConfig() = default;
    explicit FulfillableConditionConfig(std::string description)
        : description(std::move(description)) {}

    const std::string& Description() const override { return description; }

private:
    std::string description;
};

}  // namespace Qor::Quests
