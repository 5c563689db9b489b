#pragma once
#include <exception>
#include <string_view>

namespace Qor::Bootstrapping {

// What start-up reports to the crash reporter: lines of its log and exception reports.
class ICrashReporter {
public:
    virtual ~ICrashReporter() = default;
    virtual void Log(std::string_view message) = 0;
    virtual void RecordException(std::exception_ptr error) = 0;
};

}  // namespace Qor::Bootstrapping
