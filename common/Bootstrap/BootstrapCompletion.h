#pragma once
#include <cstdint>

namespace Qor::Bootstrapping {

// What BootstrapRunner::OnCompleted reports: the real seconds of the successful attempt alone,
// and the number of retries before it.
struct BootstrapCompletion {
    float seconds = 0.0f;
    std::int32_t retries = 0;

    friend bool operator==(const BootstrapCompletion&, const BootstrapCompletion&) = default;
};

}  // namespace Qor::Bootstrapping
