// Any text read as a configuration table: the comma-separated reader, the table's grouping,
// records, sub-rows, nested rows and typed cells, and the importers of the unit, action, hero,
// gear and level lists either fail with one of the system's errors or give records whose texts
// come from the table; no single allocation reaches 8 MB (MallocLimit).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/CSVParsing/CSVParser.h"
#include "common/CSVParsing/CSVTableReader.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "fuzz/support/MallocLimit.h"
#include "platform/core/Exceptions.h"
#include "project/ReactiveAssets/Domain/Game/GameLevelConfigListReactiveAsset.h"
#include "project/ReactiveAssets/Domain/Game/GameUnitActionConfigListReactiveAsset.h"
#include "project/ReactiveAssets/Domain/Game/GameUnitConfigListReactiveAsset.h"
#include "project/ReactiveAssets/Domain/Gear/GearConfigListReactiveAsset.h"
#include "project/ReactiveAssets/Domain/Heroes/HeroConfigListReactiveAsset.h"

namespace {

using namespace Qor;

// Runs one read and swallows only the system's own exceptions, so a refused cell does not keep the
// reads after it from running. Anything else thrown escapes to the fuzzer and ends the run as a
// finding.
template <class F>
void Try(F read) {
    try {
        read();
    } catch (const Platform::Exception&) {
    }
}

// Tries each column's key as a plain column, a sub-row prefix and a nested-row prefix, whatever
// the column really holds. Results are thrown away: what matters is that a read returns or fails
// with a Platform::Exception.
void ReadRecords(const Parsing::Table& table, std::size_t textSize) {
    for (std::size_t column = 0; column < table.Data().Count(); ++column) {
        const std::string& key = table.Data().KeyAt(column);
        Try([&] {
            const auto& items = table.GetTableItems(key);
            for (std::size_t i = 0; i < items.Count(); ++i) {
                const Parsing::TableItem& item = items.ValueAt(i);
                // A record key longer than the whole text cannot have come from it. The trap ends
                // the process instead of throwing, so the Try around it cannot hide the finding.
                if (items.KeyAt(i).size() > textSize) __builtin_trap();
                // The same cell is read as four types, each in its own Try, because text that
                // suits one type may be refused by another and the rest must still run.
                Try([&] { (void)item.Get<float>(key); });
                Try([&] { (void)item.Get<BigDouble>(key); });
                Try([&] { (void)item.Get<Platform::Vector2>(key); });
                Try([&] { (void)item.GetCollection<Items::SerializableInventoryItem>(key); });
                // The part before the first dot names the sub-row group: "cost.x" gives "cost". A
                // key without a dot skips this read.
                const std::size_t dot = key.find('.');
                if (dot != std::string::npos)
                    Try([&] {
                        for (const auto& row : item.GetSubRowCollection(key.substr(0, dot)))
                            (void)row.TryGet<int>("x");
                    });
            }
        });
        // Kept apart from the block above, so a column whose items cannot be grouped is still read
        // by rows.
        Try([&] {
            for (const auto& [name, row] : table.GetRowsByKey(key)) {
                (void)name;
                // The part before the first '#' is the nested group's name: "steps#id" gives
                // "steps". There is no inner Try here, so the first row that fails ends the loop
                // for this column.
                const std::size_t hash = key.find('#');
                if (hash != std::string::npos)
                    (void)row.GetNestedRowCollection(key.substr(0, hash));
            }
        });
        Try([&] { (void)table.GetColumn<std::int64_t>(key).GetValuesWithFirstDefault(); });
    }
}

template <class Asset>
void Import(const Parsing::Table& table) {
    // One asset serves both imports, and each has its own Try, so the second also runs over
    // whatever state a failed first import left.
    auto asset = ReactiveAssets::LoadAsset<Asset>();
    Try([&] { asset->Import(table); });
    Try([&] { asset->Import(table); });  // again, reusing what the first import made
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A view over the fuzzer's bytes without a copy; they need not end in a null character, so the
    // size alone marks the end.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Try([&] {
        // A row of n cells needs n - 1 commas, so a text of size bytes holds at most size + 1
        // cells in a row: the two bytes ",," make three.
        for (const auto& row : Parsing::CSVParser::GetRows(text))
            if (row.Count() > size + 1) __builtin_trap();
    });
    Try([&] {
        // A text refused here skips the record reads and the imports, which all need the table.
        const Parsing::Table table = Parsing::ReadCSVTable(text, "fuzz.csv");
        ReadRecords(table, size);
        Import<Falvenor::Game::GameUnitActionConfigListReactiveAsset>(table);
        Import<Falvenor::Game::GameUnitConfigListReactiveAsset>(table);
        Import<Falvenor::Game::GameLevelConfigListReactiveAsset>(table);
        Import<Falvenor::Heroes::HeroConfigListReactiveAsset>(table);
        Import<Falvenor::Gear::GearConfigListReactiveAsset>(table);
    });
    return 0;
}
