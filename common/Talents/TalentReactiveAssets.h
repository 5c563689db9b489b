#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/CSVParsing/ITableImporter.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/Talents/ITalentController.h"
#include "common/Talents/ITalentGachaController.h"
#include "common/Talents/TalentConfig.h"
#include "common/Talents/TalentGachaConfig.h"

namespace Qor::Talents {

using TalentConfigList = std::vector<std::shared_ptr<TalentConfig>>;

// The configured talents, imported from a table.
//
// Columns (names in any case), keyed by "Id": "Id", "Name", "Icon" (the sprite name),
// "AutoUnlockFirstLevelIfAvailable"; levels are the groups of a talent's rows by "Level.Index",
// numbered 1, 2, ... in table order (the column's values only separate them), each with
// "Level.Description" and "Level.Cost" (an item list; an empty cell is no cost), and stat
// changes grouped by "Level.StatId" with "Level.Value" and "Level.Mode" (Add, AddToMultiplier,
// Multiply or AddPostMultiply, case-sensitive; any other text is a FormatException "Unknown
// stat mode '<text>'."). Talents still listed keep their object; the others are dropped.
class TalentConfigListReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<TalentConfigList>>,
      public Parsing::ITableImporter {
public:
    using ReactiveAsset::ReactiveAsset;

    // The stored list (null when there is none).
    const std::shared_ptr<TalentConfigList>& DefaultList() const noexcept { return DefaultValue(); }

    void Import(const Parsing::Table& table) override;
};

class TalentControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<ITalentController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

using TalentControllerMap = std::map<std::string, std::shared_ptr<ITalentController>, std::less<>>;

class TalentControllerDictionaryReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<const TalentControllerMap>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

// One talent gacha's configuration, imported from the rows of a table whose "Id" is the
// asset's own id: "RollCost" (an item list), and one item per group of rows by "Item" (the
// reward as "id:amount") with "Item.Weight". The advertisement is kept as it is.
class TalentGachaConfigReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<TalentGachaConfig>>,
      public Parsing::ITableImporter {
public:
    using ReactiveAsset::ReactiveAsset;

    // The stored configuration (null when there is none).
    const std::shared_ptr<TalentGachaConfig>& DefaultConfig() const noexcept {
        return DefaultValue();
    }

    void Import(const Parsing::Table& table) override;
};

class TalentGachaConfigItemReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<TalentGachaConfig::Item>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

class TalentGachaControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<ITalentGachaController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Talents
