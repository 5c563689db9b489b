/*
 * Takes ownership of the texts it is given by moving them into the object, and picks the platform
 * name in the preprocessor, so each build carries one fixed answer.
 */
#include "platform/services/ApplicationInfo.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace Qor::Platform::Services {

ApplicationInfo::ApplicationInfo(std::string version, std::string productName,
                                 std::string identifier, std::string platformName)
    : version(std::move(version)),
      productName(std::move(productName)),
      identifier(std::move(identifier)),
      platformName(std::move(platformName)) {}

// Android is tested ahead of __linux__ because its compilers define both macros.
std::string_view ApplicationInfo::CurrentPlatformName() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    return "iOS";
#else
    return "macOS";
#endif
#elif defined(_WIN32)
    return "Windows";
#elif defined(__linux__)
    return "Linux";
#else
    return "Unknown";
#endif
}

}  // namespace Qor::Platform::Services
