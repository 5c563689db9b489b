#include "common/CSVParsing/TableItem.h"

#include "common/CSVParsing/Table.h"
#include "common/CSVParsing/TableText.h"
#include "platform/core/Exceptions.h"

namespace Qor::Parsing {

TableItem::TableItem(TableData data, CellOrigin origin)
    : rawData(std::move(data)), origin(std::move(origin)) {
    // The cells of each prefix's rows, gathered before the rows are made.
    Platform::OrderedMap<std::string, std::vector<RowData>> fieldsByPrefix;
    for (const auto& [name, cells] : rawData) {
        const std::size_t dot = name.find(ItemDelimiter);
        if (dot == std::string::npos) continue;
        const std::string_view prefix = std::string_view(name).substr(0, dot);
        const std::string field = Detail::RemoveAll(name, name.substr(0, dot + 1));
        std::vector<RowData>* rows = fieldsByPrefix.Find(prefix);
        if (rows == nullptr) {
            fieldsByPrefix.Add(std::string(prefix), {});
            rows = &fieldsByPrefix.ValueAt(fieldsByPrefix.Count() - 1);
        }
        for (std::size_t i = 0; i < cells->size(); ++i) {
            const std::string& cell = (*cells)[i];
            if (cell.empty()) continue;
            if (rows->size() <= i) rows->resize(i + 1);
            try {
                (*rows)[i].Add(field, cell);
            } catch (...) {
                RethrowAt(this->origin, name, i);
            }
        }
    }
    subRowsByKey.Reserve(fieldsByPrefix.Count());
    for (auto& [prefix, fields] : fieldsByPrefix) {
        std::vector<Row> rows;
        rows.reserve(fields.size());
        const CellOrigin prefixOrigin = this->origin.WithPrefix(prefix + ".");
        for (std::size_t i = 0; i < fields.size(); ++i)
            rows.emplace_back(std::move(fields[i]), prefixOrigin.Offset(i));
        subRowsByKey.Add(prefix, std::move(rows));
    }
}

Table TableItem::ToTable() const { return Table(rawData, origin); }

bool TableItem::ContainsKey(std::string_view key) const {
    return rawData.ContainsKey(ToLowerName(key));
}

bool TableItem::ContainsNonEmptyKey(std::string_view key) const {
    const TableCellsPtr* cells = rawData.Find(ToLowerName(key));
    if (cells == nullptr) return false;
    for (const std::string& cell : **cells)
        if (!cell.empty()) return true;
    return false;
}

std::pair<std::string, const TableCellsPtr*> TableItem::ColumnEntry(std::string_view key) const {
    std::string name = ToLowerName(key);
    try {
        const TableCellsPtr& cells = rawData.At(name);
        return {std::move(name), &cells};
    } catch (...) {
        RethrowAt(origin, {});
    }
}

void TableItem::ThrowNoCell(const std::string& name) const {
    try {
        throw Platform::IndexOutOfRangeException();
    } catch (...) {
        RethrowAt(origin, name);
    }
}

const Row& TableItem::GetSubRow(std::string_view key) const {
    try {
        const std::vector<Row>& rows = subRowsByKey.At(ToLowerName(key));
        if (rows.empty()) throw Platform::IndexOutOfRangeException();
        return rows.front();
    } catch (...) {
        RethrowAt(origin, {});
    }
}

std::vector<Row> TableItem::GetSubRowCollection(std::string_view key) const {
    try {
        return subRowsByKey.At(ToLowerName(key));
    } catch (...) {
        RethrowAt(origin, {});
    }
}

}  // namespace Qor::Parsing
