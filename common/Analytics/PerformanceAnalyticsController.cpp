/*
 * Gathers frame times and memory readings on each update and turns them into one analytics event
 * per interval. Initialize subscribes to the engine's update phase, and each tick runs OnFrame,
 * which records the samples, notes the loaded scenes when the frame was slow, and calls Send once
 * enough time has added up. Send computes the averages, logs the event and clears the interval's
 * samples, while the scene caches last as long as the controller.
 */
#include "common/Analytics/PerformanceAnalyticsController.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/FramePhase.h"

namespace Qor::Analytics {

namespace {

float Mean(const std::vector<float>& values) {
    if (values.empty()) return 0;
    float sum = 0;
    for (float value : values) sum += value;
    return sum / static_cast<float>(values.size());
}

// The factor is megabytes per byte, so byte counts are multiplied by it: 52428800 bytes give 50.
constexpr float BytesPerMegabyte = 1.0f / (1024.0f * 1024.0f);

}  // namespace

PerformanceAnalyticsController::PerformanceAnalyticsController(
    std::shared_ptr<Platform::Kits::IAnalyticsService> analyticsService,
    std::int32_t targetFrameRate, std::int32_t performanceAnalyticsSendIntervalSeconds,
    std::shared_ptr<Platform::Engine::EngineHandle> engine, UsedMemoryReader usedMemoryBytes)
    : analyticsService(std::move(analyticsService)),
      performanceAnalyticsSendIntervalSeconds(performanceAnalyticsSendIntervalSeconds),
      engine(std::move(engine)),
      usedMemoryBytesReader(usedMemoryBytes ? std::move(usedMemoryBytes)
                                            : UsedMemoryReader(&ProcessUsedMemoryBytes)) {
    // The parameters share the members' names and have been moved from by now, so the checks must
    // go through this-> to see the stored pointers.
    if (!this->analyticsService) throw Platform::ArgumentNullException("analyticsService");
    if (!this->engine) throw Platform::ArgumentNullException("engine");
    if (targetFrameRate <= 0) throw Platform::ArgumentOutOfRangeException("targetFrameRate");
    // The 0.85 leaves some slack: a target of 60 gives 1 / 51, about 0.0196 s, so a 17 ms frame
    // does not count as slow. The range check above keeps the divisor positive.
    targetFrameTimeSeconds = 1.0f / (static_cast<float>(targetFrameRate) * 0.85f);
}

PerformanceAnalyticsController::~PerformanceAnalyticsController() { subscription.Dispose(); }

void PerformanceAnalyticsController::Initialize() {
    // The callback holds a bare this, so the subscription must be disposed before the controller
    // goes away; the destructor sees to that.
    subscription = engine->EveryFrame(Platform::Tasks::FramePhase::Update)
                       .Subscribe([this](const Platform::Rx::FrameTick& tick) {
                           OnFrame(tick.unscaledDeltaTime);
                       });
}

void PerformanceAnalyticsController::Dispose() { subscription.Dispose(); }

void PerformanceAnalyticsController::OnFrame(float deltaTime) {
    if (deltaTime > targetFrameTimeSeconds) {
        ++framesOverTargetFrameTimeCount;
        CollectPerformanceCriticalScenes();
    }
    if (deltaTime > maxFrameTime) maxFrameTime = deltaTime;
    frameTimes.push_back(deltaTime);
    const float memory = static_cast<float>(usedMemoryBytesReader());
    usedMemoryBytes.push_back(memory);
    if (memory > maxUsedMemoryBytes) maxUsedMemoryBytes = memory;
    performanceAnalyticsSendTimer += deltaTime;
    // The frame that crosses the limit is already part of the samples, so Send never averages an
    // empty list here. The timer restarts from 0 and drops the excess: with a 60 s interval, a
    // send at 60.02 s does not shorten the next one. An interval of 0 or less sends on every frame
    // with a non-negative delta.
    if (performanceAnalyticsSendTimer >=
        static_cast<float>(performanceAnalyticsSendIntervalSeconds)) {
        Send();
        performanceAnalyticsSendTimer = 0;
    }
    ++frameIndex;
}

// Runs only for slow frames. Scene and name are cached by index on first sight, so later slow
// frames reuse the stored name and ask the stored scene, not the one now at that index, whether it
// is loaded. An invalid scene is remembered with an empty name.
void PerformanceAnalyticsController::CollectPerformanceCriticalScenes() {
    Platform::Engine::Engine* running = engine->TryGet();
    if (!running) return;
    const std::vector<Platform::Engine::Scene> scenes = running->LoadedScenes();
    for (int index = 0; index < static_cast<int>(scenes.size()); ++index) {
        auto stored = scenesByIndex.find(index);
        if (stored == scenesByIndex.end())
            stored = scenesByIndex.emplace(index, scenes[static_cast<std::size_t>(index)]).first;
        auto name = sceneNamesByIndex.find(index);
        if (name == sceneNamesByIndex.end())
            name = sceneNamesByIndex
                       .emplace(index,
                                stored->second.IsValid() ? stored->second.Name() : std::string())
                       .first;
        auto& names = performanceCriticalSceneNamesLoadedDuringInterval;
        // The list keeps each name once per interval, so a scene with many slow frames is still
        // reported a single time.
        if (std::find(names.begin(), names.end(), name->second) == names.end() &&
            stored->second.IsLoaded())
            names.push_back(name->second);
    }
}

void PerformanceAnalyticsController::Send() {
    std::string scenes;
    for (const std::string& name : performanceCriticalSceneNamesLoadedDuringInterval) {
        if (!scenes.empty()) scenes += ",";
        scenes += name;
    }
    // The cut goes by length alone and can fall inside a name: a 120-character text keeps its
    // first 99.
    if (scenes.size() > MaxScenesTextLength) scenes.resize(MaxScenesTextLength);
    // The share of slow frames among the frames this interval sampled (0 when it sampled none).
    const float overTarget = frameTimes.empty()
                                 ? 0.0f
                                 : static_cast<float>(framesOverTargetFrameTimeCount) /
                                       static_cast<float>(frameTimes.size());
    Platform::Kits::IAnalyticsService::Parameters parameters;
    parameters.Set("averageFrameTime", Mean(frameTimes));
    // The value is a fraction despite its key: 3 slow frames out of 60 are sent as 0.05.
    parameters.Set("framesOverTargetTimePercent", overTarget);
    parameters.Set("maxFrameTime", maxFrameTime);
    parameters.Set("averageUsedMemoryMB", Mean(usedMemoryBytes) * BytesPerMegabyte);
    parameters.Set("maxUsedMemoryMB", maxUsedMemoryBytes * BytesPerMegabyte);
    parameters.Set("performanceCriticalScenes", scenes);
    analyticsService->LogEvent(EventName, parameters);
    // Everything measured per interval starts over here, after the event has been built from it;
    // the send timer is reset by OnFrame.
    maxFrameTime = 0;
    maxUsedMemoryBytes = 0;
    frameIndex = 0;
    framesOverTargetFrameTimeCount = 0;
    performanceCriticalSceneNamesLoadedDuringInterval.clear();
    frameTimes.clear();
    usedMemoryBytes.clear();
}

std::int64_t PerformanceAnalyticsController::ProcessUsedMemoryBytes() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0;
    long long resident = 0;
    // Linux lists the total size first and the resident size second, both in pages, so the first
    // must be read to reach the second. With 4096-byte pages, 25600 resident pages give 104857600
    // bytes, or 100 MB.
    if (!(statm >> size >> resident)) return 0;
    const long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<std::int64_t>(resident) * page : 0;
}

}  // namespace Qor::Analytics
