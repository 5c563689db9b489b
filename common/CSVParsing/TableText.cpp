/*
 * Removes each occurrence of one string from another in a single pass from left to right, as
 * needed for sub-row field names.
 */
#include "common/CSVParsing/TableText.h"

namespace Qor::Parsing::Detail {

std::string RemoveAll(std::string_view text, std::string_view part) {
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (;;) {
        // An empty part would match without advancing and the loop would never end, so it counts
        // as not found.
        const std::size_t found = part.empty() ? std::string_view::npos : text.find(part, start);
        if (found == std::string_view::npos) {
            result.append(text.substr(start));
            return result;
        }
        result.append(text.substr(start, found - start));
        start = found + part.size();
    }
}

}  // namespace Qor::Parsing::Detail
