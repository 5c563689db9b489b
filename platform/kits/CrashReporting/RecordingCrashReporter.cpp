#include "platform/kits/CrashReporting/ICrashReporter.h"

namespace Qor::Platform::Kits::CrashReporting {

void RecordingCrashReporter::RecordException(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
        exceptions.emplace_back();
    } catch (const std::exception& caught) {
        exceptions.emplace_back(caught.what());
    } catch (...) {
        exceptions.emplace_back("unknown error");
    }
}

}  // namespace Qor::Platform::Kits::CrashReporting
