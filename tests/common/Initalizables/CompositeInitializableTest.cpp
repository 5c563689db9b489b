/*
 * Checks that a composite runs its members in the order they were added and otherwise behaves as a
 * list that allows duplicates. Recorder members append their names to a shared log, which shows
 * the order and number of the calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Initalizables/CompositeInitializable.h"
#include "platform/core/Exceptions.h"
#include "tests/support/Assertions.h"

namespace Qor::Tests {

class Recorder final : public IInitializable {
public:
    Recorder(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void Initialize() override { log.push_back(name); }

private:
    // Held by reference, so the log must outlive the recorder. The tests declare it before the
    // composite for that reason.
    std::vector<std::string>& log;
    std::string name;
};

TEST(CompositeInitializable, InitializesMembersInListOrderDuplicatesIncluded) {
    std::vector<std::string> log;
    CompositeInitializable composite;
    const auto a = std::make_shared<Recorder>(log, "a");
    const auto b = std::make_shared<Recorder>(log, "b");
    composite.Add(a);
    composite.Add(b);
    composite.Add(a);
    composite.Initialize();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));
    EXPECT_EQ(composite.Count(), 3u);
    EXPECT_FALSE(composite.IsReadOnly());
}

TEST(CompositeInitializable, RemoveTakesTheFirstOccurrence) {
    std::vector<std::string> log;
    CompositeInitializable composite;
    const auto a = std::make_shared<Recorder>(log, "a");
    const auto b = std::make_shared<Recorder>(log, "b");
    composite.Add(a);
    composite.Add(b);
    composite.Add(a);
    // The list a, b, a becomes b, a: one occurrence goes and the later one stays, so Contains
    // still finds it.
    EXPECT_TRUE(composite.Remove(a));
    EXPECT_FALSE(composite.Remove(std::make_shared<Recorder>(log, "c")));
    composite.Initialize();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE(composite.Contains(a));
}

TEST(CompositeInitializable, CopyToChecksRoom) {
    std::vector<std::string> log;
    CompositeInitializable composite;
    composite.Add(std::make_shared<Recorder>(log, "a"));
    composite.Add(std::make_shared<Recorder>(log, "b"));
    std::vector<CompositeInitializable::Member> array(3);
    // Two members copied from index 1 fill slots 1 and 2 and leave slot 0 null. From index 2 one
    // slot remains for two members, which is refused.
    composite.CopyTo(array, 1);
    EXPECT_EQ(array[0], nullptr);
    EXPECT_NE(array[2], nullptr);
    EXPECT_THROW(composite.CopyTo(array, 2), Platform::ArgumentOutOfRangeException);
}

}  // namespace Qor::Tests
