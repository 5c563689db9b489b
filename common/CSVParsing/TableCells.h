#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/OrderedMap.h"

namespace Qor::Parsing {

// The cells of one column, in row order. Lists are shared, never changed once made.
using TableCells = std::vector<std::string>;
using TableCellsPtr = std::shared_ptr<const TableCells>;
// Columns by name, in order: the data of a table or a record.
using TableData = Platform::OrderedMap<std::string, TableCellsPtr>;
// One row's cells by column name, in order.
using RowData = Platform::OrderedMap<std::string, std::string>;

// A column name as tables store it: ASCII letters lower-cased, every other byte kept.
std::string ToLowerName(std::string_view name);

// Where a table file's cells stand: the file's name as messages show it, and the column number
// (from 1) of each lower-cased column name.
struct TableSource {
    std::string file;
    Platform::OrderedMap<std::string, std::int32_t> columnNumbers;
};

// Where the cells of a table, a record or a row came from: their source, the file's line number
// of their first row (the header is line 1), and the text that turns a field name of a sub-row or
// nested row back into the file's column name ("level." for the sub-rows of "Level.x"). The
// default origin is unknown: tables made from maps in code have none.
class CellOrigin {
public:
    CellOrigin() = default;
    CellOrigin(std::shared_ptr<const TableSource> source, std::int32_t firstRow,
               std::string prefix = {})
        : source(std::move(source)), firstRow(firstRow), prefix(std::move(prefix)) {}

    bool IsKnown() const noexcept { return source != nullptr; }
    // The origin of the rows from `rowOffset` on.
    CellOrigin Offset(std::size_t rowOffset) const;
    // The same rows, their field names standing after `more` in the file's column names.
    CellOrigin WithPrefix(std::string_view more) const;

    // "<file>:<line>:<column>" for the cell of `column` at `rowOffset`, "<file>:<line>" when the
    // column is not one of the file's (or empty); "" when the origin is unknown.
    std::string Where(std::string_view column, std::size_t rowOffset = 0) const;

private:
    std::shared_ptr<const TableSource> source;
    std::int32_t firstRow = 0;
    std::string prefix;
};

// Carried by an error raised while a table of known origin was read: the error keeps its kind
// and its message, and Where() names the cell ("tables/units.csv:12:3").
class TableCellLocation {
public:
    virtual ~TableCellLocation() = default;
    const std::string& Where() const noexcept { return where; }

protected:
    explicit TableCellLocation(std::string where) : where(std::move(where)) {}

private:
    std::string where;
};

// The location an error carries, or null for an error raised elsewhere.
const TableCellLocation* LocationOf(const std::exception& error) noexcept;

// Called inside a catch block: rethrows the error being handled, with the location of the cell
// of `column` at `rowOffset` of `origin` added when the origin is known and the error has none
// yet. The error keeps its kind (each of the platform's error kinds) and its message.
[[noreturn]] void RethrowAt(const CellOrigin& origin, std::string_view column,
                            std::size_t rowOffset = 0);
// The same with the location given as its text ("units.csv:1:4").
[[noreturn]] void RethrowWithLocation(std::string where);

}  // namespace Qor::Parsing
