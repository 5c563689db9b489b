#pragma once
#include <string>
#include <string_view>

namespace Qor::Falvenor {

// Container keys of the income processing pipelines.
struct ProcessingPipelineIds final {
    ProcessingPipelineIds() = delete;

    // The pipeline every income source's pipeline ends in, and on which the income buff
    // multiplies.
    static constexpr std::string_view GlobalIncome = "GlobalIncome";

    // "Income-" followed by the source id: the source's income pipeline. The id is not checked
    // (an empty id gives the bare prefix).
    static std::string GetIncomeFromIncomeSourceId(std::string_view incomeSourceId);
    // "IncomeFrequency-" followed by the source id: the source's payout-frequency pipeline.
    static std::string GetIncomeFrequencyFromIncomeSourceId(std::string_view incomeSourceId);
};

}  // namespace Qor::Falvenor
