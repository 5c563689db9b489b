#pragma once
#include <string>
#include <utility>

#include "common/ProcessingPipelines/ProcessingPipelineStatChangeConfig.h"

namespace Qor::ProcessingPipelines {

// A configured stat change together with the id of the stat it is meant for, as a stat property
// container knows it (compared exactly, case-sensitive).
template <class T>
class ProcessingPipelineStatChangeConfigWithId : public ProcessingPipelineStatChangeConfig<T> {
public:
    ProcessingPipelineStatChangeConfigWithId() = default;
    ProcessingPipelineStatChangeConfigWithId(std::string statId, T value,
                                             IProcessingPipelineStat<>::Mode mode)
        : ProcessingPipelineStatChangeConfig<T>(std::move(value), mode),
          statId(std::move(statId)) {}

    const std::string& StatId() const { return statId; }

    friend bool operator==(const ProcessingPipelineStatChangeConfigWithId&,
                           const ProcessingPipelineStatChangeConfigWithId&) = default;

private:
    std::string statId;
};

}  // namespace Qor::ProcessingPipelines
