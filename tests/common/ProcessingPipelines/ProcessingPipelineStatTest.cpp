/*
 * Checks stats that compute (input + additions) x (1 + multiplier additions) x factors + post
 * additions, for big-number, float and int values. Table rows are attached through the untyped
 * operations and compared with a worked result, and the int rows pin down rounding, wrapping and
 * saturation. Each operation returns a handle that the tests hold while they compute, because a
 * dropped handle takes its modifier out again. The later tests follow the update signals,
 * modifiers fed by reactive properties, lifetimes, and nested stats, whose stages are merged into
 * those of the outer stat.
 */
#include "common/ProcessingPipelines/ProcessingPipelineStat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "common/ProcessingPipelines/ProcessingPipelineExtensions.h"
#include "common/ProcessingPipelines/ProcessingPipelineStatBigDouble.h"
#include "common/ProcessingPipelines/ProcessingPipelineStatFloat.h"
#include "common/ProcessingPipelines/ProcessingPipelineStatInt.h"
#include "platform/rx/ReactiveProperty.h"
#include "tests/common/ProcessingPipelines/PipelineTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::ProcessingPipelines {
namespace {

using Platform::Rx::Disposable;
using Platform::Rx::ReactiveProperty;
using Tests::SignalCounter;
using Mode = IProcessingPipelineStat<>::Mode;

// One modifier as a table row gives it: the mode and the amount, whose type picks the
// operation.
struct Modifier {
    Mode mode;
    // A variant whose held type matters as much as its number: on an int stat 0.5f leads to
    // rounding, while BigDouble(0.5) leads to flooring.
    BoxedValue amount;
};

// Attaches the modifier through the untyped operation that the amount's type names.
Disposable AttachUntyped(IProcessingPipelineStat<>& stat, const Modifier& modifier) {
    if (const auto* f = std::get_if<float>(&modifier.amount)) return stat.Apply(modifier.mode, *f);
    if (const auto* i = std::get_if<std::int32_t>(&modifier.amount))
        return stat.Apply(modifier.mode, *i);
    // The last alternative is not tested for: std::get throws std::bad_variant_access if the
    // amount holds yet another type.
    return stat.Apply(modifier.mode, std::get<BigDouble>(modifier.amount));
}

// Attaches in table order, which decides the result where float factors round on an int stat. The
// caller has to keep the returned vector until it has computed, since destroying the handles would
// remove the modifiers.
std::vector<Disposable> AttachAll(IProcessingPipelineStat<>& stat,
                                  const std::vector<Modifier>& modifiers) {
    std::vector<Disposable> handles;
    for (const auto& modifier : modifiers) handles.push_back(AttachUntyped(stat, modifier));
    return handles;
}

// ---- the formula, on the stats that compute with fractions ---------------------------------

struct FormulaCase {
    const char* name;
    // Held as double so that one row can serve both stats; each test converts it to its own value
    // type.
    double base;
    std::vector<Modifier> modifiers;  // amounts in every type the untyped face takes
    double value;
};

// The same rows run against the big-number stat and the float stat, so both have to agree on the
// formula.
class StatFormula : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(StatFormula, BigDoubleStatCombinesTheFourStages) {
    const auto& c = GetParam();
    ProcessingPipelineStatBigDouble stat;
    auto handles = AttachAll(stat, c.modifiers);
    EXPECT_EQ(stat.ProcessValue(BigDouble(c.base)), BigDouble(c.value));
    // The in-place form has to reach the same result as the by-value form.
    BigDouble inPlace(c.base);
    stat.Process(inPlace);
    EXPECT_EQ(inPlace, BigDouble(c.value));
}

TEST_P(StatFormula, FloatStatCombinesTheFourStages) {
    const auto& c = GetParam();
    ProcessingPipelineStatFloat stat;
    auto handles = AttachAll(stat, c.modifiers);
    // Allows a few units in the last place, as the float stages may round on the way.
    EXPECT_FLOAT_EQ(stat.ProcessValue(static_cast<float>(c.base)), static_cast<float>(c.value));
}

// AllFourStages is (100 + 10) x (1 + 0.5) x 2 + 5 = 335, and the big-number row attaches the same
// amounts in reverse to show that attach order does not matter here. With whole numbers the
// multiplier is 1 + 1, so 110 x 2 x 2 + 5 = 445. Multiplier additions are summed, 4 x (1 + 0.5 +
// 0.25) = 7, whereas factors are multiplied, 1 x 2 x 3 = 6. An addition of -1 to the multiplier
// makes it 0, which leaves just the post additions.
INSTANTIATE_TEST_SUITE_P(
    Examples, StatFormula,
    ::testing::Values(
        FormulaCase{"NoModifiers", 42, {}, 42},
        FormulaCase{"AllFourStages",
                    100,
                    {{Mode::Add, 10.0f},
                     {Mode::AddToMultiplier, 0.5f},
                     {Mode::Multiply, 2.0f},
                     {Mode::AddPostMultiply, 5.0f}},
                    335},
        FormulaCase{"AllFourStagesInBigNumbers",
                    100,
                    {{Mode::AddPostMultiply, BigDouble(5.0)},
                     {Mode::Multiply, BigDouble(2.0)},
                     {Mode::AddToMultiplier, BigDouble(0.5)},
                     {Mode::Add, BigDouble(10.0)}},
                    335},
        FormulaCase{"AllFourStagesInInts",
                    100,
                    {{Mode::Add, 10},
                     {Mode::AddToMultiplier, 1},
                     {Mode::Multiply, 2},
                     {Mode::AddPostMultiply, 5}},
                    445},
        FormulaCase{
            "MultiplierOfZeroLeavesOnlyPostAdditions",
            100,
            {{Mode::Add, 10.0f}, {Mode::AddToMultiplier, -1.0f}, {Mode::AddPostMultiply, 5.0f}},
            5},
        FormulaCase{"FactorOfZeroLeavesOnlyPostAdditions",
                    100,
                    {{Mode::Multiply, 0}, {Mode::AddPostMultiply, 7}},
                    7},
        FormulaCase{
            "FactorsMultiply", 1, {{Mode::Multiply, 2.0f}, {Mode::Multiply, BigDouble(3.0)}}, 6},
        FormulaCase{"MultiplierAdditionsAdd",
                    4,
                    {{Mode::AddToMultiplier, 0.5f}, {Mode::AddToMultiplier, BigDouble(0.25)}},
                    7},
        FormulaCase{"AdditionsComeBeforeTheMultiplier",
                    0,
                    {{Mode::AddToMultiplier, 1.0f}, {Mode::Add, 3}},
                    6},
        FormulaCase{"PostAdditionsComeAfterTheProduct",
                    0,
                    {{Mode::Multiply, 5.0f}, {Mode::AddPostMultiply, 3}},
                    3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProcessingPipelineStat, TypedModifiersComputeInTheStatsOwnType) {
    ProcessingPipelineStatBigDouble stat;
    // The amounts of the AllFourStages row again, this time through the typed operations, so the
    // result has to be the same 335.
    Disposable a = stat.AddTyped(BigDouble(10.0));
    Disposable b = stat.AddToMultiplierTyped(BigDouble(0.5));
    Disposable c = stat.MultiplyTyped(BigDouble(2.0));
    Disposable d = stat.AddPostMultiplyTyped(BigDouble(5.0));
    EXPECT_EQ(stat.ProcessValue(BigDouble(100.0)), BigDouble(335.0));
}

TEST(ProcessingPipelineStat, BigAmountsKeepTheirMagnitude) {
    ProcessingPipelineStatBigDouble stat;
    // The amounts are given as mantissa and exponent, and multiplying adds the exponents: 300 +
    // 300 = 600. Neither the typed nor the untyped operation may narrow its amount on the way.
    Disposable a = stat.MultiplyTyped(BigDouble(1.0, 300));
    Disposable b = stat.Multiply(BigDouble(1.0, 300));
    EXPECT_EQ(stat.ProcessValue(BigDouble(2.0)), BigDouble(2.0, 600));
}

// ---- the int stat's rounding ---------------------------------------------------------------

struct IntCase {
    const char* name;
    std::int32_t base;
    std::vector<Modifier> modifiers;  // attached in this order
    std::int32_t value;
};

// Runs each row on an int stat, where the type of an amount decides how a fraction is brought back
// to an integer.
class IntStat : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntStat, RoundsFloatPartsToEvenAndFloorsBigNumbers) {
    const auto& c = GetParam();
    ProcessingPipelineStatInt stat;
    auto handles = AttachAll(stat, c.modifiers);
    EXPECT_EQ(stat.ProcessValue(c.base), c.value);
}

constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t IntMin = std::numeric_limits<std::int32_t>::min();

// Float steps round halves to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Big-number steps
// are floored: 1 - 2.3 = -1.3 gives -2, and 3 x 0.5 = 1.5 gives 1. The multiplier is rounded
// before it is used, so 1 + 0.5 becomes 2 and 10 becomes 20. Pure int arithmetic wraps modulo
// 2^32, so 65536 x 65536 gives 0, while float and big-number results outside the range stop at
// IntMax or IntMin.
INSTANTIATE_TEST_SUITE_P(
    Rounding, IntStat,
    ::testing::Values(
        IntCase{"HalfAddedToTwoGoesDownToEven", 2, {{Mode::Add, 0.5f}}, 2},
        IntCase{"HalfAddedToThreeGoesUpToEven", 3, {{Mode::Add, 0.5f}}, 4},
        IntCase{"NegativeHalfGoesToEven", -2, {{Mode::Add, -0.5f}}, -2},
        IntCase{"ProductTimesHalfToEvenDown", 1, {{Mode::Multiply, 5}, {Mode::Multiply, 0.5f}}, 2},
        IntCase{"ProductTimesHalfToEvenUp", 1, {{Mode::Multiply, 7}, {Mode::Multiply, 0.5f}}, 4},
        IntCase{"BigNumberAdditionIsFloored", 1, {{Mode::Add, BigDouble(2.7)}}, 3},
        IntCase{"NegativeBigNumberAdditionIsFloored", 1, {{Mode::Add, BigDouble(-2.3)}}, -2},
        IntCase{"BigNumberProductIsFloored",
                1,
                {{Mode::Multiply, 3}, {Mode::Multiply, BigDouble(0.5)}},
                1},
        IntCase{"FloatMultiplierIsRounded", 10, {{Mode::AddToMultiplier, 0.5f}}, 20},
        // Float factors enter after every other factor and round at each step, so their own order
        // matters: 1 x 0.25 rounds to 0 and stays 0; 1 x 4 x 0.25 is 1.
        IntCase{"QuarterThenFourRoundsAwayTheProduct",
                10,
                {{Mode::Multiply, 0.25f}, {Mode::Multiply, 4.0f}},
                0},
        IntCase{"FourThenQuarterKeepsTheProduct",
                10,
                {{Mode::Multiply, 4.0f}, {Mode::Multiply, 0.25f}},
                10},
        IntCase{"IntFactorsGoBeforeFloatFactors",
                10,
                {{Mode::Multiply, 0.25f}, {Mode::Multiply, 4}},
                10},
        IntCase{"IntSumsWrapAround", IntMax, {{Mode::Add, 1}}, IntMin},
        IntCase{"IntProductsWrapAround", 65536, {{Mode::Multiply, 65536}}, 0},
        IntCase{"FloatResultsBeyondTheRangeSaturate", 1, {{Mode::Add, 1e10f}}, IntMax},
        IntCase{"BigNumberProductsBeyondTheRangeSaturate",
                1,
                {{Mode::Multiply, BigDouble(-1.0, 20)}},
                IntMin}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProcessingPipelineStat, TheTypedFloatMultiplyEntersWithTheOtherFactors) {
    // On a float stat the typed and the untyped float Multiply are different operations: the
    // untyped one enters at priority 1000. On an int stat, where it rounds, that shows.
    ProcessingPipelineStatFloat floats;
    Disposable typed = floats.MultiplyTyped(3.0f);
    Disposable untyped = floats.Multiply(3.0f);
    // In float arithmetic both orders give 9, so this half shows just that both operations take
    // effect.
    EXPECT_EQ(floats.ProcessValue(1.0f), 9.0f);

    ProcessingPipelineStatInt ints;
    Disposable quarter = ints.Multiply(0.25f);  // priority 1000: runs last although added first
    Disposable four = ints.MultiplyTyped(4);
    // With 4 first the factors go 1 x 4 = 4, then 4 x 0.25 = 1, and 10 is kept. In the order of
    // adding, 0.25 would round to 0 and the result would be 0.
    EXPECT_EQ(ints.ProcessValue(10), 10);
}

// ---- signals and handles -------------------------------------------------------------------

TEST(ProcessingPipelineStat, AttachingAndDisposingSignalOnceEach) {
    ProcessingPipelineStatBigDouble stat;
    SignalCounter signals(stat);
    Disposable handle = stat.Add(10.0f);
    EXPECT_EQ(signals.Take(), 1);
    EXPECT_EQ(stat.ProcessValue(BigDouble(1.0)), BigDouble(11.0));
    handle.Dispose();
    EXPECT_EQ(signals.Take(), 1);
    // The handle is spent after the first Dispose, so this call has nothing left to remove or to
    // announce.
    handle.Dispose();
    EXPECT_EQ(signals.Take(), 0);
    EXPECT_EQ(stat.ProcessValue(BigDouble(1.0)), BigDouble(1.0));
}

TEST(ProcessingPipelineStat, EveryStageSignalsTheStat) {
    ProcessingPipelineStatFloat stat;
    SignalCounter signals(stat);
    // Each line picks another stage and mixes amount types and typed with untyped calls, because
    // each stage's changes have to reach the stat's one signal.
    Disposable a = stat.Add(1.0f);
    Disposable b = stat.AddToMultiplier(1);
    Disposable c = stat.Multiply(BigDouble(2.0));
    Disposable d = stat.AddPostMultiplyTyped(1.0f);
    EXPECT_EQ(signals.Count(), 4);
}

TEST(ProcessingPipelineStat, AModifierOverAPropertyReadsItsValueAtEachComputation) {
    ProcessingPipelineStatBigDouble stat;
    auto bonus = std::make_shared<ReactiveProperty<BigDouble>>(BigDouble(2.0));
    SignalCounter signals(stat);
    Disposable handle = stat.MultiplyTyped(bonus);
    EXPECT_EQ(signals.Take(), 2);  // the attach, then the property's current value
    EXPECT_EQ(stat.ProcessValue(BigDouble(5.0)), BigDouble(10.0));

    // Setting the property is itself a change of the stat. The new 3 is then read during the
    // computation, not remembered from the attach, so 5 x 3 = 15.
    bonus->Set(BigDouble(3.0));
    EXPECT_EQ(signals.Take(), 1);
    EXPECT_EQ(stat.ProcessValue(BigDouble(5.0)), BigDouble(15.0));

    handle.Dispose();
    EXPECT_EQ(signals.Take(), 1);
    // The disposed modifier has given up its subscription, so a later change of the property
    // neither signals nor alters a result.
    bonus->Set(BigDouble(4.0));
    EXPECT_EQ(signals.Count(), 0);
    EXPECT_FALSE(bonus->HasObservers());
    EXPECT_EQ(stat.ProcessValue(BigDouble(5.0)), BigDouble(5.0));
}

TEST(ProcessingPipelineStat, UntypedPropertyModifiersUseTheirOwnArithmetic) {
    ProcessingPipelineStatInt stat;
    auto half = std::make_shared<ReactiveProperty<float>>(0.5f);
    auto levels = std::make_shared<ReactiveProperty<std::int32_t>>(2);
    // 1.9 tells flooring from rounding: 1 + 1.9 = 2.9 floors to a multiplier of 2 but would round
    // to 3.
    auto big = std::make_shared<ReactiveProperty<BigDouble>>(BigDouble(1.9));
    Disposable a = stat.Add(half);
    Disposable b = stat.AddPostMultiply(levels);
    Disposable c = stat.AddToMultiplier(big);  // floored: 1 + 1
    // 3 + 0.5 = 3.5 rounds to the even 4, hence the 3 + 1, and the whole is 4 x 2 + 2 = 10.
    EXPECT_EQ(stat.ProcessValue(3), ((3 + 1) * 2) + 2);
    half->Set(-0.5f);
    EXPECT_EQ(stat.ProcessValue(3), ((3 - 1) * 2) + 2);  // 2.5 rounds to 2
}

TEST(ProcessingPipelineStat, ANullPropertyIsRefused) {
    ProcessingPipelineStatBigDouble stat;
    SignalCounter signals(stat);
    // A default-made PropertyOf is a null pointer whose type still selects the float property
    // overload.
    EXPECT_THROW_MESSAGE((void)stat.Add(PropertyOf<float>()), Platform::ArgumentNullException,
                         "Value cannot be null.");
    try {
        (void)stat.MultiplyTyped(PropertyOf<BigDouble>());
        // Without this line the test would pass when nothing is thrown at all.
        ADD_FAILURE() << "expected an error";
    } catch (const Platform::ArgumentNullException& error) {
        // The message does not say which argument was null, so the parameter name is checked by
        // catching the exception by hand.
        EXPECT_EQ(error.ParamName(), "factor");
    }
    // The refusal comes before anything is attached, so observers hear nothing of it.
    EXPECT_EQ(signals.Count(), 0);
}

TEST(ProcessingPipelineStat, AHandleMayOutliveItsStat) {
    auto bonus = std::make_shared<ReactiveProperty<float>>(1.0f);
    // Declared outside the block so that it is still there when the stat has been destroyed.
    Disposable handle;
    {
        ProcessingPipelineStatFloat stat;
        handle = stat.Add(bonus);
    }
    // Destroying the stat ends its subscription to the property, even though the handle still
    // exists.
    EXPECT_FALSE(bonus->HasObservers());
    // Disposing now must not reach back into the destroyed stat.
    handle.Dispose();
}

TEST(ProcessingPipelineStat, ADebugKeyIsKeptAsGiven) {
    ProcessingPipelineStatBigDouble stat;
    EXPECT_EQ(stat.DebugKey(), "");
    // The key is set through the untyped interface and read through the concrete class, so both
    // have to share one key.
    IProcessingPipelineStat<>& untyped = stat;
    untyped.SetDebugKey("hero.Strength");
    EXPECT_EQ(stat.DebugKey(), "hero.Strength");
}

TEST(ProcessingPipelineStat, ItsPipelinesCanBeReadAlone) {
    ProcessingPipelineStatBigDouble stat;
    Disposable a = stat.Add(3);
    Disposable b = stat.Multiply(4);
    // Each stage is a pipeline that can be run by itself: 1 + 3 = 4 here and 1 x 4 = 4 below. The
    // stages without modifiers return their input, so the 1 of the multiplier is the input One and
    // not something the pipeline adds.
    EXPECT_EQ(stat.AdditivePipeline().ProcessValue(BigDouble(1.0)), BigDouble(4.0));
    EXPECT_EQ(stat.MultiplyPipeline().ProcessValue(BigDouble::One), BigDouble(4.0));
    EXPECT_EQ(stat.AdditiveMultiplyPipeline().ProcessValue(BigDouble::One), BigDouble::One);
    EXPECT_EQ(stat.AdditivePostMultiplyPipeline().ProcessValue(BigDouble(7.0)), BigDouble(7.0));
}

TEST(ProcessingPipelineStat, AWatchedStatRecomputesInsideTheSignal) {
    auto stat = std::make_shared<ProcessingPipelineStatBigDouble>();
    auto value = ProcessingPipelineExtensions::GetReadOnlyReactiveProperty(stat, BigDouble(10.0));
    Disposable bonus = stat->AddToMultiplier(1.0f);
    // The test makes no call to recompute; the signal sent by the attach has already brought the
    // property to 10 x (1 + 1) = 20.
    EXPECT_EQ(value->Value(), BigDouble(20.0));
    bonus.Dispose();
    EXPECT_EQ(value->Value(), BigDouble(10.0));
}

// ---- nested stats --------------------------------------------------------------------------

TEST(NestedStat, CountsTheNestedModifiersStageByStage) {
    auto inner = std::make_shared<ProcessingPipelineStatBigDouble>();
    ProcessingPipelineStatBigDouble outer(inner);
    Disposable a = outer.Multiply(3);
    Disposable b = inner->Multiply(2);
    Disposable c = inner->Add(5);
    // The stages are merged: (1 + 5) x (3 x 2) = 36. Running the whole outer stat first and the
    // inner one after it would give (1 x 3 + 5) x 2 = 16.
    EXPECT_EQ(outer.ProcessValue(BigDouble(1.0)), BigDouble(36.0));
    // Nesting works one way: the inner stat knows nothing of the outer factor 3, so it gives (1 +
    // 5) x 2 = 12.
    EXPECT_EQ(inner->ProcessValue(BigDouble(1.0)), BigDouble(12.0));
}

TEST(NestedStat, CountsTheOneOfTheMultiplierOnce) {
    auto inner = std::make_shared<ProcessingPipelineStatBigDouble>();
    ProcessingPipelineStatBigDouble outer(inner);
    // The additions of both stats go into one sum. Two separate multipliers would give 1.5 x 1.25
    // = 1.875 and a result of 7.5.
    Disposable a = outer.AddToMultiplier(0.5f);
    Disposable b = inner->AddToMultiplier(0.25f);
    EXPECT_EQ(outer.ProcessValue(BigDouble(4.0)), BigDouble(7.0));  // multiplier 1.75
}

TEST(NestedStat, AddsPostMultiplyAmountsOfEveryNestedStatInOrder) {
    auto first = std::make_shared<ProcessingPipelineStatFloat>();
    auto second = std::make_shared<ProcessingPipelineStatFloat>();
    // The element type is written out because the pointers are to the concrete class while the
    // constructor takes stats by their interface.
    ProcessingPipelineStatFloat outer(
        std::vector<std::shared_ptr<IProcessingPipelineStat<float>>>{first, second});
    Disposable a = first->AddPostMultiply(1.0f);
    Disposable b = second->AddPostMultiply(2.0f);
    Disposable c = outer.Multiply(10.0f);
    // The nested post additions come after the outer factor: 1 x 10 + 1 + 2 = 13, so neither of
    // them is multiplied by 10.
    EXPECT_EQ(outer.ProcessValue(1.0f), 13.0f);
}

TEST(NestedStat, ANestedStatsOwnNestedStatsDoNotCount) {
    auto innermost = std::make_shared<ProcessingPipelineStatBigDouble>();
    auto inner = std::make_shared<ProcessingPipelineStatBigDouble>(innermost);
    ProcessingPipelineStatBigDouble outer(inner);
    Disposable a = innermost->Multiply(2);
    Disposable b = innermost->Add(5);
    // The outer stat merges the pipelines that belong to inner itself and does not look further
    // down, so innermost has no effect here. Asked directly, inner does count it: (1 + 5) x 2 =
    // 12.
    EXPECT_EQ(outer.ProcessValue(BigDouble(1.0)), BigDouble(1.0));
    EXPECT_EQ(inner->ProcessValue(BigDouble(1.0)), BigDouble(12.0));
}

TEST(NestedStat, ChangesOfANestedStatSignalTheOuterStat) {
    auto inner = std::make_shared<ProcessingPipelineStatBigDouble>();
    auto outer = std::make_shared<ProcessingPipelineStatBigDouble>(inner);
    auto value = ProcessingPipelineExtensions::GetReadOnlyReactiveProperty(outer, BigDouble(1.0));
    SignalCounter signals(*outer);
    Disposable a = inner->AddPostMultiply(4);
    // One change of the inner stat reaches observers of the outer one exactly once, and the
    // property watching the outer stat has already recomputed to 1 + 4 = 5.
    EXPECT_EQ(signals.Take(), 1);
    EXPECT_EQ(value->Value(), BigDouble(5.0));
    a.Dispose();
    EXPECT_EQ(signals.Take(), 1);
    EXPECT_EQ(value->Value(), BigDouble(1.0));
}

// A stat of another class than ProcessingPipelineStat cannot lend its pipelines.
class ForeignStat final : public IProcessingPipelineStat<float> {
public:
    Platform::Rx::Observable<Platform::Rx::Unit> OnUpdated() override { return {}; }
    void Process(float&) override {}
    const std::string& DebugKey() const override { return key; }
    void SetDebugKey(std::string) override {}
// Writes the eight overloads of one operation: a plain amount and a property for each of float,
// int and big number, and the typed pair, which for this stat is float again. All return an empty
// handle and attach nothing.
#define QOR_FOREIGN(name)                                             \
    Disposable name(float) override { return {}; }                    \
    Disposable name(PropertyOf<float>) override { return {}; }        \
    Disposable name(std::int32_t) override { return {}; }             \
    Disposable name(PropertyOf<std::int32_t>) override { return {}; } \
    Disposable name(BigDouble) override { return {}; }                \
    Disposable name(PropertyOf<BigDouble>) override { return {}; }    \
    Disposable name##Typed(float) override { return {}; }             \
    Disposable name##Typed(PropertyOf<float>) override { return {}; }
    QOR_FOREIGN(Add)
    QOR_FOREIGN(AddToMultiplier)
    QOR_FOREIGN(Multiply)
    QOR_FOREIGN(AddPostMultiply)
#undef QOR_FOREIGN
    IReadOnlyProcessingPipeline<float>& AdditivePipeline() override { return *this; }
    // A stat can itself stand as a read-only pipeline, so returning *this satisfies the interface
    // without a real pipeline.
    IReadOnlyProcessingPipeline<float>& AdditiveMultiplyPipeline() override { return *this; }
    IReadOnlyProcessingPipeline<float>& MultiplyPipeline() override { return *this; }
    IReadOnlyProcessingPipeline<float>& AdditivePostMultiplyPipeline() override { return *this; }
    float Simulate(float initialValue, std::span<const SimulationChange>) override {
        return initialValue;
    }

private:
    std::string key;
};

TEST(NestedStat, OnlyProcessingPipelineStatsCanBeNested) {
    // The constructor accepts the interface, so the concrete class can be checked only at run
    // time. The expected text contains the full class name, so renaming ForeignStat or moving it
    // out of the anonymous namespace changes the message.
    EXPECT_THROW_MESSAGE(
        ProcessingPipelineStatFloat(std::make_shared<ForeignStat>()), Platform::ArgumentException,
        "Nested stat of type Qor.ProcessingPipelines.(anonymous namespace).ForeignStat is not a "
        "Qor.ProcessingPipelines.ProcessingPipelineStat<float>");
    try {
        // The typed empty pointer selects the single-stat constructor. Null is reported as a
        // missing argument, not as a stat of the wrong class.
        ProcessingPipelineStatFloat stat(std::shared_ptr<IProcessingPipelineStat<float>>{});
        ADD_FAILURE() << "expected an error";
    } catch (const Platform::ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), "nestedStats");
    }
}

}  // namespace
}  // namespace Qor::ProcessingPipelines
