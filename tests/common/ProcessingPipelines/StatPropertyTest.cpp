/*
 * Exercises a stat property, which runs an input value through a pipeline of modifiers and
 * publishes the result, and a container that finds such properties by string id. Property tests
 * build one with NewBigStat and attach modifiers through its pipeline; container tests go through
 * UnitStats and let a configuration name the stat to change. Attaching returns a handle, and
 * disposing that handle takes the modifier out again. Previews compute a value from a list of
 * changes, so several tests read the real value afterwards to see that it has not moved.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "common/ProcessingPipelines/ProcessingPipelineStatBigDouble.h"
#include "common/ProcessingPipelines/ProcessingPipelineStatChangeConfigWithId.h"
#include "common/ProcessingPipelines/ProcessingPipelineStatFloat.h"
#include "common/ProcessingPipelines/ProcessingPipelineStatProperty.h"
#include "common/ProcessingPipelines/ProcessingPipelineStatPropertyContainer.h"
#include "platform/rx/ReactiveProperty.h"
#include "tests/support/Assertions.h"

namespace Qor::ProcessingPipelines {
namespace {

using Platform::Rx::Disposable;
using Mode = IProcessingPipelineStat<>::Mode;
using Change = IProcessingPipelineStat<>::SimulationChange;
using BigProperty = ProcessingPipelineStatProperty<BigDouble>;

// Each call makes a new stat, so modifiers attached to one property cannot show up in another. The
// input is a constant zero, which leaves the expected values to the modifiers alone: after Add(5)
// the value is 0 + 5 = 5.
std::shared_ptr<BigProperty> NewBigStat(const std::string& id) {
    return std::make_shared<BigProperty>(id, std::make_shared<ProcessingPipelineStatBigDouble>(),
                                         BigDouble::Zero);
}

// A unit's stats, as a derived container fills them in its constructor.
class UnitStats final : public ProcessingPipelineStatPropertyContainer {
public:
    // The base class is complete before these initialisers run, so they can already register
    // properties. AddStatProperty hands back the typed pointer, which lets the tests compare a
    // lookup with the very object that was registered.
    UnitStats()
        : Strength(AddStatProperty(NewBigStat("Strength"))),
          Damage(AddStatProperty(NewBigStat("Damage"))),
          Speed(AddStatProperty(std::make_shared<ProcessingPipelineStatProperty<float>>(
              "Speed", std::make_shared<ProcessingPipelineStatFloat>(), 1.5f))) {}

    // Adds a property with an id that may be taken already.
    void AddAnother(const std::string& id) { (void)AddStatProperty(NewBigStat(id)); }

    // Members are initialised in the order they are declared here, whatever the initialiser list
    // says, so this order is also the order of registration. ListsEveryProperty indexes into the
    // result and depends on it.
    const std::shared_ptr<BigProperty> Strength;
    const std::shared_ptr<BigProperty> Damage;
    const std::shared_ptr<ProcessingPipelineStatProperty<float>> Speed;
};

// ---- the stat property ---------------------------------------------------------------------

TEST(StatProperty, FollowsEveryModifierAtOnce) {
    auto property = NewBigStat("Damage");
    std::vector<BigDouble> seen;
    // Subscribing delivers the current value at once, which is where the first zero in the
    // expected list comes from.
    Disposable watching = property->Subscribe([&seen](const BigDouble& v) { seen.push_back(v); });
    EXPECT_TRUE(property->HasValue());
    EXPECT_EQ(property->Value(), BigDouble::Zero);

    Disposable bonus = property->Pipeline()->Add(5);
    EXPECT_EQ(property->Value(), BigDouble(5.0));
    Disposable same = property->Pipeline()->Multiply(1);  // an unchanged value tells nobody
    bonus.Dispose();
    EXPECT_EQ(property->Value(), BigDouble::Zero);
    // Three entries: zero on subscribing, 0 + 5 = 5 for the bonus, and zero once it is disposed.
    // Multiply(1) leaves 5 at 5 and so adds no fourth.
    EXPECT_EQ(seen, (std::vector<BigDouble>{BigDouble::Zero, BigDouble(5.0), BigDouble::Zero}));
}

TEST(StatProperty, AnObservableInputIsFollowedToo) {
    auto stat = std::make_shared<ProcessingPipelineStatFloat>();
    auto level = std::make_shared<Platform::Rx::ReactiveProperty<float>>(2.0f);
    // The input is a reactive property here instead of a constant. The test keeps its own pointer
    // to the stat and attaches the factor there, which must reach the property just as a modifier
    // added through Pipeline() does.
    ProcessingPipelineStatProperty<float> property("Speed", stat, level);
    Disposable doubled = stat->MultiplyTyped(2.0f);
    EXPECT_EQ(property.Value(), 4.0f);
    level->Set(3.0f);
    EXPECT_EQ(property.Value(), 6.0f);
    // With the input now at 3, the preview gives (3 + 1) x 2 = 8. Had it started from the first
    // input, 2, it would give 6.
    const std::vector<Change> changes{Change(Mode::Add, 1.0f, false)};
    EXPECT_EQ(property.SimulateChanges(changes), 8.0f);  // from the input's current value
}

TEST(StatProperty, PreviewsLeaveTheValueAndTheModifiersUnchanged) {
    auto property = NewBigStat("Damage");
    Disposable bonus = property->Pipeline()->Add(BigDouble(20.0));
    // Reverting 20 cancels the attached bonus within the preview only: 0 + 20 + 30 - 20 = 30.
    const std::vector<Change> swap{Change(Mode::Add, BigDouble(30.0), false),
                                   Change(Mode::Add, BigDouble(20.0), true)};
    EXPECT_EQ(property->SimulateChanges(swap), BigDouble(30.0));
    EXPECT_EQ(property->SimulateChanges({}), BigDouble(20.0));
    EXPECT_EQ(property->Value(), BigDouble(20.0));
    // Asks the stat itself as well as the property, so a change left behind in the pipeline would
    // show even if the property had not published a new value.
    EXPECT_EQ(property->Pipeline()->ProcessValue(BigDouble::Zero), BigDouble(20.0));
}

TEST(StatProperty, TheUntypedViewBoxesTheValueType) {
    auto property = NewBigStat("Damage");
    IProcessingPipelineStatProperty<>& untyped = *property;
    Disposable bonus = untyped.GenericPipeline()->Add(2.5f);
    EXPECT_EQ(untyped.Id(), "Damage");
    // The modifier was a float, yet the box holds a BigDouble: the property's value type decides
    // what is boxed, not the type of the modifier.
    EXPECT_EQ(untyped.GenericValue(), BoxedValue(BigDouble(2.5)));
    const std::vector<Change> changes{Change(Mode::Multiply, 2, false)};
    EXPECT_EQ(untyped.GenericSimulateChanges(changes), BoxedValue(BigDouble(5.0)));
}

TEST(StatProperty, ANullStatOrInputIsRefused) {
    // Caught by hand because the parameter name has to be checked too, and it tells a caller which
    // of the two arguments was null. ADD_FAILURE is reached only if the constructor does not
    // throw.
    try {
        BigProperty property("Damage", nullptr, BigDouble::Zero);
        ADD_FAILURE() << "expected an error";
    } catch (const Platform::ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), "pipelineStat");
    }
    try {
        BigProperty property("Damage", std::make_shared<ProcessingPipelineStatBigDouble>(),
                             PropertyOf<BigDouble>());
        ADD_FAILURE() << "expected an error";
    } catch (const Platform::ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), "initialValue");
    }
}

TEST(StatProperty, ReleasesItsStatWhenItGoes) {
    auto stat = std::make_shared<ProcessingPipelineStatBigDouble>();
    // A weak pointer watches the stat without owning it. After stat.reset() the property is what
    // keeps it alive, and once the property goes the stat must go as well, so no cycle between the
    // two may hold them.
    std::weak_ptr<ProcessingPipelineStatBigDouble> watched = stat;
    auto property = std::make_shared<BigProperty>("Damage", stat, BigDouble::Zero);
    stat.reset();
    EXPECT_FALSE(watched.expired());
    property.reset();
    EXPECT_TRUE(watched.expired());
}

// ---- the container -------------------------------------------------------------------------

TEST(StatPropertyContainer, LooksStatsUpByTheirExactId) {
    UnitStats stats;
    EXPECT_EQ(stats.GetStatProperty("Damage"), stats.Damage);
    EXPECT_EQ(stats.GetStatProperty<BigDouble>("Strength"), stats.Strength);
    EXPECT_THROW_MESSAGE((void)stats.GetStatProperty("damage"), Platform::KeyNotFoundException,
                         "Stat with id 'damage' not found.");
    // The typed lookup reports a missing id with the same exception and wording as the untyped
    // one.
    EXPECT_THROW_MESSAGE((void)stats.GetStatProperty<BigDouble>("Health"),
                         Platform::KeyNotFoundException, "Stat with id 'Health' not found.");
}

TEST(StatPropertyContainer, AskingForAnotherValueTypeIsAnInvalidCast) {
    UnitStats stats;
    // The id exists, so this is a cast error and not a missing key. The message names the
    // interface type that was asked for.
    EXPECT_THROW_MESSAGE((void)stats.GetStatProperty<float>("Damage"),
                         Platform::InvalidCastException,
                         "Stat with id 'Damage' is not of type "
                         "Qor.ProcessingPipelines.IProcessingPipelineStatProperty<float>.");
    EXPECT_EQ(stats.GetStatProperty<float>("Speed"), stats.Speed);
}

TEST(StatPropertyContainer, ListsEveryProperty) {
    UnitStats stats;
    const auto all = stats.AllStatProperties();
    // ASSERT rather than EXPECT, since the lines below index into the vector and must not run if
    // it is shorter.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->Id(), "Strength");
    EXPECT_EQ(all[1]->Id(), "Damage");
    EXPECT_EQ(all[2]->Id(), "Speed");
}

TEST(StatPropertyContainer, AppliesAConfiguredChangeToTheStatItNames) {
    UnitStats stats;
    const ProcessingPipelineStatChangeConfigWithId<BigDouble> config("Damage", BigDouble(5.0),
                                                                     Mode::Add);
    Disposable handle = stats.Apply(config);
    EXPECT_EQ(stats.Damage->Value(), BigDouble(5.0));
    EXPECT_EQ(stats.Strength->Value(), BigDouble::Zero);
    handle.Dispose();
    EXPECT_EQ(stats.Damage->Value(), BigDouble::Zero);
}

TEST(StatPropertyContainer, AFloatConfigurationAppliesToAFloatOrBigDoubleStat) {
    UnitStats stats;
    // The multiplier starts at 1 and the change adds to it: 1.5 x (1 + 1) = 3.
    Disposable faster = stats.Apply(
        ProcessingPipelineStatChangeConfigWithId<float>("Speed", 1.0f, Mode::AddToMultiplier));
    Disposable stronger = stats.Apply(
        ProcessingPipelineStatChangeConfigWithId<float>("Strength", 2.0f, Mode::AddPostMultiply));
    EXPECT_EQ(stats.Speed->Value(), 3.0f);
    EXPECT_EQ(stats.Strength->Value(), BigDouble(2.0));
}

TEST(StatPropertyContainer, AConfigurationForAnUnknownStatChangesNothing) {
    UnitStats stats;
    EXPECT_THROW_MESSAGE((void)stats.Apply(ProcessingPipelineStatChangeConfigWithId<BigDouble>(
                             "Armor", BigDouble(1.0), Mode::Add)),
                         Platform::KeyNotFoundException, "Stat with id 'Armor' not found.");
    // Here the id is known but a double value is not supported, so a different exception is
    // raised. Damage still reads zero afterwards, so the refused change was not attached.
    EXPECT_THROW_MESSAGE((void)stats.Apply(ProcessingPipelineStatChangeConfigWithId<double>(
                             "Damage", 1.0, Mode::Add)),
                         Platform::ArgumentException,
                         "Unsupported type double for ProcessingPipelineStatChangeConfig");
    EXPECT_EQ(stats.Damage->Value(), BigDouble::Zero);
}

TEST(StatPropertyContainer, ADuplicateIdIsRefusedAndTheFirstPropertyStays) {
    UnitStats stats;
    EXPECT_THROW_MESSAGE(stats.AddAnother("Damage"), Platform::ArgumentException,
                         "An item with the same key has already been added. Key: Damage");
    EXPECT_EQ(stats.GetStatProperty("Damage"), stats.Damage);
    // The count stays at three, so a refused property does not turn up in the listing either.
    EXPECT_EQ(stats.AllStatProperties().size(), 3u);
    stats.AddAnother("damage");  // ids are case-sensitive
    EXPECT_EQ(stats.AllStatProperties().size(), 4u);
}

TEST(StatPropertyContainer, PreviewsAGearSwapThroughTheUntypedView) {
    UnitStats stats;
    const ProcessingPipelineStatChangeConfigWithId<BigDouble> equipped("Damage", BigDouble(20.0),
                                                                       Mode::Add);
    const ProcessingPipelineStatChangeConfigWithId<BigDouble> found("Damage", BigDouble(30.0),
                                                                    Mode::Add);
    Disposable worn = stats.Apply(equipped);
    const auto property = stats.GetStatProperty(found.StatId());
    // A change carries a mode, a value and a revert flag but no stat id. Previewing both on one
    // property is right only because both configurations name Damage.
    const std::vector<Change> changes{found.AddToSimulation(), equipped.RemoveFromSimulation()};
    EXPECT_EQ(property->GenericValue(), BoxedValue(BigDouble(20.0)));
    EXPECT_EQ(property->GenericSimulateChanges(changes), BoxedValue(BigDouble(30.0)));
    EXPECT_EQ(property->GenericValue(), BoxedValue(BigDouble(20.0)));
}

}  // namespace
}  // namespace Qor::ProcessingPipelines
