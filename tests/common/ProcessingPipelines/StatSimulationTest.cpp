/*
 * Checks how a stat previews changes without keeping them, and how Apply attaches a modifier by
 * mode or from a configuration. A value passes through fixed stages: (base + additions) x (1 +
 * multiplier additions) x factors + post additions. A previewed change joins the stage its mode
 * names, wherever it stands in the list; a reverted one is subtracted there, or divided out if it
 * is a factor. Signal counters show that previews and refused changes notify nobody, and a later
 * ProcessValue shows that the modifiers are as they were.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "common/ProcessingPipelines/IProcessingPipelineStat.h"
#include "common/ProcessingPipelines/ProcessingPipelineStatBigDouble.h"
#include "common/ProcessingPipelines/ProcessingPipelineStatChangeConfig.h"
#include "common/ProcessingPipelines/ProcessingPipelineStatFloat.h"
#include "common/ProcessingPipelines/ProcessingPipelineStatInt.h"
#include "platform/rx/ReactiveProperty.h"
#include "tests/common/ProcessingPipelines/PipelineTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::ProcessingPipelines {
namespace {

using Platform::Rx::Disposable;
using Tests::SignalCounter;
using Mode = IProcessingPipelineStat<>::Mode;
using Change = IProcessingPipelineStat<>::SimulationChange;

// ---- previews on a BigDouble stat ----------------------------------------------------------

struct PreviewCase {
    // Becomes the suffix of the test's name, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    const char* name;
    std::vector<Change> changes;
    double preview;  // base 100, with Add(20), AddToMultiplier(0.5) and Multiply(2) attached: 360
};

// GoogleTest builds a new fixture for each case, so every preview starts from the same three
// modifiers.
class Preview : public ::testing::TestWithParam<PreviewCase> {
protected:
    // Must stay above the handles, which are initialised from it in declaration order. Destruction
    // runs in reverse, so the handles go before the stat does.
    ProcessingPipelineStatBigDouble stat;
    Disposable add = stat.Add(BigDouble(20.0));
    Disposable multiplier = stat.AddToMultiplier(0.5f);
    Disposable factor = stat.Multiply(2);
};

TEST_P(Preview, FoldsEachChangeIntoItsStageAndLeavesTheStatAsItWas) {
    const auto& c = GetParam();
    // Attached after the fixture's modifiers, so their own signals are not counted and zero covers
    // just the two calls below.
    SignalCounter signals(stat);
    // Compared as doubles: 1.2e2 x 1.5 is a rounding step off 180 in the mantissa.
    EXPECT_DOUBLE_EQ(stat.Simulate(BigDouble(100.0), c.changes).ToDouble(), c.preview);
    EXPECT_DOUBLE_EQ(stat.ProcessValue(BigDouble(100.0)).ToDouble(), 360.0);
    EXPECT_EQ(signals.Count(), 0);
}

// Some results worked out: taking off the 0.5 multiplier leaves 120 x 1 x 2 = 240; reverting a
// factor of 4 gives 360 / 4 = 90, though no such factor was attached; the post additions give 360
// + 7 - 3 = 364; two multipliers of 0.25 give 120 x 2 x 2 = 480. The last case pairs an unknown
// mode with a double, a type the known stages refuse, to show that a skipped change never has its
// value looked at.
INSTANTIATE_TEST_SUITE_P(
    Changes, Preview,
    ::testing::Values(
        PreviewCase{"NoChangesGiveTheValue", {}, 360},
        PreviewCase{"IntAdditionAndFloatMultiplier",
                    {Change(Mode::Add, 5, false), Change(Mode::AddToMultiplier, 0.5f, false)},
                    500},  // (100 + 20 + 5) x 2 x 2
        PreviewCase{
            "RevertedMultiplierIsTakenOff", {Change(Mode::AddToMultiplier, 0.5f, true)}, 240},
        PreviewCase{
            "RevertedFactorDividesByIt", {Change(Mode::Multiply, BigDouble(2.0), true)}, 180},
        PreviewCase{"RevertedIntFactorDividesByIt", {Change(Mode::Multiply, 2, true)}, 180},
        PreviewCase{"RevertedFloatFactorDividesByIt", {Change(Mode::Multiply, 4.0f, true)}, 90},
        PreviewCase{
            "RevertedAdditionsSubtract",
            {Change(Mode::Add, 20, true), Change(Mode::AddPostMultiply, BigDouble(60.0), true)},
            240},  // (100 + 20 - 20) x 1.5 x 2 - 60
        PreviewCase{
            "SwapOfGear",
            {Change(Mode::Add, BigDouble(30.0), false), Change(Mode::Add, BigDouble(20.0), true)},
            390},  // (100 + 30) x 1.5 x 2
        PreviewCase{
            "PostAdditionComesLast",
            {Change(Mode::AddPostMultiply, 7.0f, false), Change(Mode::AddPostMultiply, 3, true)},
            364},
        PreviewCase{"ChangesOfOneStageAddUp",
                    {Change(Mode::AddToMultiplier, BigDouble(0.25), false),
                     Change(Mode::AddToMultiplier, 0.25f, false)},
                    480},
        PreviewCase{"AnUnknownModeIsSkipped", {Change(static_cast<Mode>(7), 1000.0f, false)}, 360},
        PreviewCase{"AnUnknownModeIsSkippedWhateverItsValue",
                    {Change(static_cast<Mode>(-1), 2.5, false)},
                    360}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StatSimulation, ArrayAndSequenceFormsAgree) {
    ProcessingPipelineStatFloat stat;
    Disposable add = stat.Add(10.0f);
    // The factor is listed before the addition on purpose. Stages decide the order, so the result
    // is (2 + 10 + 1) x 3 = 39; applied in list order after the attached 10 it would be 12 x 3 + 1
    // = 37.
    const Change array[] = {Change(Mode::Multiply, 3.0f, false), Change(Mode::Add, 1, false)};
    const std::vector<Change> sequence(std::begin(array), std::end(array));
    EXPECT_EQ(stat.Simulate(2.0f, array), 39.0f);
    EXPECT_EQ(stat.Simulate(2.0f, sequence), 39.0f);
}

TEST(StatSimulation, RevertedIntFactorsRoundOnAnIntStat) {
    ProcessingPipelineStatInt stat;
    Disposable factor = stat.Multiply(3);
    // Reverting multiplies by the reciprocal, 0.5, and then rounds. Integer division would give 3
    // / 2 = 1 instead.
    const std::vector<Change> changes{Change(Mode::Multiply, 2, true)};
    EXPECT_EQ(stat.Simulate(1, changes), 2);  // 3 x 0.5 = 1.5, to the even neighbour
}

TEST(StatSimulation, RevertingTheSmallestIntWraps) {
    ProcessingPipelineStatInt stat;
    // Its magnitude, 2147483648, is one more than the largest int32, so taking it away from 0
    // wraps round to the same negative number. The preview neither throws nor clamps.
    const std::int32_t smallest = std::numeric_limits<std::int32_t>::min();
    const std::vector<Change> changes{Change(Mode::Add, smallest, true)};
    EXPECT_EQ(stat.Simulate(0, changes), smallest);
}

TEST(StatSimulation, TakesInQueuedModifiersWithoutSignalling) {
    ProcessingPipelineStatBigDouble stat;
    Disposable add = stat.Add(5);
    // Added and disposed before the stat has processed any value. The preview must still count the
    // 5 and leave out the 100: 1 + 5 = 6, not 106.
    Disposable gone = stat.Add(100);
    gone.Dispose();
    SignalCounter signals(stat);
    EXPECT_EQ(stat.Simulate(BigDouble(1.0), {}), BigDouble(6.0));
    EXPECT_EQ(signals.Count(), 0);
}

struct UnsupportedCase {
    const char* name;
    Change change;
    const char* message;
};

// Needs no state of its own; it only ties the parameter type to the test, which builds a new stat
// per case.
class UnsupportedChange : public ::testing::TestWithParam<UnsupportedCase> {};

TEST_P(UnsupportedChange, FailsWhenItsStageIsReached) {
    const auto& c = GetParam();
    ProcessingPipelineStatBigDouble stat;
    Disposable add = stat.Add(5);
    const std::vector<Change> changes{c.change};
    EXPECT_THROW_MESSAGE((void)stat.Simulate(BigDouble(1.0), changes),
                         Platform::InvalidOperationException, c.message);
    // The stat still works after the failed preview and keeps its attached modifier: 1 + 5 = 6.
    EXPECT_EQ(stat.ProcessValue(BigDouble(1.0)), BigDouble(6.0));
}

// The cases cover the addition, factor and post addition stages, and the factor is a reverted one,
// so the type is checked when dividing too. The message calls a 64-bit integer long.
INSTANTIATE_TEST_SUITE_P(
    Values, UnsupportedChange,
    ::testing::Values(UnsupportedCase{"DoubleAddition", Change(Mode::Add, 0.5, false),
                                      "Unsupported type double for processing pipeline stat."},
                      UnsupportedCase{"DoubleFactor", Change(Mode::Multiply, 2.0, true),
                                      "Unsupported type double for processing pipeline stat."},
                      UnsupportedCase{"LongPostAddition",
                                      Change(Mode::AddPostMultiply, std::int64_t{3}, false),
                                      "Unsupported type long for processing pipeline stat."}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- applying by mode ----------------------------------------------------------------------

TEST(StatApply, EachModeReachesItsStage) {
    ProcessingPipelineStatBigDouble stat;
    // The inputs are a float, an int and a BigDouble, each attached to the same BigDouble stat, so
    // Apply has to convert as well as choose the stage.
    auto factor = std::make_shared<Platform::Rx::ReactiveProperty<float>>(0.5f);
    auto bonus = std::make_shared<Platform::Rx::ReactiveProperty<std::int32_t>>(1);
    auto extra = std::make_shared<Platform::Rx::ReactiveProperty<BigDouble>>(BigDouble(4.0));
    Disposable a = stat.Apply(Mode::Add, extra);              // 10 + 4
    Disposable b = stat.Apply(Mode::AddToMultiplier, bonus);  // x 2
    Disposable c = stat.Apply(Mode::Multiply, factor);        // x 0.5
    Disposable d = stat.Apply(Mode::AddPostMultiply, BigDouble(3.0));
    // (10 + 4) x (1 + 1) x 0.5 + 3 = 17.
    EXPECT_EQ(stat.ProcessValue(BigDouble(10.0)), BigDouble(17.0));
    // The attached modifier follows its input without being applied again: 14 x 2 x 2 + 3 = 59.
    factor->Set(2.0f);
    EXPECT_EQ(stat.ProcessValue(BigDouble(10.0)), BigDouble(59.0));
}

TEST(StatApply, AFloatFactorOnABigDoubleStatHalvesIt) {
    ProcessingPipelineStatBigDouble stat;
    Disposable half = stat.Apply(Mode::Multiply, 0.5f);
    EXPECT_EQ(stat.ProcessValue(BigDouble(50.0)), BigDouble(25.0));
}

TEST(StatApply, AnUnknownModeIsRefusedAndAttachesNothing) {
    ProcessingPipelineStatBigDouble stat;
    SignalCounter signals(stat);
    // Apply refuses an unknown mode, whereas a preview skips it. The error is caught by hand to
    // check both the parameter name and the number in the message.
    try {
        (void)stat.Apply(static_cast<Mode>(4), 2.0f);
        ADD_FAILURE() << "expected an error";
    } catch (const Platform::ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "mode");
        EXPECT_STREQ(
            error.what(),
            "Specified argument was out of the range of valid values. Actual value was 4.");
    }
    // The input is empty as well, yet the error is about the mode, so the mode is checked first.
    EXPECT_THROW((void)stat.Apply(static_cast<Mode>(-1), PropertyOf<BigDouble>()),
                 Platform::ArgumentOutOfRangeException);
    EXPECT_EQ(signals.Count(), 0);
    EXPECT_EQ(stat.ProcessValue(BigDouble(3.0)), BigDouble(3.0));
}

// ---- applying a configured change ----------------------------------------------------------

TEST(StatApply, TheConfigurationsValueTypeChoosesTheOperation) {
    ProcessingPipelineStatInt stat;
    // A float configuration on an int stat rounds as a float; a BigDouble one floors.
    Disposable a = stat.Apply(ProcessingPipelineStatChangeConfig<float>(0.5f, Mode::Add));
    Disposable b = stat.Apply(
        ProcessingPipelineStatChangeConfig<BigDouble>(BigDouble(2.9), Mode::AddPostMultiply));
    Disposable c = stat.Apply(ProcessingPipelineStatChangeConfig<std::int32_t>(3, Mode::Multiply));
    // 3 + 0.5 = 3.5 rounds to 4 before the factor is applied, and 12 + 2.9 ends at 14, not 15.
    EXPECT_EQ(stat.ProcessValue(3), (4 * 3) + 2);
    a.Dispose();
    EXPECT_EQ(stat.ProcessValue(3), (3 * 3) + 2);
}

TEST(StatApply, AConfigurationOfAnotherValueTypeIsRefused) {
    ProcessingPipelineStatBigDouble stat;
    SignalCounter signals(stat);
    // The configuration template accepts a double, so the refusal comes at run time, when it is
    // applied. It is an ArgumentException, unlike the InvalidOperationException a preview raises
    // for a double.
    EXPECT_THROW_MESSAGE(
        (void)stat.Apply(ProcessingPipelineStatChangeConfig<double>(2.0, Mode::Add)),
        Platform::ArgumentException,
        "Unsupported type double for ProcessingPipelineStatChangeConfig");
    EXPECT_EQ(signals.Count(), 0);
}

TEST(StatChangeConfig, DefaultsToTheTypesDefaultAndAdd) {
    // A default configuration adds zero, so applying it would leave a value as it is.
    const ProcessingPipelineStatChangeConfig<BigDouble> config;
    EXPECT_EQ(config.Value(), BigDouble::Zero);
    EXPECT_EQ(config.Mode(), Mode::Add);
}

TEST(StatChangeConfig, AddingAndRemovingInAPreviewDifferOnlyInTheRevertFlag) {
    const ProcessingPipelineStatChangeConfig<float> config(0.25f, Mode::AddToMultiplier);
    const Change added = config.AddToSimulation();
    const Change removed = config.RemoveFromSimulation();
    EXPECT_EQ(added, Change(Mode::AddToMultiplier, 0.25f, false));
    // The removal keeps the value at 0.25 and does not negate it. Whether reverting means
    // subtracting or dividing is left to the stage that takes the change.
    EXPECT_EQ(removed, Change(Mode::AddToMultiplier, 0.25f, true));
}

TEST(StatChangeConfig, APreviewOfAddingThenRemovingGivesTheValue) {
    ProcessingPipelineStatBigDouble stat;
    Disposable add = stat.Add(7);
    // This is 1e40, beyond the range of a float, so the preview has to stay in BigDouble: (3 + 7)
    // x 1e40 = 1e41.
    const ProcessingPipelineStatChangeConfig<BigDouble> config(BigDouble(1.0, 40), Mode::Multiply);
    const std::vector<Change> changes{config.AddToSimulation()};
    EXPECT_EQ(stat.Simulate(BigDouble(3.0), changes), BigDouble(1.0, 41));
    const std::vector<Change> both{config.AddToSimulation(), config.RemoveFromSimulation()};
    // The factor and its reversal cancel exactly even at this size, leaving 3 + 7 = 10.
    EXPECT_EQ(stat.Simulate(BigDouble(3.0), both), BigDouble(10.0));
}

}  // namespace
}  // namespace Qor::ProcessingPipelines
