/*
 * Checks a link's text and passes it to a replaceable opener function, by default one around
 * SDL_OpenURL. The opener's result string carries the outcome: empty for success, otherwise an
 * error text that ends up in the log.
 */
#include "platform/sdl/SdlLinkOpener.h"

#include <SDL.h>

#include <utility>

#include "platform/core/Log.h"

namespace Qor::Platform::Sdl {

namespace {

constexpr std::string_view Scheme = "https://";
constexpr std::size_t LongestLink = 2048;

bool IsHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.';
}

bool IsPathCharacter(char c) {
    // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
    // unsigned, the second catches them.
    if (c <= 0x20 || c >= 0x7F) return false;
    switch (c) {
        case '"':
        case '\'':
        case '<':
        case '>':
        case '\\':
        case '`':
        case '{':
        case '}':
        case '|':
        case '^':
            return false;
        default:
            return true;
    }
}

std::string Printable(std::string_view link) {
    std::string shown(link.substr(0, 200));
    for (char& c : shown)
        if (c < 0x20 || c >= 0x7F) c = '?';
    return shown;
}

}  // namespace

SdlLinkOpener::SdlLinkOpener()
    : SdlLinkOpener([](const std::string& link) -> std::string {
          if (SDL_OpenURL(link.c_str()) == 0) return {};
          const char* error = SDL_GetError();
          // The fallback text keeps a failure from returning an empty string, which OpenLink would
          // take for success.
          return error != nullptr && *error != '\0' ? error : "unknown error";
      }) {}

SdlLinkOpener::SdlLinkOpener(Opener open) : open(std::move(open)) {}

bool SdlLinkOpener::IsSafeWebLink(std::string_view link) {
    if (link.size() > LongestLink || !link.starts_with(Scheme)) return false;
    const std::string_view rest = link.substr(Scheme.size());
    std::size_t host = 0;
    while (host < rest.size() && IsHostCharacter(rest[host])) ++host;
    // The zero test comes first, so rest[0] is not read when nothing follows the scheme.
    if (host == 0 || rest[0] == '.' || rest[0] == '-') return false;
    // A port or user name is refused here: for a rest of "a.com:80/" the scan stops at ':' with
    // host at 5.
    if (host < rest.size() && rest[host] != '/' && rest[host] != '?' && rest[host] != '#')
        return false;
    for (std::size_t i = host; i < rest.size(); ++i)
        if (!IsPathCharacter(rest[i])) return false;
    return true;
}

void SdlLinkOpener::OpenLink(std::string_view link) {
    if (!IsSafeWebLink(link)) {
        Log::Warning("Not opening the link '" + Printable(link) +
                     "': only plain https addresses are opened");
        return;
    }
    const std::string error = open(std::string(link));
    // Printable is not needed here, as the check has let through only printable ASCII.
    if (!error.empty())
        Log::Warning("Could not open the link '" + std::string(link) + "': " + error);
}

}  // namespace Qor::Platform::Sdl
