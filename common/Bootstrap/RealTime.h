#pragma once

namespace Qor::Bootstrapping {

// Real time since start-up in seconds, as the current frame loop reads it (it runs on at time
// scale 0); the steady clock's seconds when no frame loop is running.
double RealTimeSinceStartup();

}  // namespace Qor::Bootstrapping
