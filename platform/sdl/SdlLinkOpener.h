#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/services/ILinkOpener.h"

namespace Qor::Platform::Sdl {

// The desktop's link opener: hands a link to SDL_OpenURL, which gives it to the system's
// browser or mail program directly (no shell reads it). Only links that begin with "https://"
// or "mailto:" and hold no control character (a line break, a tab) are handed on; any other is
// dropped with the warning "Link not opened: only https and mailto links are opened". A link SDL
// cannot open gives the warning "Link not opened: <SDL's error>".
class SdlLinkOpener final : public Services::ILinkOpener {
public:
    // What opens a checked link: sets `opened`, and gives the error text when it is false.
    // SDL_OpenURL unless another is given (tests give a recorder).
    using OpenFunction = std::function<std::string(const std::string& link, bool& opened)>;

    SdlLinkOpener();
    explicit SdlLinkOpener(OpenFunction open);

    void OpenLink(std::string_view link) override;

    // Whether the link is one that is handed on.
    static bool IsOpenable(std::string_view link);

private:
    OpenFunction open;
};

}  // namespace Qor::Platform::Sdl
