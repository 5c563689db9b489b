#pragma once
#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "common/BigNumbers/BigDouble.h"
#include "common/ProcessingPipelines/BoxedValue.h"
#include "common/ProcessingPipelines/IProcessingPipelineStat.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TypeName.h"

namespace Qor::ProcessingPipelines {

// One configured stat change: an amount and the mode in which it modifies a stat. Configuration
// assets carry lists of them; the values are set at construction and read-only afterwards.
template <class T>
class ProcessingPipelineStatChangeConfig {
public:
    // The type's default value, mode Add.
    ProcessingPipelineStatChangeConfig() = default;
    ProcessingPipelineStatChangeConfig(T value, IProcessingPipelineStat<>::Mode mode)
        : value(std::move(value)), mode(mode) {}

    const T& Value() const { return value; }
    IProcessingPipelineStat<>::Mode Mode() const { return mode; }

    // The change as a preview would add it, and as a preview would take it off: two records that
    // differ only in their revert flag.
    IProcessingPipelineStat<>::SimulationChange AddToSimulation()
        const requires std::constructible_from<BoxedValue, const T&> {
        return IProcessingPipelineStat<>::SimulationChange(mode, BoxedValue(value), false);
    }
    IProcessingPipelineStat<>::SimulationChange RemoveFromSimulation()
        const requires std::constructible_from<BoxedValue, const T&> {
        return IProcessingPipelineStat<>::SimulationChange(mode, BoxedValue(value), true);
    }

    friend bool operator==(const ProcessingPipelineStatChangeConfig&,
                           const ProcessingPipelineStatChangeConfig&) = default;

private:
    T value{};
    IProcessingPipelineStat<>::Mode mode = IProcessingPipelineStat<>::Mode::Add;
};

template <class T>
Platform::Rx::Disposable IProcessingPipelineStat<void>::Apply(
    const ProcessingPipelineStatChangeConfig<T>& config) {
    if constexpr (std::same_as<T, float> || std::same_as<T, std::int32_t> ||
                  std::same_as<T, BigDouble>) {
        return Apply(config.Mode(), config.Value());
    } else {
        throw Platform::ArgumentException("Unsupported type " + Platform::TypeName<T>() +
                                          " for ProcessingPipelineStatChangeConfig");
    }
}

}  // namespace Qor::ProcessingPipelines
