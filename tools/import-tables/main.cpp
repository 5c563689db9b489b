// import-tables: reads the game's configuration tables (CSV) and writes the configuration assets
// the game loads (JSON), as a build step.
//
//   import-tables TABLES-FOLDER OUTPUT-FOLDER [DISPLAY-NAME]
//
// DISPLAY-NAME is how messages name the tables folder (default: TABLES-FOLDER as given). Exits
// with 0 when every file is written, 1 with "<file>:<row>:<column>: <problem>" on the standard
// error when a table is refused (nothing is written then), 2 for a wrong command line.
#include <exception>
#include <iostream>
#include <string>

#include "tools/import-tables/TableImport.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "Usage: " << argv[0] << " TABLES-FOLDER OUTPUT-FOLDER [DISPLAY-NAME]\n";
        return 2;
    }
    const std::string display = argc == 4 ? argv[3] : argv[1];
    try {
        Qor::Falvenor::Tools::TableImport().Run(argv[1], display, argv[2]);
    } catch (const std::exception& error) {
        std::cerr << Qor::Falvenor::Tools::DescribeImportError(error) << "\n";
        return 1;
    }
    return 0;
}
