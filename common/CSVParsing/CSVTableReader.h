#pragma once
#include <string>
#include <string_view>

#include "common/CSVParsing/Table.h"

namespace Qor::Parsing {

// The table of a comma-separated text, read by CSVParser's rules (lines end at line feeds, every
// comma separates cells, the first line names the columns, cells beyond the names are ignored),
// as columns whose cells know where they stand in `file`: line i of the text is row i - 2 of
// every column, and errors raised while the table, its records or rows are read carry the cell's
// "<file>:<line>:<column>" (LocationOf). Unlike CSVParser::GetRows it keeps the columns of a text
// that has a header line alone, and it reads each cell once, without a map per line.
//
// Errors, located: a line with fewer cells than names is an IndexOutOfRangeException at its first
// missing column; two names that are equal after lower-casing an ArgumentException "An item with
// the same key has already been added. Key: <lower-cased name>" at the second one (line 1).
Table ReadCSVTable(std::string_view csvInput, std::string file);

}  // namespace Qor::Parsing
