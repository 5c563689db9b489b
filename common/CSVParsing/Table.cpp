/*
 * Builds two keyed views of a table's columns, single rows and multi-row records, and keeps each
 * view for later calls. Both find their key column through ColumnEntry and store the result only
 * after the last entry is added, so a failure leaves the cache unchanged. The caches hold shared
 * pointers, so a returned map stays in place while others are added.
 */
#include "common/CSVParsing/Table.h"

#include <algorithm>
#include <optional>

#include "platform/core/Exceptions.h"

namespace Qor::Parsing {

Table::Table(const TableData& source, CellOrigin origin) : origin(std::move(origin)) {
    auto columns = std::make_shared<TableData>();
    columns->Reserve(source.Count());
    for (const auto& [name, cells] : source) columns->Add(ToLowerName(name), cells);
    data = std::move(columns);
}

std::pair<std::string, const TableCellsPtr*> Table::ColumnEntry(std::string_view key) const {
    std::string name = ToLowerName(key);
    try {
        const TableCellsPtr& cells = data->At(name);
        // The address stays valid for the table's life, as the column map is not changed after
        // construction.
        return {std::move(name), &cells};
    } catch (...) {
        RethrowAt(origin.Offset(0), {});
    }
}

void Table::ThrowNoCell(const std::string& name) const {
    try {
        throw Platform::IndexOutOfRangeException();
    } catch (...) {
        RethrowAt(origin, name);
    }
}

const Table::Rows& Table::GetRowsByKey(std::string_view rowKey) const {
    const std::string key = ToLowerName(rowKey);
    if (const auto* cached = cachedRowsByKey.Find(key)) return **cached;

    const TableCells& names = **ColumnEntry(key).second;
    auto rows = std::make_shared<Rows>();
    rows->Reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        RowData cells;
        cells.Reserve(data->Count());
        for (const auto& [name, column] : *data)
            if (i < column->size()) cells.Add(name, (*column)[i]);
        try {
            rows->Add(names[i], Row(std::move(cells), origin.Offset(i)));
        } catch (...) {
            RethrowAt(origin, key, i);
        }
    }
    cachedRowsByKey.Add(key, rows);
    return *rows;
}

TableItem Table::AsTableItem() const { return TableItem(*data, origin); }

const Table::Items& Table::GetTableItems(std::string_view keyName) const {
    const std::string key = ToLowerName(keyName);
    if (const auto* cached = cachedTableItemsByKey.Find(key)) return **cached;

    const TableCells& keys = **ColumnEntry(key).second;
    // The records' rows: [starts[r], starts[r + 1]), keyed at keyRows[r].
    std::vector<std::size_t> starts, keyRows;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].empty()) continue;
        starts.push_back(keyRows.empty() ? 0 : i);
        keyRows.push_back(i);
    }
    // Closes the last record. Keys "", "a", "", "b" give starts 0, 3, 4 and keyRows 1, 3, so "a"
    // takes rows 0 to 2 and "b" row 3; without a non-empty key, keyRows is empty and no record is
    // made.
    starts.push_back(keys.size());

    // Made once from the whole table and shared by its records.
    const std::shared_ptr<const SubRowLayout> layout = SubRowLayout::Of(*data);
    auto items = std::make_shared<Items>();
    items->Reserve(keyRows.size());
    for (std::size_t r = 0; r < keyRows.size(); ++r) {
        // The record reads its rows in the table's lists; its own lists are made when asked for.
        const std::size_t first = starts[r];
        try {
            items->Add(keys[keyRows[r]],
                       TableItem(data, first, starts[r + 1], origin.Offset(first), layout));
        } catch (...) {
            // The error is located at the key's own row, which for the first record can lie below
            // the record's first row.
            RethrowAt(origin, key, keyRows[r]);
        }
    }
    cachedTableItemsByKey.Add(key, items);
    return *items;
}

}  // namespace Qor::Parsing
