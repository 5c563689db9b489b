/*
 * Fills a column name pattern with a number in one left-to-right pass, copying the text around the
 * placeholders unchanged.
 */
#include "common/CSVParsing/NumberedColumns.h"

namespace Qor::Parsing {

std::string NumberedName(std::string_view pattern, int number) {
    const std::string digits = std::to_string(number);
    std::string name;
    name.reserve(pattern.size() + digits.size());
    for (std::size_t start = 0;;) {
        const std::size_t found = pattern.find("{0}", start);
        if (found == std::string_view::npos) {
            name.append(pattern.substr(start));
            return name;
        }
        name.append(pattern.substr(start, found - start));
        name.append(digits);
        // Steps over the three characters of "{0}", so the inserted digits are not searched again.
        start = found + 3;
    }
}

}  // namespace Qor::Parsing
