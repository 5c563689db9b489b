#include "platform/sdl/SdlLinkOpener.h"

#include <SDL.h>

#include <utility>

#include "platform/core/Log.h"

namespace Qor::Platform::Sdl {

namespace {

std::string OpenWithSdl(const std::string& link, bool& opened) {
    opened = SDL_OpenURL(link.c_str()) == 0;
    return opened ? std::string() : std::string(SDL_GetError());
}

}  // namespace

SdlLinkOpener::SdlLinkOpener() : open(&OpenWithSdl) {}

SdlLinkOpener::SdlLinkOpener(OpenFunction open) : open(open ? std::move(open) : &OpenWithSdl) {}

bool SdlLinkOpener::IsOpenable(std::string_view link) {
    constexpr std::string_view https = "https://";
    constexpr std::string_view mailto = "mailto:";
    std::size_t rest = 0;
    if (link.substr(0, https.size()) == https)
        rest = https.size();
    else if (link.substr(0, mailto.size()) == mailto)
        rest = mailto.size();
    else
        return false;
    if (link.size() == rest) return false;
    for (const char c : link) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

void SdlLinkOpener::OpenLink(std::string_view link) {
    if (!IsOpenable(link)) {
        Log::Warning("Link not opened: only https and mailto links are opened");
        return;
    }
    bool opened = false;
    const std::string error = open(std::string(link), opened);
    if (!opened) Log::Warning("Link not opened: " + error);
}

}  // namespace Qor::Platform::Sdl
