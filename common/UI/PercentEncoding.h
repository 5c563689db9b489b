#pragma once
#include <string>
#include <string_view>

namespace Qor::UI {

// `text` made safe to put inside a link: every byte except the unreserved ASCII letters, digits,
// '-', '.', '_' and '~' is written as '%' and two upper-case hex digits (UTF-8 text byte by byte),
// so a value can neither end its part of the link ('&', '?', '#') nor start a new line ("%0D%0A").
std::string PercentEncode(std::string_view text);

}  // namespace Qor::UI
