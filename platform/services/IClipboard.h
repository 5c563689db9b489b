#pragma once
#include <string>
#include <string_view>

namespace Qor::Platform::Services {

// The system clipboard's text.
class IClipboard {
public:
    virtual ~IClipboard() = default;
    // The text on the clipboard; "" when it holds none.
    virtual std::string GetText() const = 0;
    virtual void SetText(std::string_view text) = 0;
};

}  // namespace Qor::Platform::Services
