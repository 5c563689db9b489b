#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/Initalizables/IInitializable.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Scene.h"
#include "platform/kits/Analytics/IAnalyticsService.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/IDisposable.h"

namespace Qor::Analytics {

// Samples every frame's unscaled time and the process's used memory, and reports them every
// `performanceAnalyticsSendIntervalSeconds` of accumulated unscaled time as the event
// "performance_analytics_data": "averageFrameTime", "framesOverTargetTimePercent" (the share of
// the interval's sampled frames slower than 1 / (targetFrameRate * 0.85) seconds, a fraction
// from 0 to 1; 0 for an interval without frames), "maxFrameTime", "averageUsedMemoryMB",
// "maxUsedMemoryMB" (floats) and "performanceCriticalScenes": the names of the scenes loaded
// during slow frames, joined with "," and cut to their first 99 characters when the text
// reaches 100. A scene is remembered by its place in the engine's loaded scenes the first time
// that place is seen. Works from Initialize to Dispose; main thread only.
class PerformanceAnalyticsController final : public IInitializable,
                                             public Platform::Rx::IDisposable {
public:
    static constexpr const char* EventName = "performance_analytics_data";
    static constexpr std::size_t MaxScenesTextLength = 99;

    using UsedMemoryReader = std::function<std::int64_t()>;

    // A null service or engine is an ArgumentNullException; a target frame rate that is not
    // positive an ArgumentOutOfRangeException ("targetFrameRate"). `usedMemoryBytes` reads the
    // memory in use (none: the process's resident memory).
    PerformanceAnalyticsController(
        std::shared_ptr<Platform::Kits::IAnalyticsService> analyticsService,
        std::int32_t targetFrameRate, std::int32_t performanceAnalyticsSendIntervalSeconds,
        std::shared_ptr<Platform::Engine::EngineHandle> engine,
        UsedMemoryReader usedMemoryBytes = nullptr);
    ~PerformanceAnalyticsController() override;

    void Initialize() override;
    void Dispose() override;

    float TargetFrameTimeSeconds() const noexcept { return targetFrameTimeSeconds; }

    // The resident memory of this process in bytes (0 where it cannot be read).
    static std::int64_t ProcessUsedMemoryBytes();

private:
    void OnFrame(float deltaTime);
    void CollectPerformanceCriticalScenes();
    void Send();

    std::shared_ptr<Platform::Kits::IAnalyticsService> analyticsService;
    std::int32_t performanceAnalyticsSendIntervalSeconds;
    std::shared_ptr<Platform::Engine::EngineHandle> engine;
    UsedMemoryReader usedMemoryBytesReader;
    float targetFrameTimeSeconds;
    // In the order they were first seen.
    std::vector<std::string> performanceCriticalSceneNamesLoadedDuringInterval;
    std::vector<float> frameTimes;
    std::vector<float> usedMemoryBytes;
    std::map<int, Platform::Engine::Scene> scenesByIndex;
    std::map<int, std::string> sceneNamesByIndex;
    std::int32_t frameIndex = 0;
    std::int32_t framesOverTargetFrameTimeCount = 0;
    float maxFrameTime = 0;
    float maxUsedMemoryBytes = 0;
    float performanceAnalyticsSendTimer = 0;
    Platform::Rx::Disposable subscription;
};

}  // namespace Qor::Analytics
