#pragma once

namespace Qor::Falvenor::IdleIncome {

// How long an absence is paid for: away times below MinIdleTimeSeconds are not counted, longer
// ones than MaxIdleTimeSeconds are paid as MaxIdleTimeSeconds. Configuration data.
struct IdleIncomeConfig {
    float MaxIdleTimeSeconds = 0.0f;
    float MinIdleTimeSeconds = 0.0f;
};

}  // namespace Qor::Falvenor::IdleIncome
