#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/CSVParsing/Column.h"
#include "common/CSVParsing/Row.h"
#include "common/CSVParsing/TableCells.h"
#include "common/CSVParsing/TableConversion.h"
#include "common/CSVParsing/TableItem.h"
#include "platform/core/OrderedMap.h"

namespace Qor::Parsing {

// A configuration table: named columns of text cells. Its columns never change; its only state
// is the caches of GetRowsByKey and GetTableItems. Used by one thread at a time.
//
// Column names are lower-cased (ASCII) on construction, and every operation lower-cases the name
// it is given before an exact look-up. Columns normally have equal lengths; a shorter column has
// no cell at the later rows, and each operation says what it does then. A table shares the cell
// lists of the map it was made from.
//
// Origin: a table made by a tool from a file may say where its cells came from (CellOrigin);
// errors raised while it, its records or its rows are read then carry the cell's location
// (LocationOf), keeping their kind and message.
class Table final {
public:
    using Rows = Platform::OrderedMap<std::string, Row>;
    using Items = Platform::OrderedMap<std::string, TableItem>;

    // Two names equal after lower-casing are an ArgumentException.
    explicit Table(const TableData& data, CellOrigin origin = {});
    const TableData& Data() const noexcept { return *data; }
    const CellOrigin& Origin() const noexcept { return origin; }

    // The rows named by the cells of column `rowKey`: row i holds every column's cell at i (the
    // key column's included; columns without one are left out). Computed once per lower-cased
    // name; later calls give the same map. A repeated row name is an ArgumentException, a
    // missing column a KeyNotFoundException; nothing is cached then.
    const Rows& GetRowsByKey(std::string_view rowKey) const;

    // The whole table as one record (the same lists).
    TableItem AsTableItem() const;

    // The records grouped by column `key`: a record is the run of rows from a row with a
    // non-empty key cell up to the row before the next one; rows with an empty key cell before
    // the first non-empty one join the first record. Records come in the order of their first
    // rows, keyed by the key cell's text unchanged, and each has every column (a column without
    // cells in its rows has an empty list). A key column with no non-empty cell gives no
    // records. Computed once per lower-cased name; later calls give the same map. A repeated
    // key is an ArgumentException, a missing column a KeyNotFoundException; nothing is cached
    // then.
    const Items& GetTableItems(std::string_view key) const;

    // The cells of column `key` converted (a BigDouble by BigDouble::Parse, anything else
    // invariantly), empty ones dropped unless `ignoreEmpty` is false. KeyNotFoundException for a
    // missing column.
    template <class T>
    Pellucine::Parsing::Column<T> GetColumn(std::string_view key, bool ignoreEmpty = true) const {
        const auto [name, cells] = ColumnEntry(key);
        return Pellucine::Parsing::Column<T>(name, Convert<T>(name, **cells, ignoreEmpty));
    }
    // As GetColumn, or a column of the lower-cased name without values when it is absent.
    template <class T>
    Pellucine::Parsing::Column<T> TryGetColumn(std::string_view key,
                                               bool ignoreEmpty = true) const {
        std::string name = ToLowerName(key);
        const TableCellsPtr* cells = data->Find(name);
        if (cells == nullptr) return Pellucine::Parsing::Column<T>(std::move(name), {});
        return Pellucine::Parsing::Column<T>(name, Convert<T>(name, **cells, ignoreEmpty));
    }
    // The first cell of column `key` converted, even when it is empty. KeyNotFoundException for a
    // missing column, IndexOutOfRangeException for a column without cells.
    template <class T>
    T GetFirst(std::string_view key) const {
        const auto [name, cells] = ColumnEntry(key);
        if ((*cells)->empty()) ThrowNoCell(name);
        try {
            return Detail::BigOrInvariant<T>((*cells)->front());
        } catch (...) {
            RethrowAt(origin, name);
        }
    }

private:
    std::pair<std::string, const TableCellsPtr*> ColumnEntry(std::string_view key) const;
    [[noreturn]] void ThrowNoCell(const std::string& name) const;

    template <class T>
    std::vector<T> Convert(const std::string& name, const TableCells& cells,
                           bool ignoreEmpty) const {
        std::vector<T> values;
        values.reserve(cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (ignoreEmpty && cells[i].empty()) continue;
            try {
                values.push_back(Detail::BigOrInvariant<T>(cells[i]));
            } catch (...) {
                RethrowAt(origin, name, i);
            }
        }
        return values;
    }

    std::shared_ptr<const TableData> data;  // shared with the records of GetTableItems
    CellOrigin origin;
    mutable Platform::OrderedMap<std::string, std::shared_ptr<const Items>> cachedTableItemsByKey;
    mutable Platform::OrderedMap<std::string, std::shared_ptr<const Rows>> cachedRowsByKey;
};

}  // namespace Qor::Parsing
