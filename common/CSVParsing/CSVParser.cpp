/*
 * Cuts the text into lines and each line into cells, then pairs the cells of every later line with
 * the names from the first. Both cuts yield views into csvInput; only the finished rows own
 * copies, so the result outlives the input.
 */
#include "common/CSVParsing/CSVParser.h"

#include "platform/core/Exceptions.h"

namespace Qor::Parsing {

namespace {

// The pieces of `line` between commas, in order (one piece for a line without commas).
void Split(std::string_view line, std::vector<std::string_view>& pieces) {
    pieces.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            pieces.push_back(line.substr(start));
            return;
        }
        pieces.push_back(line.substr(start, comma - start));
        // May equal the line's length after a trailing comma, which then yields an empty last
        // piece: "a," gives "a" and "".
        start = comma + 1;
    }
}

}  // namespace

std::vector<CSVRow> CSVParser::GetRows(std::string_view csvInput) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t feed = csvInput.find('\n', start);
        if (feed == std::string_view::npos) {
            lines.push_back(csvInput.substr(start));
            break;
        }
        lines.push_back(csvInput.substr(start, feed - start));
        start = feed + 1;
    }

    std::vector<std::string_view> names;
    Split(lines.front(), names);
    std::vector<CSVRow> rows;
    // There is at least one line even for empty input, so front() above and this subtraction are
    // valid.
    rows.reserve(lines.size() - 1);
    std::vector<std::string_view> cells;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        Split(lines[i], cells);
        if (cells.size() < names.size()) throw Platform::IndexOutOfRangeException();
        CSVRow& row = rows.emplace_back();
        row.Reserve(names.size());
        for (std::size_t j = 0; j < names.size(); ++j)
            row.Add(std::string(names[j]), std::string(cells[j]));
    }
    return rows;
}

}  // namespace Qor::Parsing
