#pragma once
#include <concepts>
#include <memory>
#include <utility>

#include "common/ProcessingPipelines/IReadOnlyProcessingPipeline.h"
#include "platform/core/Exceptions.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/Operators.h"
#include "platform/rx/ReadOnlyReactiveProperty.h"

// A pipeline's output as a read-only reactive property that follows every change of the
// pipeline. Accepts stats as well, since a stat is a read-only pipeline.
namespace Qor::ProcessingPipelines::ProcessingPipelineExtensions {

template <class P>
concept ReadOnlyPipeline =
    std::derived_from<P, IReadOnlyProcessingPipeline<typename P::ProcessedType>>;

// A property whose value is pipeline.Process(input), computed during the call and again at every
// OnUpdated signal of the pipeline (so a watched pipeline takes in each queued add or removal at
// once, inside the signal that announced it). A recomputed value equal to the current one is
// dropped; new subscribers receive the current value at once.
//
// Ownership: the property keeps the pipeline alive and stays subscribed to its change signal
// until the property is disposed or destroyed; the pipeline does not keep the property alive.
// Errors: a failing recomputation passes out of whatever raised the signal.
template <class P>
requires ReadOnlyPipeline<P>
    std::shared_ptr<Platform::Rx::ReadOnlyReactiveProperty<typename P::ProcessedType>>
    GetReadOnlyReactiveProperty(std::shared_ptr<P> pipeline, typename P::ProcessedType input) {
    using T = typename P::ProcessedType;
    if (!pipeline) throw Platform::ArgumentNullException("pipeline");
    T initial = pipeline->ProcessValue(input);
    auto recomputed = Platform::Rx::Select(
        pipeline->OnUpdated(),
        [pipeline, input](const Platform::Rx::Unit&) { return pipeline->ProcessValue(input); });
    return Platform::Rx::ToReadOnlyReactiveProperty(std::move(recomputed), std::move(initial));
}

// The same over an observable input: pipeline.Process(input's current value), computed during
// the call and again at every OnUpdated signal of the pipeline and at every value of the input
// (the input gives its current value when the property subscribes, so one recomputation happens
// during the call too). Keeps the input alive as well.
template <class P>
requires ReadOnlyPipeline<P>
    std::shared_ptr<Platform::Rx::ReadOnlyReactiveProperty<typename P::ProcessedType>>
    GetReadOnlyReactiveProperty(
        std::shared_ptr<P> pipeline,
        std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<typename P::ProcessedType>> input) {
    using T = typename P::ProcessedType;
    if (!pipeline) throw Platform::ArgumentNullException("pipeline");
    if (!input) throw Platform::ArgumentNullException("input");
    T initial = pipeline->ProcessValue(input->Value());
    auto recomputed = Platform::Rx::Select(
        Platform::Rx::Merge(pipeline->OnUpdated(), Platform::Rx::AsUnitObservable(input)),
        [pipeline, input](const Platform::Rx::Unit&) {
            return pipeline->ProcessValue(input->Value());
        });
    return Platform::Rx::ToReadOnlyReactiveProperty(std::move(recomputed), std::move(initial));
}

}  // namespace Qor::ProcessingPipelines::ProcessingPipelineExtensions
