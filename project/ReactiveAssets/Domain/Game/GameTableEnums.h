#pragma once
#include <array>
#include <string_view>

#include "common/CSVParsing/TableConversion.h"
#include "common/ProcessingPipelines/IProcessingPipelineStat.h"
#include "project/Domain/Game/GameUnitActionTargetType.h"
#include "project/Domain/Game/GameUnitAttribute.h"

// The member names of the enumerations the game's configuration tables name, for the table
// importers (Parsing::TableItem::Get reads a member by name in any case, or by number).
namespace Qor::Parsing {

template <>
struct EnumNames<Falvenor::Game::GameUnitAttribute> {
    static constexpr std::array<std::string_view, 4> Names{"Strength", "Agility", "Wisdom",
                                                           "Vitality"};
};

template <>
struct EnumNames<Falvenor::Game::GameUnitActionTargetType> {
    static constexpr std::array<std::string_view, 3> Names{"None", "Self", "Enemy"};
};

template <>
struct EnumNames<ProcessingPipelines::IProcessingPipelineStat<>::Mode> {
    static constexpr std::array<std::string_view, 4> Names{"Add", "AddToMultiplier", "Multiply",
                                                           "AddPostMultiply"};
};

}  // namespace Qor::Parsing
