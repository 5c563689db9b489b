#pragma once
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "common/ProcessingPipelines/IProcessingPipelineStatProperty.h"
#include "common/ProcessingPipelines/ProcessingPipelineExtensions.h"
#include "platform/core/Exceptions.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/ReadOnlyReactiveProperty.h"

namespace Qor::ProcessingPipelines {

// One named stat: a stat together with the input it is computed from, shown as a read-only
// reactive property of the stat's output.
//
// The value is kept, not computed on reading: it is the stat's output for the input's value as
// of the last change signal of the stat or of the input, recomputed synchronously inside that
// signal. Subscribers get the current value at once, then each new value that differs from the
// previous one.
//
// Ownership: the property shares its stat and its input and stays subscribed to their changes
// for its whole life; it has no disposal of its own.
template <class T>
class ProcessingPipelineStatProperty final : public IProcessingPipelineStatProperty<T> {
public:
    using SimulationChange = IProcessingPipelineStat<>::SimulationChange;

    // Over a constant input. A null stat is refused with ArgumentNullException "pipelineStat".
    ProcessingPipelineStatProperty(std::string id,
                                   std::shared_ptr<IProcessingPipelineStat<T>> pipelineStat,
                                   T initialValue)
        : id(std::move(id)),
          pipeline(Checked(std::move(pipelineStat), "pipelineStat")),
          initialValue(std::make_shared<Platform::Rx::ReactiveProperty<T>>(initialValue)),
          property(ProcessingPipelineExtensions::GetReadOnlyReactiveProperty(
              pipeline, std::move(initialValue))) {}

    // Over an observable input, recomputed whenever the input changes as well. A null stat or
    // input is refused with ArgumentNullException ("pipelineStat", "initialValue").
    ProcessingPipelineStatProperty(std::string id,
                                   std::shared_ptr<IProcessingPipelineStat<T>> pipelineStat,
                                   PropertyOf<T> initialValue)
        : id(std::move(id)),
          pipeline(Checked(std::move(pipelineStat), "pipelineStat")),
          initialValue(Checked(std::move(initialValue), "initialValue")),
          property(ProcessingPipelineExtensions::GetReadOnlyReactiveProperty(pipeline,
                                                                             this->initialValue)) {}

    ProcessingPipelineStatProperty(const ProcessingPipelineStatProperty&) = delete;
    ProcessingPipelineStatProperty& operator=(const ProcessingPipelineStatProperty&) = delete;
    ~ProcessingPipelineStatProperty() override { this->EndLifetime(); }

    const std::string& Id() const override { return id; }
    std::shared_ptr<IProcessingPipelineStat<T>> Pipeline() const override { return pipeline; }
    std::shared_ptr<IProcessingPipelineStat<>> GenericPipeline() const override { return pipeline; }

    T SimulateChanges(std::span<const SimulationChange> changes) override {
        return pipeline->Simulate(initialValue->Value(), changes);
    }
    BoxedValue GenericSimulateChanges(std::span<const SimulationChange> changes) override {
        return BoxedValue(SimulateChanges(changes));
    }

    const T& Value() const override { return property->Value(); }
    bool HasValue() const override { return property->HasValue(); }
    BoxedValue GenericValue() const override { return BoxedValue(Value()); }

    Platform::Rx::Disposable Subscribe(Platform::Rx::Observer<T> observer) override {
        return property->Subscribe(std::move(observer));
    }

private:
    template <class P>
    static P Checked(P pointer, const char* parameter) {
        if (!pointer) throw Platform::ArgumentNullException(parameter);
        return pointer;
    }

    std::string id;
    std::shared_ptr<IProcessingPipelineStat<T>> pipeline;
    PropertyOf<T> initialValue;
    // The live value; last, so that it is made from the members above and ends first.
    std::shared_ptr<Platform::Rx::ReadOnlyReactiveProperty<T>> property;
};

}  // namespace Qor::ProcessingPipelines
