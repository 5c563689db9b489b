#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "common/ProcessingPipelines/IProcessingPipelineStatProperty.h"
#include "common/ProcessingPipelines/ProcessingPipelineStatChangeConfigWithId.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TypeName.h"
#include "platform/rx/Disposable.h"

namespace Qor::ProcessingPipelines {

// A set of stat properties by id (ids compared exactly, case-sensitive).
class IProcessingPipelineStatPropertyContainer {
public:
    virtual ~IProcessingPipelineStatPropertyContainer() = default;

    virtual std::vector<std::shared_ptr<IProcessingPipelineStatProperty<>>> AllStatProperties()
        const = 0;

    // The property under `statId`; KeyNotFoundException "Stat with id '<id>' not found." when
    // there is none.
    virtual std::shared_ptr<IProcessingPipelineStatProperty<>> GetStatProperty(
        std::string_view statId) const = 0;

    // The property under `statId` with the value type T. An unknown id fails as above; a property
    // of another value type fails with InvalidCastException "Stat with id '{0}' is not of type
    // {1}." naming the typed property interface asked for.
    template <class T>
    std::shared_ptr<IProcessingPipelineStatProperty<T>> GetStatProperty(
        std::string_view statId) const {
        auto property = GetStatProperty(statId);
        if (auto typed = std::dynamic_pointer_cast<IProcessingPipelineStatProperty<T>>(property))
            return typed;
        throw Platform::InvalidCastException(
            "Stat with id '" + std::string(statId) + "' is not of type " +
            Platform::TypeName<IProcessingPipelineStatProperty<T>>() + ".");
    }

    // Applies the configured change to the stat its id names, as a constant modifier in the
    // configured mode, and returns the handle that takes it off again (the stat then signals and
    // every property over it recomputes). An unknown id fails as GetStatProperty does and a value
    // type the stat cannot apply as IProcessingPipelineStat<>::Apply does; nothing is changed.
    template <class T>
    Platform::Rx::Disposable Apply(const ProcessingPipelineStatChangeConfigWithId<T>& stat) {
        return GetStatProperty(stat.StatId())->GenericPipeline()->Apply(stat);
    }

protected:
    IProcessingPipelineStatPropertyContainer() = default;
};

}  // namespace Qor::ProcessingPipelines
