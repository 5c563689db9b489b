/*
 * Splits comma-separated text into column lists in one forward pass and hands them to a Table
 * together with their place in the file. The header fixes the columns; each later line then
 * appends one cell to every list, so the lists stay equally long and row numbers follow line
 * numbers.
 */
#include "common/CSVParsing/CSVTableReader.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Exceptions.h"

namespace Qor::Parsing {

namespace {

// Raises `error` located at line `line`, column `column` (from 1) of the file.
template <class E>
[[noreturn]] void FailAt(const TableSource& source, std::int32_t line, std::size_t column,
                         E error) {
    try {
        throw error;
    } catch (...) {
        RethrowWithLocation(source.file + ":" + std::to_string(line) + ":" +
                            std::to_string(column));
    }
}

}  // namespace

Table ReadCSVTable(std::string_view csvInput, std::string file) {
    auto source = std::make_shared<TableSource>();
    source->file = std::move(file);

    std::size_t lineEnd = csvInput.find('\n');
    const std::string_view header = csvInput.substr(0, lineEnd);
    std::vector<std::string_view> names;
    for (std::size_t start = 0;;) {
        const std::size_t comma = header.find(',', start);
        if (comma == std::string_view::npos) {
            names.push_back(header.substr(start));
            break;
        }
        names.push_back(header.substr(start, comma - start));
        start = comma + 1;
    }

    TableData columns;
    columns.Reserve(names.size());
    std::vector<std::shared_ptr<TableCells>> lists;
    lists.reserve(names.size());
    for (std::size_t j = 0; j < names.size(); ++j) {
        std::string lower = ToLowerName(names[j]);
        if (!source->columnNumbers.TryAdd(lower, static_cast<std::int32_t>(j + 1)))
            FailAt(*source, 1, j + 1,
                   Platform::ArgumentException(
                       "An item with the same key has already been added. Key: " + lower));
        // The same list is reached by position through lists and by name through columns, so the
        // cells appended below need no name look-up.
        auto list = std::make_shared<TableCells>();
        lists.push_back(list);
        columns.Add(std::move(lower), std::move(list));
    }

    const auto rows = static_cast<std::size_t>(std::count(csvInput.begin(), csvInput.end(), '\n'));
    // Each line feed starts one further line, so the count is exactly the number of rows:
    // "a\n1\n2" has two feeds and two rows.
    for (const auto& list : lists) list->reserve(rows);

    std::int32_t line = 1;
    while (lineEnd != std::string_view::npos) {
        const std::size_t start = lineEnd + 1;
        lineEnd = csvInput.find('\n', start);
        const std::string_view text = lineEnd == std::string_view::npos
                                          ? csvInput.substr(start)
                                          : csvInput.substr(start, lineEnd - start);
        ++line;
        std::size_t cellStart = 0;
        for (std::size_t j = 0; j < names.size(); ++j) {
            // After a line's last cell the start is one past its length: "1,2" with three names
            // starts cells at 0, 2 and 4, and 4 > 3 fails at column 3. In "1," the second cell
            // starts at 2, equal to the length, and is empty.
            if (cellStart > text.size())
                FailAt(*source, line, j + 1, Platform::IndexOutOfRangeException());
            std::size_t cellEnd = text.find(',', cellStart);
            if (cellEnd == std::string_view::npos) cellEnd = text.size();
            lists[j]->emplace_back(text.substr(cellStart, cellEnd - cellStart));
            cellStart = cellEnd + 1;
        }
    }
    return Table(columns, CellOrigin(std::move(source), 2));
}

}  // namespace Qor::Parsing
