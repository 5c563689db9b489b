#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/OrderedMap.h"

namespace Qor::Parsing {

// One line of comma-separated text: column name to cell, in the order of the names.
using CSVRow = Platform::OrderedMap<std::string, std::string>;

// Reads comma-separated text. There is no quoting or escaping: every comma separates cells and
// quotation marks are ordinary text.
class CSVParser final {
public:
    CSVParser() = delete;

    // One map per line after the first, in line order. Lines end at line feeds only: a carriage
    // return before a line feed stays at the end of the line's last cell (and of the last column
    // name), and empty lines count as lines, so a text that ends with a line feed has an empty
    // last line whose only cell is the empty text. The first line's pieces are the column names,
    // unchanged (neither trimmed nor lower-cased). Cells beyond the number of names are ignored.
    //
    // Errors: a line with fewer cells than there are names is an IndexOutOfRangeException (the
    // whole reading fails); two equal names, when there is at least one further line, are the
    // map's ArgumentException "An item with the same key has already been added. Key: <name>".
    static std::vector<CSVRow> GetRows(std::string_view csvInput);
};

}  // namespace Qor::Parsing
