/*
 * Finds cells by lower-cased name and gathers numbered cell groups into rows of their own, passing
 * failures on with the row's origin.
 */
#include "common/CSVParsing/Row.h"

#include "common/CSVParsing/TableText.h"

namespace Qor::Parsing {

std::pair<std::string, const std::string*> Row::Cell(std::string_view key) const {
    std::string name = ToLowerName(key);
    try {
        const std::string& cell = rawData.At(name);
        // The pointer refers into rawData, so it is usable only while this row lives.
        return {std::move(name), &cell};
    } catch (...) {
        RethrowAt(origin, {});
    }
}

std::vector<Row> Row::GetNestedRowCollection(std::string_view key) const {
    const std::string group = ToLowerName(key) + "#";
    // The names of the group with every occurrence of "<key>#" removed, in the row's order.
    std::vector<std::string> candidates;
    for (const auto& [name, cell] : rawData)
        if (name.starts_with(group)) candidates.push_back(Detail::RemoveAll(name, group));

    std::vector<Row> rows;
    for (std::size_t number = 1;; ++number) {
        const std::string entry = std::to_string(number) + ".";
        bool any = false;
        RowData fields;
        for (const std::string& candidate : candidates) {
            // The dot in the entry keeps number 1 from also taking the cells of number 10.
            if (!candidate.starts_with(entry)) continue;
            any = true;
            try {
                // For key "Cost", the cell "cost#1.id" is the candidate "1.id" and becomes the
                // field "id".
                fields.Add(Detail::RemoveAll(candidate, entry), rawData.At(group + candidate));
            } catch (...) {
                RethrowAt(origin, group + candidate);
            }
        }
        if (!any) break;
        rows.emplace_back(std::move(fields), origin.WithPrefix(group + entry));
    }
    return rows;
}

}  // namespace Qor::Parsing
