#pragma once

namespace Qor::Parsing {

class Table;

// A configuration asset that fills itself from a configuration table.
class ITableImporter {
public:
    virtual ~ITableImporter() = default;
    virtual void Import(const Table& table) = 0;
};

}  // namespace Qor::Parsing
