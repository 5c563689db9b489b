/*
 * Joins the node's name and the given moment into one log line, for the life-cycle overrides to
 * share.
 */
#include "common/Utilities/LogComponentLifeCycle.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/engine/Node.h"

namespace Qor::Utilities {

void LogComponentLifeCycle::Write(const char* moment) const {
    const std::string& name = GetNode().Name();
    Platform::Log::Information(name + " " + moment, name);
}

}  // namespace Qor::Utilities
