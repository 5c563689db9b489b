#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/services/ILinkOpener.h"

namespace Qor::Platform::Sdl {

// Opens web links in the system browser through SDL_OpenURL (which starts the desktop's opener
// directly, without a shell). Only plain https addresses are handed on (IsSafeWebLink); anything
// else is refused with the warning "Not opening the link '<link>': only plain https addresses are
// opened" (the link shown with its unprintable characters as '?'). A failure of SDL is a warning
// "Could not open the link '<link>': <SDL's error>". Nothing is reported to the caller.
class SdlLinkOpener final : public Services::ILinkOpener {
public:
    // `open` stands in for SDL_OpenURL (tests); it returns 0 on success, else an error text.
    using Opener = std::function<std::string(const std::string& link)>;

    SdlLinkOpener();
    explicit SdlLinkOpener(Opener open);

    void OpenLink(std::string_view link) override;

    // "https://" then a host of letters, digits, '-' and '.', then optionally a path, query and
    // fragment of printable ASCII without spaces, quotes, '<', '>', '\\', '`', '{', '}', '|' or
    // '^'; at most 2048 characters.
    static bool IsSafeWebLink(std::string_view link);

private:
    Opener open;
};

}  // namespace Qor::Platform::Sdl
