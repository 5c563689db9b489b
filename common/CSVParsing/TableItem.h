#pragma once
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/CSVParsing/Row.h"
#include "common/CSVParsing/TableCells.h"
#include "common/CSVParsing/TableConversion.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/Vector2.h"

namespace Qor::Parsing {

class Table;

// Where each sub-row column of a set of column names goes: its prefix and field name, the
// prefixes in the order of their first column, and the pairs of columns that give one prefix the
// same field name. Depends on the names alone, so a table's records share one.
struct SubRowLayout {
    struct Field {
        std::size_t column;  // index in the columns
        std::size_t prefix;  // index in prefixes
        std::string name;
    };
    std::vector<std::string> prefixes;
    std::vector<Field> fields;
    std::vector<std::pair<std::size_t, std::size_t>> clashes;  // indices into fields

    static std::shared_ptr<const SubRowLayout> Of(const TableData& data);
};

// One record of a table: a run of consecutive rows (Table::GetTableItems), as columns of cells,
// with its sub-rows. Never changes once built.
//
// Sub-rows: every column whose name holds "." (ItemDelimiter) belongs to the prefix before its
// first "."; its field name is the column name with every occurrence of "<prefix>." removed
// ("reward.id" -> prefix "reward", field "id"; "a.ba.c" -> prefix "a", field "bc"). Row i of a
// prefix holds the non-empty cells at row i of the prefix's columns; the list ends at the last row
// that has one, rows in between without one are empty, and a prefix whose cells are all empty has
// no rows. Two columns of one prefix that give one field name a cell in the same row are an
// ArgumentException, raised by the constructor.
//
// A record of a table reads its rows in the table's own lists, and shares the table's SubRowLayout;
// its own lists (RawData) and its sub-rows are made when first asked for. Copies share them.
//
// Look-ups lower-case the name they are given, then compare exactly.
class TableItem final {
public:
    static constexpr std::string_view ItemDelimiter = ".";

    explicit TableItem(TableData data, CellOrigin origin = {});

    // The record's columns: for a record of a table, new lists holding its rows' cells.
    const TableData& RawData() const;
    const CellOrigin& Origin() const noexcept { return origin; }

    // A new table of the record's columns (the same lists), for grouping the record's own rows.
    Table ToTable() const;

    bool ContainsKey(std::string_view key) const;
    // Whether the column is present with at least one non-empty cell.
    bool ContainsNonEmptyKey(std::string_view key) const;

    // The first cell of `key`, converted: a BigDouble by BigDouble::Parse; an item ("id:amount")
    // or an item collection by their Parse with ':' and ','; a Platform::Vector2 from the
    // columns "<key>.x" and "<key>.y" (column `key` itself is not read); an image is no image;
    // an enumeration (EnumNames) by member name in any case or by number; anything else
    // invariantly. A missing column is a KeyNotFoundException, a column without a cell in the
    // record an IndexOutOfRangeException; the conversions' errors pass through.
    template <class T>
    T Get(std::string_view key) const {
        if constexpr (std::is_same_v<T, Platform::Vector2>) {
            const std::string name(key);
            const float x = Get<float>(name + ".x");
            const float y = Get<float>(name + ".y");
            return {x, y};
        } else {
            const auto [name, cells] = Column(key);
            if (cells.empty()) ThrowNoCell(name);
            try {
                return Detail::RecordCell<T>(cells.front());
            } catch (...) {
                RethrowAt(origin, name);
            }
        }
    }

    // The non-empty cells of `key`, in order, each converted: a BigDouble, an item or an item
    // collection by their Parse, anything else invariantly (no enumeration, vector or image
    // case). A missing column is a KeyNotFoundException.
    template <class T>
    std::vector<T> GetCollection(std::string_view key) const {
        const auto [name, cells] = Column(key);
        return Convert<T>(name, cells);
    }
    // As GetCollection, or an empty list when the column is absent.
    template <class T>
    std::vector<T> TryGetCollection(std::string_view key) const {
        const std::string name = ToLowerName(key);
        const TableCellsPtr* cells = columns->Find(name);
        if (cells == nullptr) return {};
        return Convert<T>(name, Rows(**cells));
    }

    // Row 0 of the prefix: KeyNotFoundException for an unknown prefix, IndexOutOfRangeException
    // for a prefix without rows.
    const Row& GetSubRow(std::string_view key) const;
    // A copy of the prefix's rows; KeyNotFoundException for an unknown prefix.
    std::vector<Row> GetSubRowCollection(std::string_view key) const;

private:
    friend class Table;
    using Cells = std::span<const std::string>;
    static constexpr std::size_t wholeColumns = static_cast<std::size_t>(-1);

    // The record of rows [first, end) of `columns`, the columns named as `layout` was made of.
    TableItem(std::shared_ptr<const TableData> columns, std::size_t first, std::size_t end,
              CellOrigin origin, std::shared_ptr<const SubRowLayout> layout);

    // The record's cells of a column of `columns`.
    Cells Rows(const TableCells& column) const noexcept {
        if (end == wholeColumns) return column;
        const std::size_t from = first < column.size() ? first : column.size();
        const std::size_t to = end < column.size() ? end : column.size();
        return Cells(column).subspan(from, to - from);
    }
    Cells RowsAt(std::size_t column) const noexcept { return Rows(*columns->ValueAt(column)); }

    // The lower-cased name and the record's cells; KeyNotFoundException when absent.
    std::pair<std::string, Cells> Column(std::string_view key) const;
    [[noreturn]] void ThrowNoCell(const std::string& name) const;

    template <class T>
    std::vector<T> Convert(const std::string& name, Cells cells) const {
        std::vector<T> values;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (cells[i].empty()) continue;
            try {
                values.push_back(Detail::CollectionCell<T>(cells[i]));
            } catch (...) {
                RethrowAt(origin, name, i);
            }
        }
        return values;
    }

    // The sub-rows, made on first use.
    const Platform::OrderedMap<std::string, std::vector<Row>>& SubRows() const;

    // The columns the record reads: its own, or those of its table, of which it reads rows
    // [first, end) (the rows a shorter column has of them).
    std::shared_ptr<const TableData> columns;
    std::size_t first = 0;
    std::size_t end = wholeColumns;
    CellOrigin origin;
    std::shared_ptr<const SubRowLayout> layout;
    mutable std::shared_ptr<const TableData> rawData;  // the record's own lists, made on first use
    mutable std::shared_ptr<const Platform::OrderedMap<std::string, std::vector<Row>>> subRowsByKey;
};

}  // namespace Qor::Parsing
