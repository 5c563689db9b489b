/*
 * Fills a pool over several frames, measuring the shortfall afresh on each pass.
 */
#pragma once
#include <algorithm>

#include "common/Factories/ComponentPool.h"
#include "platform/tasks/Waits.h"

namespace Qor::Factories {

template <class TResult>
Platform::Tasks::Task<void> ComponentPool<TResult>::Prewarm(std::weak_ptr<State> weak,
                                                            int instancesPerFrame) {
    for (;;) {
        {
            // The strong reference ends with this inner block, so the waiting coroutine does not
            // keep the pool's state alive between frames.
            auto pool = weak.lock();
            if (!pool || pool->core.IsDisposed()) co_return;
            const int missing = pool->core.DefaultSize() - static_cast<int>(pool->pool.size());
            if (missing <= 0) co_return;
            const int count = std::min(instancesPerFrame, missing);
            // Return parks and stacks each copy, so the next pass counts it.
            for (int i = 0; i < count; ++i)
                pool->Return(pool->componentTemplate.ComponentOf(pool->core.MakeCopy()));
        }
        co_await Platform::Tasks::NextFrame();
    }
}

}  // namespace Qor::Factories
