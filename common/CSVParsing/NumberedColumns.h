#pragma once
#include <string>
#include <string_view>

#include "common/CSVParsing/TableItem.h"

namespace Qor::Parsing {

// `pattern` with every "{0}" replaced by `number` ("Stat#{0}.Id", 2 -> "Stat#2.Id").
std::string NumberedName(std::string_view pattern, int number);

// A numbered column group of a record ("Value#1", "Value#2", ...): calls read(n) for n = start,
// start + 1, ... as long as the record has a non-empty cell in the column that `leadingColumn`
// names for n; the first number without one ends the group, so a gap drops every later number.
template <class Read>
void ForEachNumbered(const TableItem& item, std::string_view leadingColumn, int start, Read read) {
    for (int n = start; item.ContainsNonEmptyKey(NumberedName(leadingColumn, n)); ++n) read(n);
}

}  // namespace Qor::Parsing
