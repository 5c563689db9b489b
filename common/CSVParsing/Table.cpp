#include "common/CSVParsing/Table.h"

#include <optional>

#include "platform/core/Exceptions.h"

namespace Qor::Parsing {

Table::Table(const TableData& source, CellOrigin origin) : origin(std::move(origin)) {
    data.Reserve(source.Count());
    for (const auto& [name, cells] : source) data.Add(ToLowerName(name), cells);
}

std::pair<std::string, const TableCellsPtr*> Table::ColumnEntry(std::string_view key) const {
    std::string name = ToLowerName(key);
    try {
        const TableCellsPtr& cells = data.At(name);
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
        cells.Reserve(data.Count());
        for (const auto& [name, column] : data)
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

TableItem Table::AsTableItem() const { return TableItem(data, origin); }

const Table::Items& Table::GetTableItems(std::string_view keyName) const {
    const std::string key = ToLowerName(keyName);
    if (const auto* cached = cachedTableItemsByKey.Find(key)) return **cached;

    const TableCells& keys = **ColumnEntry(key).second;
    auto items = std::make_shared<Items>();
    // The record being gathered: its columns' cells, its key and the rows it began and was keyed.
    std::vector<std::shared_ptr<TableCells>> lists;
    std::optional<std::size_t> keyRow;
    std::size_t firstRow = 0;

    const auto close = [&]() {
        TableData columns;
        columns.Reserve(data.Count());
        for (std::size_t j = 0; j < data.Count(); ++j)
            columns.Add(data.KeyAt(j), std::move(lists[j]));
        try {
            items->Add(keys[*keyRow], TableItem(std::move(columns), origin.Offset(firstRow)));
        } catch (...) {
            RethrowAt(origin, key, *keyRow);
        }
    };
    const auto open = [&](std::size_t row) {
        lists.clear();
        lists.reserve(data.Count());
        for (std::size_t j = 0; j < data.Count(); ++j)
            lists.push_back(std::make_shared<TableCells>());
        firstRow = row;
    };

    open(0);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!keys[i].empty()) {
            if (keyRow) {
                close();
                open(i);
            }
            keyRow = i;
        }
        for (std::size_t j = 0; j < data.Count(); ++j) {
            const TableCells& column = *data.ValueAt(j);
            if (i < column.size()) lists[j]->push_back(column[i]);
        }
    }
    if (keyRow) close();
    cachedTableItemsByKey.Add(key, items);
    return *items;
}

}  // namespace Qor::Parsing
