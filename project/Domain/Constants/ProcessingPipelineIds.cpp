/*
 * Builds pipeline keys by prefixing the income source id: "LemonadeStand" gives
 * "Income-LemonadeStand" and "IncomeFrequency-LemonadeStand", so binding and lookup must use the
 * same id text.
 */
#include "project/Domain/Constants/ProcessingPipelineIds.h"

namespace Qor::Falvenor {

std::string ProcessingPipelineIds::GetIncomeFromIncomeSourceId(std::string_view incomeSourceId) {
    std::string key = "Income-";
    key += incomeSourceId;
    return key;
}

std::string ProcessingPipelineIds::GetIncomeFrequencyFromIncomeSourceId(
    std::string_view incomeSourceId) {
    std::string key = "IncomeFrequency-";
    key += incomeSourceId;
    return key;
}

}  // namespace Qor::Falvenor
