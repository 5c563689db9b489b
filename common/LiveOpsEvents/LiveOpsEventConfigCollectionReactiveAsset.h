#pragma once
#include <memory>
#include <vector>

#include "common/CSVParsing/ITableImporter.h"
#include "common/LiveOpsEvents/LiveOpsEventLocalConfig.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::LiveOpsEvents {

using LiveOpsEventLocalConfigList = std::vector<LiveOpsEventLocalConfig>;

// The locally configured schedules, kept as the asset's stored default.
//
// Import: the table's records are grouped by "Id"; a record updates the listed schedule with its
// id, or is appended as a new one, from its first cells of "Id", "StartTimestampInSeconds",
// "EndTimestampInSeconds" (whole seconds since the Unix epoch, UTC), "RestartWhenOver" and
// "RestartWaitTimeInSeconds"; then every schedule whose id the table no longer has is removed,
// the others keeping their order. Nothing changes unless the whole table converts: the first
// failing cell's error (located when the table knows its file) leaves the list as it was.
class LiveOpsEventConfigCollectionReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<LiveOpsEventLocalConfigList>>,
      public Parsing::ITableImporter {
public:
    using ReactiveAsset::ReactiveAsset;

    // The stored list (null when there is none).
    const std::shared_ptr<LiveOpsEventLocalConfigList>& DefaultList() const noexcept {
        return DefaultValue();
    }
    void SetDefaultList(std::shared_ptr<LiveOpsEventLocalConfigList> list) {
        SetDefaultValue(std::move(list));
    }

    void Import(const Parsing::Table& table) override;
};

}  // namespace Qor::LiveOpsEvents
