#pragma once
#include <string>

#include "common/BigNumbers/BigDouble.h"
#include "common/ProcessingPipelines/IProcessingPipelineStat.h"

namespace Qor::Falvenor::Gear {

// One rolled stat change of a piece of gear: a constant modifier of Mode and Value on the unit
// stat StatId.
class IGearStatChange {
public:
    virtual ~IGearStatChange() = default;

    virtual const std::string& StatId() const = 0;
    virtual const BigDouble& Value() const = 0;
    virtual ProcessingPipelines::IProcessingPipelineStat<>::Mode Mode() const = 0;

protected:
    IGearStatChange() = default;
};

}  // namespace Qor::Falvenor::Gear
