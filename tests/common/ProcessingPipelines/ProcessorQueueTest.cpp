#include "common/ProcessingPipelines/ProcessorQueue.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/Assertions.h"

namespace Qor::ProcessingPipelines::Detail {
namespace {

// A removal that no add accounts for cannot come from the pipeline's own operations; the queue
// still reports it rather than running a set it no longer trusts.
TEST(ProcessorQueue, ARemovalOfAnUnknownKeyStopsTheRunBeforeAnyAdd) {
    ProcessorQueue<int> queue;
    std::vector<int> ran;
    queue.QueueAdd(queue.ChooseKey(1), [&ran](int&) { ran.push_back(1); });
    int value = 0;
    queue.Run(value);

    queue.QueueRemove(1.0f);
    queue.QueueRemove(2.0f);  // never added
    queue.QueueAdd(queue.ChooseKey(3), [&ran](int&) { ran.push_back(3); });
    EXPECT_THROW_MESSAGE(queue.Run(value), Platform::Exception, "Processor to remove not found");
    EXPECT_EQ(ran, (std::vector<int>{1}));
    EXPECT_FALSE(queue.Empty()) << "the queued add is still waiting";
}

TEST(ProcessorQueue, AKeyFreedByARunIsGivenOutAgain) {
    ProcessorQueue<int> queue;
    const float first = queue.ChooseKey(7);
    queue.QueueAdd(first, [](int& v) { v += 1; });
    queue.QueueRemove(first);
    int value = 0;
    queue.Run(value);
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(queue.ChooseKey(7), 7.0f);
}

}  // namespace
}  // namespace Qor::ProcessingPipelines::Detail
