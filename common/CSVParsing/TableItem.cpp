/*
 * Reads one record, a run of rows, out of columns that it may share with its whole table.
 * SubRowLayout::Of works out from the column names which columns form sub-rows, and the
 * constructor uses its clashes to refuse conflicting cells. This lets SubRows fill its rows later
 * without checking again. RawData and SubRows build their results on the first call and keep them,
 * and the look-ups go through Column or SubRows. Errors pass through RethrowAt so that they name
 * the place in the file.
 */
#include "common/CSVParsing/TableItem.h"

#include "common/CSVParsing/Table.h"
#include "common/CSVParsing/TableText.h"
#include "platform/core/Exceptions.h"

namespace Qor::Parsing {

// For the columns "id", "level.x" and "level.y" this gives the single prefix "level" and the
// fields "x" (column 1) and "y" (column 2).
std::shared_ptr<const SubRowLayout> SubRowLayout::Of(const TableData& data) {
    auto layout = std::make_shared<SubRowLayout>();
    for (std::size_t j = 0; j < data.Count(); ++j) {
        const std::string& name = data.KeyAt(j);
        const std::size_t dot = name.find(TableItem::ItemDelimiter);
        if (dot == std::string::npos) continue;
        const std::string prefix = name.substr(0, dot);
        std::size_t index = 0;
        while (index < layout->prefixes.size() && layout->prefixes[index] != prefix) ++index;
        if (index == layout->prefixes.size()) layout->prefixes.push_back(prefix);
        // Removing every "<prefix>." can make different columns meet: "a.ba.c" and "a.bc" both
        // become field "bc" of prefix "a".
        Field field{j, index, Detail::RemoveAll(name, name.substr(0, dot + 1))};
        // Runs before the new field is appended, so fields.size() is the index it is about to get.
        for (std::size_t k = 0; k < layout->fields.size(); ++k)
            if (layout->fields[k].prefix == index && layout->fields[k].name == field.name)
                layout->clashes.emplace_back(k, layout->fields.size());
        layout->fields.push_back(std::move(field));
    }
    return layout;
}

TableItem::TableItem(TableData data, CellOrigin origin)
    : TableItem(std::make_shared<const TableData>(std::move(data)), 0, wholeColumns,
                std::move(origin), nullptr) {}

// A null layout is worked out from the member columns, because the parameter has been moved from
// by then; columns must therefore stay declared before layout.
TableItem::TableItem(std::shared_ptr<const TableData> columnsToRead, std::size_t firstRow,
                     std::size_t endRow, CellOrigin origin,
                     std::shared_ptr<const SubRowLayout> subRowLayout)
    : columns(std::move(columnsToRead)),
      first(firstRow),
      end(endRow),
      origin(std::move(origin)),
      layout(subRowLayout ? std::move(subRowLayout) : SubRowLayout::Of(*columns)) {
    if (end == wholeColumns) rawData = columns;
    // Two columns that fill one field of one sub-row: the second one's cell is refused.
    for (const auto& [firstField, secondField] : layout->clashes) {
        const Cells a = RowsAt(layout->fields[firstField].column);
        const Cells b = RowsAt(layout->fields[secondField].column);
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            // An empty cell fills nothing, so clashing columns are accepted as long as no row has
            // text in both.
            if (a[i].empty() || b[i].empty()) continue;
            try {
                // Thrown and caught on the spot because RethrowAt needs an error being handled.
                throw Platform::ArgumentException(
                    "An item with the same key has already been added. Key: " +
                    layout->fields[secondField].name);
            } catch (...) {
                // The parameter origin was moved from, hence the member.
                RethrowAt(this->origin, columns->KeyAt(layout->fields[secondField].column), i);
            }
        }
    }
}

const TableData& TableItem::RawData() const {
    if (rawData) return *rawData;
    // One allocation holds every column list of the record; the columns share it.
    auto lists = std::make_shared<std::vector<TableCells>>(columns->Count());
    auto made = std::make_shared<TableData>();
    made->Reserve(columns->Count());
    for (std::size_t j = 0; j < columns->Count(); ++j) {
        const Cells cells = RowsAt(j);
        (*lists)[j].assign(cells.begin(), cells.end());
        // Each pointer refers to one list but shares ownership of the whole vector, which must not
        // be resized once these pointers exist.
        made->Add(columns->KeyAt(j), TableCellsPtr(lists, &(*lists)[j]));
    }
    rawData = std::move(made);
    return *rawData;
}

const Platform::OrderedMap<std::string, std::vector<Row>>& TableItem::SubRows() const {
    if (subRowsByKey) return *subRowsByKey;
    std::vector<std::vector<RowData>> fields(layout->prefixes.size());
    for (const SubRowLayout::Field& field : layout->fields) {
        const Cells cells = RowsAt(field.column);
        std::vector<RowData>& rows = fields[field.prefix];
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (cells[i].empty()) continue;
            // Rows grow only at a non-empty cell: the cells "", "5", "" give two rows, the first
            // of them empty.
            if (rows.size() <= i) rows.resize(i + 1);
            rows[i].Add(field.name, cells[i]);  // no clash: the constructor checked
        }
    }
    auto made = std::make_shared<Platform::OrderedMap<std::string, std::vector<Row>>>();
    made->Reserve(layout->prefixes.size());
    for (std::size_t p = 0; p < layout->prefixes.size(); ++p) {
        std::vector<Row> rows;
        rows.reserve(fields[p].size());
        // Puts the prefix back for error positions, so that field "x" is found as the file's
        // column "level.x".
        const CellOrigin prefixOrigin = origin.WithPrefix(layout->prefixes[p] + ".");
        for (std::size_t i = 0; i < fields[p].size(); ++i)
            rows.emplace_back(std::move(fields[p][i]), prefixOrigin.Offset(i));
        // A prefix without rows is added too, which lets GetSubRow tell it from an unknown prefix.
        made->Add(layout->prefixes[p], std::move(rows));
    }
    subRowsByKey = std::move(made);
    return *subRowsByKey;
}

Table TableItem::ToTable() const { return Table(RawData(), origin); }

bool TableItem::ContainsKey(std::string_view key) const {
    return columns->ContainsKey(ToLowerName(key));
}

bool TableItem::ContainsNonEmptyKey(std::string_view key) const {
    const TableCellsPtr* cells = columns->Find(ToLowerName(key));
    if (cells == nullptr) return false;
    // Looks at this record's rows only; text in the column elsewhere in the table does not count.
    for (const std::string& cell : Rows(**cells))
        if (!cell.empty()) return true;
    return false;
}

std::pair<std::string, TableItem::Cells> TableItem::Column(std::string_view key) const {
    std::string name = ToLowerName(key);
    try {
        // The returned cells are a view into the shared lists, not a copy, and At throws when the
        // column is missing.
        const TableCellsPtr& cells = columns->At(name);
        return {std::move(name), Rows(*cells)};
    } catch (...) {
        // A missing column has no number, so the position is just the record's first line.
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
        const std::vector<Row>& rows = SubRows().At(ToLowerName(key));
        // Thrown inside the try block so that it gets a position like the error for an unknown
        // prefix.
        if (rows.empty()) throw Platform::IndexOutOfRangeException();
        return rows.front();
    } catch (...) {
        RethrowAt(origin, {});
    }
}

std::vector<Row> TableItem::GetSubRowCollection(std::string_view key) const {
    try {
        // Unlike GetSubRow, a known prefix without rows gives an empty list here.
        return SubRows().At(ToLowerName(key));
    } catch (...) {
        RethrowAt(origin, {});
    }
}

}  // namespace Qor::Parsing
