/*
 * Brings the default list of local event schedules in line with an imported table, matching by id.
 * Rows update or extend a working copy of the current list, entries without a row are then
 * dropped, and the result becomes the new default.
 */
#include "common/LiveOpsEvents/LiveOpsEventConfigCollectionReactiveAsset.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "common/CSVParsing/Table.h"

namespace Qor::LiveOpsEvents {

void LiveOpsEventConfigCollectionReactiveAsset::Import(const Parsing::Table& table) {
    const auto& items = table.GetTableItems("Id");
    auto list = std::make_shared<LiveOpsEventLocalConfigList>();
    // Copied rather than edited in place, so a cell that fails to read leaves the current default
    // as it was.
    if (DefaultValue()) *list = *DefaultValue();
    std::vector<std::string> ids;
    ids.reserve(items.Count());
    for (const auto& [key, record] : items) {
        const Parsing::TableItem& item = record;
        LiveOpsEventLocalConfig read;
        read.Id = item.Get<std::string>("Id");
        read.startTimeTimestampUTCSeconds = item.Get<std::int64_t>("StartTimestampInSeconds");
        read.endTimeTimestampUTCSeconds = item.Get<std::int64_t>("EndTimestampInSeconds");
        read.RestartWhenOver = item.Get<bool>("RestartWhenOver");
        read.restartWaitTimeSeconds = item.Get<std::int64_t>("RestartWaitTimeInSeconds");
        ids.push_back(read.Id);
        auto listed =
            std::find_if(list->begin(), list->end(),
                         [&](const LiveOpsEventLocalConfig& c) { return c.Id == read.Id; });
        // A known id is replaced at its position and a new one goes to the end: A, B, C imported
        // with rows C, D, A gives A, C, D.
        if (listed != list->end())
            *listed = std::move(read);
        else
            list->push_back(std::move(read));
    }
    // A table without rows leaves no ids, and so empties the list.
    std::erase_if(*list, [&](const LiveOpsEventLocalConfig& config) {
        return std::find(ids.begin(), ids.end(), config.Id) == ids.end();
    });
    SetDefaultValue(std::move(list));
}

}  // namespace Qor::LiveOpsEvents
