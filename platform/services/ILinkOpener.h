#pragma once
#include <string_view>

namespace Qor::Platform::Services {

// Opens a web or mail link ("https://...", "mailto:...") outside the game, in the system's
// browser or mail program. Fire and forget: whether anything opened is not reported.
class ILinkOpener {
public:
    virtual ~ILinkOpener() = default;
    virtual void OpenLink(std::string_view link) = 0;
};

}  // namespace Qor::Platform::Services
