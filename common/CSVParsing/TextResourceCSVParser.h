#pragma once
#include <string>
#include <utility>
#include <vector>

#include "common/CSVParsing/CSVParser.h"

namespace Qor::Parsing {

// A holder of one text resource (the whole text of a table file), set where the importer is set
// up; GetRows reads it with CSVParser::GetRows.
class TextResourceCSVParser final {
public:
    TextResourceCSVParser() = default;
    explicit TextResourceCSVParser(std::string text) : text(std::move(text)) {}

    const std::string& Text() const noexcept { return text; }
    std::vector<CSVRow> GetRows() const { return CSVParser::GetRows(text); }

private:
    std::string text;
};

}  // namespace Qor::Parsing
