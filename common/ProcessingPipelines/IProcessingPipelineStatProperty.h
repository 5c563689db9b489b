#pragma once
#include <memory>
#include <span>
#include <string>

#include "common/ProcessingPipelines/BoxedValue.h"
#include "common/ProcessingPipelines/IProcessingPipelineStat.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::ProcessingPipelines {

// IProcessingPipelineStatProperty<> (T = void) is the untyped view of a named stat;
// IProcessingPipelineStatProperty<T> the typed one, which is also a read-only reactive property
// of the stat's current value.
template <class T = void>
class IProcessingPipelineStatProperty;

template <>
class IProcessingPipelineStatProperty<void> {
public:
    using SimulationChange = IProcessingPipelineStat<>::SimulationChange;

    virtual ~IProcessingPipelineStatProperty() = default;

    virtual const std::string& Id() const = 0;
    // The stat, for attaching modifiers without knowing its value type.
    virtual std::shared_ptr<IProcessingPipelineStat<>> GenericPipeline() const = 0;
    // The value the stat would have for the current input with `changes` added or taken off,
    // boxed; the stat is left unchanged. One operation for arrays and sequences alike.
    virtual BoxedValue GenericSimulateChanges(std::span<const SimulationChange> changes) = 0;
    // The current value, boxed.
    virtual BoxedValue GenericValue() const = 0;

protected:
    IProcessingPipelineStatProperty() = default;
};

template <class T>
class IProcessingPipelineStatProperty : public IProcessingPipelineStatProperty<void>,
                                        public Platform::Rx::IReadOnlyReactiveProperty<T> {
public:
    virtual std::shared_ptr<IProcessingPipelineStat<T>> Pipeline() const = 0;
    // The value the stat would have for the current input with `changes` added or taken off;
    // the stat is left unchanged.
    virtual T SimulateChanges(std::span<const SimulationChange> changes) = 0;

protected:
    IProcessingPipelineStatProperty() = default;
};

}  // namespace Qor::ProcessingPipelines
