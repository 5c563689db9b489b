#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "common/ProcessingPipelines/BoxedValue.h"
#include "common/ProcessingPipelines/IProcessingPipeline.h"
#include "common/ProcessingPipelines/IProcessingPipelineStat.h"
#include "common/ProcessingPipelines/ProcessingPipeline.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TypeName.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Operators.h"

namespace Qor::ProcessingPipelines {

// A number computed from a base value through four pipelines of modifiers:
//
//   value = ((base + additions) x (1 + multiplier additions) x product of multipliers)
//           + post-multiply additions
//
// Each modifier is a processor of one pipeline (see IProcessingPipelineStat for attaching and
// taking off). The value is not cached: every Process runs all four pipelines, so its cost grows
// with the number of modifiers; callers that show a stat keep its value and compute it again on
// OnUpdated (ProcessingPipelineStatProperty does). A stat without modifiers returns its input
// unchanged.
//
// Nested stats: a stat built over nested stats counts their modifiers as its own, stage by stage
// (the nested multiplier additions start at 0, so the 1 is counted once); only a nested stat's
// own four pipelines take part, not its nested stats. OnUpdated covers the nested stats given at
// construction. The outer stat shares them (keeps them alive) but attaches nothing to them.
//
// OnUpdated signals: one per attach (one more at once for a property that gives its current
// value on subscription), one per first disposal of a handle, one per value a modifier's
// property publishes until its handle is disposed, and the same for the nested stats' pipelines.
// The stat keeps no value and computes nothing when it signals.
//
// The concrete stats give the arithmetic: ProcessingPipelineStatFloat, ProcessingPipelineStatInt
// and ProcessingPipelineStatBigDouble. Single-threaded; attaching a modifier of a stat from inside
// its own computation is allowed (the change is queued), but an OnUpdated observer that then
// computes the same stat again is refused (a pipeline cannot be re-entered).
template <class T>
class ProcessingPipelineStat : public IProcessingPipelineStat<T> {
public:
    using Mode = IProcessingPipelineStat<>::Mode;
    using SimulationChange = IProcessingPipelineStat<>::SimulationChange;

    ProcessingPipelineStat(const ProcessingPipelineStat&) = delete;
    ProcessingPipelineStat& operator=(const ProcessingPipelineStat&) = delete;

    // ---- typed modifiers (see IProcessingPipelineStat<T>) ----

    Platform::Rx::Disposable AddTyped(T additive) final {
        return Attach(additivePipeline, std::move(additive), &ProcessingPipelineStat::AddValues);
    }
    Platform::Rx::Disposable AddTyped(PropertyOf<T> additive) final {
        return AttachProperty(additivePipeline, std::move(additive),
                              &ProcessingPipelineStat::AddValues, "additive");
    }
    Platform::Rx::Disposable AddToMultiplierTyped(T factor) final {
        return Attach(additiveMultiplyPipeline, std::move(factor),
                      &ProcessingPipelineStat::AddValues);
    }
    Platform::Rx::Disposable AddToMultiplierTyped(PropertyOf<T> factor) final {
        return AttachProperty(additiveMultiplyPipeline, std::move(factor),
                              &ProcessingPipelineStat::AddValues, "factor");
    }
    Platform::Rx::Disposable MultiplyTyped(T factor) final {
        return Attach(multiplyPipeline, std::move(factor), &ProcessingPipelineStat::MultiplyValues);
    }
    Platform::Rx::Disposable MultiplyTyped(PropertyOf<T> factor) final {
        return AttachProperty(multiplyPipeline, std::move(factor),
                              &ProcessingPipelineStat::MultiplyValues, "factor");
    }
    Platform::Rx::Disposable AddPostMultiplyTyped(T additive) final {
        return Attach(additivePostMultiplyPipeline, std::move(additive),
                      &ProcessingPipelineStat::AddValues);
    }
    Platform::Rx::Disposable AddPostMultiplyTyped(PropertyOf<T> additive) final {
        return AttachProperty(additivePostMultiplyPipeline, std::move(additive),
                              &ProcessingPipelineStat::AddValues, "additive");
    }

    // ---- untyped modifiers (see IProcessingPipelineStat<>) ----

    Platform::Rx::Disposable Add(float additive) final {
        return Attach(additivePipeline, additive, &ProcessingPipelineStat::AddFloat);
    }
    Platform::Rx::Disposable Add(PropertyOf<float> additive) final {
        return AttachProperty(additivePipeline, std::move(additive),
                              &ProcessingPipelineStat::AddFloat, "additive");
    }
    Platform::Rx::Disposable AddToMultiplier(float factor) final {
        return Attach(additiveMultiplyPipeline, factor, &ProcessingPipelineStat::AddFloat);
    }
    Platform::Rx::Disposable AddToMultiplier(PropertyOf<float> factor) final {
        return AttachProperty(additiveMultiplyPipeline, std::move(factor),
                              &ProcessingPipelineStat::AddFloat, "factor");
    }
    Platform::Rx::Disposable Multiply(float factor) final {
        return Attach(multiplyPipeline, factor, &ProcessingPipelineStat::MultiplyFloat,
                      FloatMultiplyPriority);
    }
    Platform::Rx::Disposable Multiply(PropertyOf<float> factor) final {
        return AttachProperty(multiplyPipeline, std::move(factor),
                              &ProcessingPipelineStat::MultiplyFloat, "factor",
                              FloatMultiplyPriority);
    }
    Platform::Rx::Disposable AddPostMultiply(float additive) final {
        return Attach(additivePostMultiplyPipeline, additive, &ProcessingPipelineStat::AddFloat);
    }
    Platform::Rx::Disposable AddPostMultiply(PropertyOf<float> additive) final {
        return AttachProperty(additivePostMultiplyPipeline, std::move(additive),
                              &ProcessingPipelineStat::AddFloat, "additive");
    }

    Platform::Rx::Disposable Add(std::int32_t additive) final {
        return Attach(additivePipeline, additive, &ProcessingPipelineStat::AddInt);
    }
    Platform::Rx::Disposable Add(PropertyOf<std::int32_t> additive) final {
        return AttachProperty(additivePipeline, std::move(additive),
                              &ProcessingPipelineStat::AddInt, "additive");
    }
    Platform::Rx::Disposable AddToMultiplier(std::int32_t factor) final {
        return Attach(additiveMultiplyPipeline, factor, &ProcessingPipelineStat::AddInt);
    }
    Platform::Rx::Disposable AddToMultiplier(PropertyOf<std::int32_t> factor) final {
        return AttachProperty(additiveMultiplyPipeline, std::move(factor),
                              &ProcessingPipelineStat::AddInt, "factor");
    }
    Platform::Rx::Disposable Multiply(std::int32_t factor) final {
        return Attach(multiplyPipeline, factor, &ProcessingPipelineStat::MultiplyInt);
    }
    Platform::Rx::Disposable Multiply(PropertyOf<std::int32_t> factor) final {
        return AttachProperty(multiplyPipeline, std::move(factor),
                              &ProcessingPipelineStat::MultiplyInt, "factor");
    }
    Platform::Rx::Disposable AddPostMultiply(std::int32_t additive) final {
        return Attach(additivePostMultiplyPipeline, additive, &ProcessingPipelineStat::AddInt);
    }
    Platform::Rx::Disposable AddPostMultiply(PropertyOf<std::int32_t> additive) final {
        return AttachProperty(additivePostMultiplyPipeline, std::move(additive),
                              &ProcessingPipelineStat::AddInt, "additive");
    }

    Platform::Rx::Disposable Add(BigDouble additive) final {
        return Attach(additivePipeline, additive, &ProcessingPipelineStat::AddBigNumber);
    }
    Platform::Rx::Disposable Add(PropertyOf<BigDouble> additive) final {
        return AttachProperty(additivePipeline, std::move(additive),
                              &ProcessingPipelineStat::AddBigNumber, "additive");
    }
    Platform::Rx::Disposable AddToMultiplier(BigDouble factor) final {
        return Attach(additiveMultiplyPipeline, factor, &ProcessingPipelineStat::AddBigNumber);
    }
    Platform::Rx::Disposable AddToMultiplier(PropertyOf<BigDouble> factor) final {
        return AttachProperty(additiveMultiplyPipeline, std::move(factor),
                              &ProcessingPipelineStat::AddBigNumber, "factor");
    }
    Platform::Rx::Disposable Multiply(BigDouble factor) final {
        return Attach(multiplyPipeline, factor, &ProcessingPipelineStat::MultiplyBigNumber);
    }
    Platform::Rx::Disposable Multiply(PropertyOf<BigDouble> factor) final {
        return AttachProperty(multiplyPipeline, std::move(factor),
                              &ProcessingPipelineStat::MultiplyBigNumber, "factor");
    }
    Platform::Rx::Disposable AddPostMultiply(BigDouble additive) final {
        return Attach(additivePostMultiplyPipeline, additive,
                      &ProcessingPipelineStat::AddBigNumber);
    }
    Platform::Rx::Disposable AddPostMultiply(PropertyOf<BigDouble> additive) final {
        return AttachProperty(additivePostMultiplyPipeline, std::move(additive),
                              &ProcessingPipelineStat::AddBigNumber, "additive");
    }

    // ---- read side ----

    IReadOnlyProcessingPipeline<T>& AdditivePipeline() final { return additivePipeline; }
    IReadOnlyProcessingPipeline<T>& AdditiveMultiplyPipeline() final {
        return additiveMultiplyPipeline;
    }
    IReadOnlyProcessingPipeline<T>& MultiplyPipeline() final { return multiplyPipeline; }
    IReadOnlyProcessingPipeline<T>& AdditivePostMultiplyPipeline() final {
        return additivePostMultiplyPipeline;
    }

    // The stat's value for the base value `input`, in place.
    void Process(T& input) final { nested.Process(input); }

    Platform::Rx::Observable<Platform::Rx::Unit> OnUpdated() final { return nested.OnUpdated(); }

    const std::string& DebugKey() const final { return debugKey; }
    void SetDebugKey(std::string key) final { debugKey = std::move(key); }

    T Simulate(T initialValue, std::span<const SimulationChange> changes) final {
        T v = std::move(initialValue);
        additivePipeline.Process(v);
        for (const auto& stat : nestedStats) stat->additivePipeline.Process(v);
        for (const auto& change : changes)
            if (change.Mode() == Mode::Add) v = FoldAddition(v, change);

        T m = additiveMultiplyPipeline.ProcessValue(AddInt(T{}, 1));
        for (const auto& stat : nestedStats)
            m = AddValues(m, stat->additiveMultiplyPipeline.ProcessValue(AddInt(T{}, 0)));
        for (const auto& change : changes)
            if (change.Mode() == Mode::AddToMultiplier) m = FoldAddition(m, change);
        v = MultiplyValues(v, m);

        T p = multiplyPipeline.ProcessValue(AddInt(T{}, 1));
        for (const auto& stat : nestedStats)
            p = MultiplyValues(p, stat->multiplyPipeline.ProcessValue(AddInt(T{}, 1)));
        for (const auto& change : changes)
            if (change.Mode() == Mode::Multiply) p = FoldMultiplication(p, change);
        v = MultiplyValues(v, p);

        additivePostMultiplyPipeline.Process(v);
        for (const auto& stat : nestedStats) stat->additivePostMultiplyPipeline.Process(v);
        for (const auto& change : changes)
            if (change.Mode() == Mode::AddPostMultiply) v = FoldAddition(v, change);
        return v;
    }

protected:
    // The priority of the untyped float Multiply modifiers: after every other multiplier.
    static constexpr std::int32_t FloatMultiplyPriority = 1000;

    // A stat without nested stats.
    ProcessingPipelineStat() {
        valueStep = nested.AddProcessor([this](T& v) { ValueStep(v); }, OwnUpdates(),
                                        IProcessingPipeline<>::DefaultPriority);
    }

    // A stat over `nestedStats`, which count as its own modifiers (see the class comment). Each
    // entry must be a ProcessingPipelineStat<T>: a null entry is refused with
    // ArgumentNullException and an entry of another class with ArgumentException, both for
    // "nestedStats".
    explicit ProcessingPipelineStat(
        const std::vector<std::shared_ptr<IProcessingPipelineStat<T>>>& stats) {
        std::vector<Platform::Rx::Observable<Platform::Rx::Unit>> updates;
        nestedStats.reserve(stats.size());
        for (const auto& stat : stats) {
            if (!stat) throw Platform::ArgumentNullException("nestedStats");
            auto concrete = std::dynamic_pointer_cast<ProcessingPipelineStat<T>>(stat);
            if (!concrete)
                throw Platform::ArgumentException(
                    "Nested stat of type " + Platform::TypeNameOf(*stat) + " is not a " +
                        Platform::TypeName<ProcessingPipelineStat<T>>(),
                    "nestedStats");
            for (auto pipeline : concrete->Pipelines()) updates.push_back(pipeline->OnUpdated());
            nestedStats.push_back(std::move(concrete));
        }
        updates.push_back(OwnUpdates());
        valueStep = nested.AddProcessor([this](T& v) { ValueStepWithNested(v); },
                                        Platform::Rx::Merge(std::move(updates)),
                                        IProcessingPipeline<>::DefaultPriority);
    }

    // One nested stat: the same as a list of one.
    explicit ProcessingPipelineStat(const std::shared_ptr<IProcessingPipelineStat<T>>& stat)
        : ProcessingPipelineStat(std::vector<std::shared_ptr<IProcessingPipelineStat<T>>>{stat}) {}

    // The arithmetic of the concrete stat. `AddValues` and `MultiplyValues` combine two values of
    // T; the others an amount of the named type with a value of T.
    virtual T AddValues(const T& a, const T& b) const = 0;
    virtual T AddFloat(const T& a, float b) const = 0;
    virtual T AddInt(const T& a, std::int32_t b) const = 0;
    virtual T AddBigNumber(const T& a, const BigDouble& b) const = 0;
    virtual T MultiplyValues(const T& a, const T& b) const = 0;
    virtual T MultiplyFloat(const T& a, float b) const = 0;
    virtual T MultiplyInt(const T& a, std::int32_t b) const = 0;
    virtual T MultiplyBigNumber(const T& a, const BigDouble& b) const = 0;

private:
    std::vector<ProcessingPipeline<T>*> Pipelines() {
        return {&additivePipeline, &additiveMultiplyPipeline, &multiplyPipeline,
                &additivePostMultiplyPipeline};
    }

    Platform::Rx::Observable<Platform::Rx::Unit> OwnUpdates() {
        return Platform::Rx::Merge(
            additivePipeline.OnUpdated(), additiveMultiplyPipeline.OnUpdated(),
            additivePostMultiplyPipeline.OnUpdated(), multiplyPipeline.OnUpdated());
    }

    template <class V, class Op>
    Platform::Rx::Disposable Attach(
        ProcessingPipeline<T>& pipeline, V amount, Op operation,
        std::int32_t priority = IProcessingPipeline<>::DefaultPriority) {
        return pipeline.AddProcessor([this, amount = std::move(amount),
                                      operation](T& v) { v = (this->*operation)(v, amount); },
                                     Platform::Rx::Never<Platform::Rx::Unit>(), priority);
    }

    template <class V, class Op>
    Platform::Rx::Disposable AttachProperty(
        ProcessingPipeline<T>& pipeline, PropertyOf<V> amount, Op operation, const char* parameter,
        std::int32_t priority = IProcessingPipeline<>::DefaultPriority) {
        if (!amount) throw Platform::ArgumentNullException(parameter);
        auto updates = Platform::Rx::AsUnitObservable(amount);
        return pipeline.AddProcessor([this, amount = std::move(amount), operation](
                                         T& v) { v = (this->*operation)(v, amount->Value()); },
                                     std::move(updates), priority);
    }

    void ValueStep(T& v) {
        additivePipeline.Process(v);
        const T m = additiveMultiplyPipeline.ProcessValue(AddInt(T{}, 1));
        v = MultiplyValues(v, m);
        const T p = multiplyPipeline.ProcessValue(AddInt(T{}, 1));
        v = MultiplyValues(v, p);
        additivePostMultiplyPipeline.Process(v);
    }

    void ValueStepWithNested(T& v) {
        additivePipeline.Process(v);
        for (const auto& stat : nestedStats) stat->additivePipeline.Process(v);
        T m = additiveMultiplyPipeline.ProcessValue(AddInt(T{}, 1));
        for (const auto& stat : nestedStats)
            m = AddValues(m, stat->additiveMultiplyPipeline.ProcessValue(AddInt(T{}, 0)));
        v = MultiplyValues(v, m);
        T p = multiplyPipeline.ProcessValue(AddInt(T{}, 1));
        for (const auto& stat : nestedStats)
            p = MultiplyValues(p, stat->multiplyPipeline.ProcessValue(AddInt(T{}, 1)));
        v = MultiplyValues(v, p);
        additivePostMultiplyPipeline.Process(v);
        for (const auto& stat : nestedStats) stat->additivePostMultiplyPipeline.Process(v);
    }

    [[noreturn]] static void ThrowUnsupported(const BoxedValue& value) {
        throw Platform::InvalidOperationException("Unsupported type " + BoxedTypeName(value) +
                                                  " for processing pipeline stat.");
    }

    // A change of mode Add, AddToMultiplier or AddPostMultiply folded into `x`; reverted, the
    // amount is negated (int negation wraps as two's complement).
    T FoldAddition(const T& x, const SimulationChange& change) const {
        const BoxedValue& value = change.Value();
        if (const float* f = std::get_if<float>(&value))
            return AddFloat(x, change.Revert() ? -*f : *f);
        if (const std::int32_t* i = std::get_if<std::int32_t>(&value))
            return AddInt(x, change.Revert() ? NegateWrapping(*i) : *i);
        if (const BigDouble* b = std::get_if<BigDouble>(&value))
            return AddBigNumber(x, change.Revert() ? *b * BigDouble(-1.0f) : *b);
        ThrowUnsupported(value);
    }

    // A change of mode Multiply folded into the product `p`; reverted, by the reciprocal. An int
    // amount multiplies as a float, reverted or not.
    T FoldMultiplication(const T& p, const SimulationChange& change) const {
        const BoxedValue& value = change.Value();
        if (const float* f = std::get_if<float>(&value))
            return MultiplyFloat(p, change.Revert() ? 1.0f / *f : *f);
        if (const std::int32_t* i = std::get_if<std::int32_t>(&value)) {
            const float factor = static_cast<float>(*i);
            return MultiplyFloat(p, change.Revert() ? 1.0f / factor : factor);
        }
        if (const BigDouble* b = std::get_if<BigDouble>(&value))
            return MultiplyBigNumber(p, change.Revert() ? BigDouble::One / *b : *b);
        ThrowUnsupported(value);
    }

    static std::int32_t NegateWrapping(std::int32_t i) {
        return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(i));
    }

    // Declared first so that it is released last, after `nested` is gone: taking the value step
    // out of a dying stat must not signal anyone.
    Platform::Rx::Disposable valueStep;
    ProcessingPipeline<T> additivePipeline;
    ProcessingPipeline<T> additiveMultiplyPipeline;
    ProcessingPipeline<T> multiplyPipeline;
    ProcessingPipeline<T> additivePostMultiplyPipeline;
    // Holds exactly the value step; the stat's Process and OnUpdated are this pipeline's.
    ProcessingPipeline<T> nested;
    std::vector<std::shared_ptr<ProcessingPipelineStat<T>>> nestedStats;
    std::string debugKey;
};

}  // namespace Qor::ProcessingPipelines
