#pragma once
#include <string>
#include <string_view>

namespace Qor::Parsing::Detail {

// `text` with every occurrence of `part` removed, found left to right without overlaps
// ("a.ba.c" without "a." is "bc").
std::string RemoveAll(std::string_view text, std::string_view part);

}  // namespace Qor::Parsing::Detail
