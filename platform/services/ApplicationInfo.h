#pragma once
#include <string>
#include <string_view>

namespace Qor::Platform::Services {

// What the application says about itself: its version ("0.1.0"), product name ("Falvenor"),
// identifier ("com.qor.falvenor") and the platform it runs on. The first three are the values
// given at construction (the executable passes its build's values); none is checked or changed.
class ApplicationInfo {
public:
    ApplicationInfo(std::string version, std::string productName, std::string identifier,
                    std::string platformName = std::string(CurrentPlatformName()));

    const std::string& Version() const { return version; }
    const std::string& ProductName() const { return productName; }
    const std::string& Identifier() const { return identifier; }
    // "Linux", "macOS", "Windows", "Android" or "iOS"; "Unknown" elsewhere.
    const std::string& PlatformName() const { return platformName; }

    // The name of the platform this program was built for.
    static std::string_view CurrentPlatformName();

private:
    std::string version;
    std::string productName;
    std::string identifier;
    std::string platformName;
};

}  // namespace Qor::Platform::Services
