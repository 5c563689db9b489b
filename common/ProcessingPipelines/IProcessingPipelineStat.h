#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "common/BigNumbers/BigDouble.h"
#include "common/BigNumbers/ReactiveBigDouble.h"
#include "common/ProcessingPipelines/BoxedValue.h"
#include "common/ProcessingPipelines/IReadOnlyProcessingPipeline.h"
#include "common/ProcessingPipelines/IReadOnlyProcessingPipelineStat.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::ProcessingPipelines {

template <class T>
class ProcessingPipelineStatChangeConfig;

// IProcessingPipelineStat<> (T = void) is the untyped face of every stat: code that does not know
// a stat's value type attaches modifiers through it. IProcessingPipelineStat<T> is the typed
// stat over T (below), which extends it.
template <class T = void>
class IProcessingPipelineStat;

// A read-only reactive property of V, as modifiers take their observable amounts.
template <class V>
using PropertyOf = std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<V>>;

// The untyped stat. Every modifier operation attaches one modifier and returns its handle:
// disposing the handle takes the modifier off again, and destroying an undisposed handle does
// the same, so the caller keeps the handle for as long as the modifier should apply. Attaching
// and disposing raise OnUpdated at once; the stat takes the change in at its next computation.
// A modifier over a property reads the property's value at every computation and raises
// OnUpdated whenever the property publishes a value, until its handle is disposed.
//
// value = ((base + Add amounts) x (1 + AddToMultiplier amounts) x product of Multiply amounts)
//         + AddPostMultiply amounts
//
// The amount's own type chooses the arithmetic (a float amount on a BigDouble stat is added as a
// float converted to BigDouble; see the concrete stats). Float Multiply modifiers enter at
// priority 1000, after every other multiplier; all other modifiers at priority 0. A null
// property is refused with ArgumentNullException.
template <>
class IProcessingPipelineStat<void> : public virtual IReadOnlyProcessingPipelineStat {
public:
    // How a change modifies a stat: the pipeline that holds it.
    enum class Mode : std::int32_t {
        Add = 0,
        AddToMultiplier = 1,
        Multiply = 2,
        AddPostMultiply = 3
    };

    // One change of a preview: a mode, an amount and whether the change is added (false) or
    // taken off (true). A value; it never changes after construction.
    class SimulationChange {
    public:
        SimulationChange(IProcessingPipelineStat<void>::Mode mode, BoxedValue value, bool revert)
            : mode(mode), value(std::move(value)), revert(revert) {}

        IProcessingPipelineStat<void>::Mode Mode() const { return mode; }
        const BoxedValue& Value() const { return value; }
        bool Revert() const { return revert; }

        friend bool operator==(const SimulationChange&, const SimulationChange&) = default;

    private:
        IProcessingPipelineStat<void>::Mode mode;
        BoxedValue value;
        bool revert;
    };

    // A label that a caller may set for diagnostics; the stat never reads it. Empty at first.
    virtual const std::string& DebugKey() const = 0;
    virtual void SetDebugKey(std::string debugKey) = 0;

    virtual Platform::Rx::Disposable Add(float additive) = 0;
    virtual Platform::Rx::Disposable Add(PropertyOf<float> additive) = 0;
    virtual Platform::Rx::Disposable AddToMultiplier(float factor) = 0;
    virtual Platform::Rx::Disposable AddToMultiplier(PropertyOf<float> factor) = 0;
    virtual Platform::Rx::Disposable Multiply(float factor) = 0;
    virtual Platform::Rx::Disposable Multiply(PropertyOf<float> factor) = 0;
    virtual Platform::Rx::Disposable AddPostMultiply(float additive) = 0;
    virtual Platform::Rx::Disposable AddPostMultiply(PropertyOf<float> additive) = 0;

    virtual Platform::Rx::Disposable Add(std::int32_t additive) = 0;
    virtual Platform::Rx::Disposable Add(PropertyOf<std::int32_t> additive) = 0;
    virtual Platform::Rx::Disposable AddToMultiplier(std::int32_t factor) = 0;
    virtual Platform::Rx::Disposable AddToMultiplier(PropertyOf<std::int32_t> factor) = 0;
    virtual Platform::Rx::Disposable Multiply(std::int32_t factor) = 0;
    virtual Platform::Rx::Disposable Multiply(PropertyOf<std::int32_t> factor) = 0;
    virtual Platform::Rx::Disposable AddPostMultiply(std::int32_t additive) = 0;
    virtual Platform::Rx::Disposable AddPostMultiply(PropertyOf<std::int32_t> additive) = 0;

    virtual Platform::Rx::Disposable Add(BigDouble additive) = 0;
    virtual Platform::Rx::Disposable Add(PropertyOf<BigDouble> additive) = 0;
    virtual Platform::Rx::Disposable AddToMultiplier(BigDouble factor) = 0;
    virtual Platform::Rx::Disposable AddToMultiplier(PropertyOf<BigDouble> factor) = 0;
    virtual Platform::Rx::Disposable Multiply(BigDouble factor) = 0;
    virtual Platform::Rx::Disposable Multiply(PropertyOf<BigDouble> factor) = 0;
    virtual Platform::Rx::Disposable AddPostMultiply(BigDouble additive) = 0;
    virtual Platform::Rx::Disposable AddPostMultiply(PropertyOf<BigDouble> additive) = 0;

    // A configured change as a constant modifier: the configuration's value type chooses the
    // operation (float, int or BigDouble), its mode the pipeline. Any other value type is refused
    // with ArgumentException "Unsupported type {0} for ProcessingPipelineStatChangeConfig"
    // (nothing is attached). Defined with ProcessingPipelineStatChangeConfig.
    template <class T>
    Platform::Rx::Disposable Apply(const ProcessingPipelineStatChangeConfig<T>& config);

    // The operation that `mode` names, with the amount's type and form. A mode other than the
    // four is refused with ArgumentOutOfRangeException for "mode" carrying the value given, and
    // nothing is attached.
    Platform::Rx::Disposable Apply(Mode mode, float value);
    Platform::Rx::Disposable Apply(Mode mode, PropertyOf<float> value);
    Platform::Rx::Disposable Apply(Mode mode, std::int32_t value);
    Platform::Rx::Disposable Apply(Mode mode, PropertyOf<std::int32_t> value);
    Platform::Rx::Disposable Apply(Mode mode, BigDouble value);
    Platform::Rx::Disposable Apply(Mode mode, PropertyOf<BigDouble> value);

protected:
    IProcessingPipelineStat() = default;

private:
    template <class V>
    Platform::Rx::Disposable ApplyByMode(Mode mode, V value);
};

// The typed stat over T: modifiers with amounts of T, the four pipelines as read-only views, and
// previews.
//
// The typed modifiers carry the suffix "Typed": when T is float, int or BigDouble, an operation
// over T and the untyped operation over the same type are two distinct operations (for a float
// stat the typed Multiply enters at priority 0, the untyped one at 1000), and C++ cannot give
// both the same name and signature.
template <class T>
class IProcessingPipelineStat : public IReadOnlyProcessingPipeline<T>,
                                public IProcessingPipelineStat<void> {
public:
    using Mode = IProcessingPipelineStat<void>::Mode;
    using SimulationChange = IProcessingPipelineStat<void>::SimulationChange;

    virtual Platform::Rx::Disposable AddTyped(T additive) = 0;
    virtual Platform::Rx::Disposable AddTyped(PropertyOf<T> additive) = 0;
    virtual Platform::Rx::Disposable AddToMultiplierTyped(T factor) = 0;
    virtual Platform::Rx::Disposable AddToMultiplierTyped(PropertyOf<T> factor) = 0;
    virtual Platform::Rx::Disposable MultiplyTyped(T factor) = 0;
    virtual Platform::Rx::Disposable MultiplyTyped(PropertyOf<T> factor) = 0;
    virtual Platform::Rx::Disposable AddPostMultiplyTyped(T additive) = 0;
    virtual Platform::Rx::Disposable AddPostMultiplyTyped(PropertyOf<T> additive) = 0;

    // The pipelines of the four kinds of modifier. A caller may process them or watch their
    // OnUpdated, not add to them.
    virtual IReadOnlyProcessingPipeline<T>& AdditivePipeline() = 0;
    virtual IReadOnlyProcessingPipeline<T>& AdditiveMultiplyPipeline() = 0;
    virtual IReadOnlyProcessingPipeline<T>& MultiplyPipeline() = 0;
    virtual IReadOnlyProcessingPipeline<T>& AdditivePostMultiplyPipeline() = 0;

    // The value the stat would give for `initialValue` with every change folded in (added, or
    // taken off when reverted), each in its stage after the attached modifiers of that stage.
    // Attaches nothing, raises no signal and changes no modifier (like any computation it takes
    // in queued adds and removals). A change of another mode than the four is skipped; a change
    // whose value is not a float, int or BigDouble fails with InvalidOperationException
    // "Unsupported type {0} for processing pipeline stat." when its stage is reached. One
    // operation for arrays and sequences alike.
    virtual T Simulate(T initialValue, std::span<const SimulationChange> changes) = 0;

protected:
    IProcessingPipelineStat() = default;
};

}  // namespace Qor::ProcessingPipelines
