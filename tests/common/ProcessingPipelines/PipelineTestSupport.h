#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "common/ProcessingPipelines/IReadOnlyProcessingPipelineStat.h"
#include "platform/core/Exceptions.h"
#include "platform/rx/Disposable.h"
#include "platform/services/IRandom.h"

namespace Qor::ProcessingPipelines::Tests {

// A random source that answers every float range with one fixed factor and records the bounds
// it was asked for.
class FixedFactorRandom final : public Platform::Services::IRandom {
public:
    explicit FixedFactorRandom(float factor) : factor(factor) {}

    float Value() override { throw Platform::InvalidOperationException("Value() is not expected"); }
    float Range(float min, float max) override {
        bounds.emplace_back(min, max);
        return factor;
    }
    int Range(int, int) override {
        throw Platform::InvalidOperationException("Range(int, int) is not expected");
    }
    Platform::Vector2 InsideUnitCircle() override {
        throw Platform::InvalidOperationException("InsideUnitCircle() is not expected");
    }

    std::size_t Draws() const { return bounds.size(); }
    const std::vector<std::pair<float, float>>& Bounds() const { return bounds; }

private:
    float factor;
    std::vector<std::pair<float, float>> bounds;
};

// Counts the OnUpdated signals of a pipeline or stat from its construction on.
class SignalCounter {
public:
    explicit SignalCounter(IReadOnlyProcessingPipelineStat& source)
        : subscription(source.OnUpdated().Subscribe([this] { ++count; })) {}

    int Count() const { return count; }
    // The signals since the last call.
    int Take() { return std::exchange(count, 0); }

private:
    int count = 0;
    Platform::Rx::Disposable subscription;
};

}  // namespace Qor::ProcessingPipelines::Tests
