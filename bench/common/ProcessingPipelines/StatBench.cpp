#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "common/ProcessingPipelines/ProcessingPipelineStatBigDouble.h"
#include "common/ProcessingPipelines/ProcessingPipelineStatProperty.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::ProcessingPipelines {
namespace {

using Platform::Rx::Disposable;

// Ten modifiers across the four stages, as a battle unit's stat carries them: type, level,
// gear and buffs, two of them observable.
std::vector<Disposable> AttachTen(
    ProcessingPipelineStatBigDouble& stat,
    const std::shared_ptr<Platform::Rx::ReactiveProperty<BigDouble>>& buff,
    const std::shared_ptr<Platform::Rx::ReactiveProperty<float>>& level) {
    std::vector<Disposable> handles;
    handles.push_back(stat.Add(BigDouble(12.0)));
    handles.push_back(stat.Add(BigDouble(3.5e6)));
    handles.push_back(stat.Add(7));
    handles.push_back(stat.AddToMultiplier(0.25f));
    handles.push_back(stat.AddToMultiplier(level));
    handles.push_back(stat.Multiply(BigDouble(1.5)));
    handles.push_back(stat.Multiply(buff));
    handles.push_back(stat.Multiply(1.1f));
    handles.push_back(stat.AddPostMultiply(BigDouble(40.0)));
    handles.push_back(stat.AddPostMultiply(2));
    return handles;
}

// Computing a BigDouble stat with ten modifiers (the figure to reach: at most 500 ns).
void BM_ProcessBigDoubleStatWithTenModifiers(benchmark::State& state) {
    ProcessingPipelineStatBigDouble stat;
    auto buff = std::make_shared<Platform::Rx::ReactiveProperty<BigDouble>>(BigDouble(2.0));
    auto level = std::make_shared<Platform::Rx::ReactiveProperty<float>>(0.5f);
    auto handles = AttachTen(stat, buff, level);
    const BigDouble base(1.0e9);
    benchmark::DoNotOptimize(stat.ProcessValue(base));  // takes the queued modifiers in
    for (auto _ : state) {
        BigDouble value = base;
        benchmark::DoNotOptimize(value);
        stat.Process(value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ProcessBigDoubleStatWithTenModifiers);

// Reading the value of a stat property whose stat has not changed (at most 20 ns).
void BM_ReadUnchangedStatValue(benchmark::State& state) {
    auto stat = std::make_shared<ProcessingPipelineStatBigDouble>();
    auto buff = std::make_shared<Platform::Rx::ReactiveProperty<BigDouble>>(BigDouble(2.0));
    auto level = std::make_shared<Platform::Rx::ReactiveProperty<float>>(0.5f);
    auto handles = AttachTen(*stat, buff, level);
    const std::shared_ptr<IProcessingPipelineStatProperty<BigDouble>> property =
        std::make_shared<ProcessingPipelineStatProperty<BigDouble>>("Damage", stat,
                                                                    BigDouble(1.0e9));
    for (auto _ : state) {
        const BigDouble& value = property->Value();
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ReadUnchangedStatValue);

}  // namespace
}  // namespace Qor::ProcessingPipelines
