#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/CSVParsing/TableCells.h"
#include "common/CSVParsing/TableConversion.h"

namespace Qor::Parsing {

// One row of cells by column name: a row of Table::GetRowsByKey, a sub-row of a record
// (TableItem::GetSubRow), or a nested entry of a row (GetNestedRowCollection). Never changes.
//
// Look-ups lower-case the name they are given and then compare exactly, so a row made from a map
// whose names are not lower-case can be read only through names that already are.
class Row final {
public:
    explicit Row(RowData data, CellOrigin origin = {})
        : rawData(std::move(data)), origin(std::move(origin)) {}

    const RowData& RawData() const noexcept { return rawData; }
    const CellOrigin& Origin() const noexcept { return origin; }

    // The cell of `key`: a BigDouble by BigDouble::Parse, any other T invariantly (so an
    // enumeration or a vector is the invalid-conversion error). A missing column is the map's
    // KeyNotFoundException; the conversions' errors pass through.
    template <class T>
    T Get(std::string_view key) const {
        const auto [name, cell] = Cell(key);
        try {
            return Detail::BigOrInvariant<T>(*cell);
        } catch (...) {
            RethrowAt(origin, name);
        }
    }

    // The cell of `key` converted invariantly, or T's default value (no text, 0, false) when the
    // column is absent. It has no BigDouble case.
    template <class T>
    T TryGet(std::string_view key) const {
        const std::string name = ToLowerName(key);
        const std::string* cell = rawData.Find(name);
        if (cell == nullptr) return T{};
        try {
            return Detail::Invariant<T>(*cell);
        } catch (...) {
            RethrowAt(origin, name);
        }
    }

    // The entries of the group `key` whose cells are named "<key>#<N>.<field>": entry N holds
    // the fields of every cell of number N, for N = 1, 2, ... up to the first number without a
    // cell (a gap hides every later entry). May be empty. Two cells of one entry with the same
    // field name are an ArgumentException.
    std::vector<Row> GetNestedRowCollection(std::string_view key) const;

private:
    // The lower-cased name and the cell; KeyNotFoundException when absent.
    std::pair<std::string, const std::string*> Cell(std::string_view key) const;

    RowData rawData;
    CellOrigin origin;
};

}  // namespace Qor::Parsing
