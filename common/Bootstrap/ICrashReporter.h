#pragma once
#include "platform/kits/CrashReporting/ICrashReporter.h"

namespace Qor::Bootstrapping {

// What start-up reports to the crash reporter: lines of its log and exception reports. One
// interface with the crash-reporting kit's, so the reporter the launch sets on the runner is the
// one the features report to.
using ICrashReporter = Platform::Kits::CrashReporting::ICrashReporter;

}  // namespace Qor::Bootstrapping
