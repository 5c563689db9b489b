/*
 * Builds tables from literal columns and turns columns and rows back into plain vectors and
 * strings, so that tests can compare them with ordinary equality.
 */
#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/CSVParsing/Table.h"

namespace Qor::Parsing::Testing {

struct ColumnSpec {
    std::string name;
    std::vector<std::string> cells;
};

// Columns by name, each a new list.
inline TableData Columns(std::initializer_list<ColumnSpec> columns) {
    TableData data;
    for (const ColumnSpec& column : columns)
        data.Add(column.name, std::make_shared<const TableCells>(column.cells));
    return data;
}

// The cells of a record's column, for comparisons.
inline std::vector<std::string> CellsOf(const TableItem& item, const std::string& column) {
    // Returns a copy, so the cells stay usable after the item is gone.
    return *item.RawData().At(column);
}

// A row as "name=cell|name=cell".
inline std::string Describe(const Row& row) {
    std::string text;
    for (const auto& [name, cell] : row.RawData()) {
        // The text is empty only before the first cell: even an empty name and cell add "=", so
        // "=|b=2" keeps its separator.
        if (!text.empty()) text += "|";
        text += name + "=" + cell;
    }
    return text;
}

inline std::vector<std::string> Describe(const std::vector<Row>& rows) {
    std::vector<std::string> texts;
    for (const Row& row : rows) texts.push_back(Describe(row));
    return texts;
}

}  // namespace Qor::Parsing::Testing
