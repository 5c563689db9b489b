#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/ProcessingPipelines/IProcessingPipelineStatPropertyContainer.h"
#include "platform/core/Exceptions.h"

namespace Qor::ProcessingPipelines {

// The base of a stat container: a derived class fills it in its own constructor through
// AddStatProperty. AllStatProperties lists the properties in the order they were added. The
// container owns its map; the properties are shared with whoever holds them.
class ProcessingPipelineStatPropertyContainer : public IProcessingPipelineStatPropertyContainer {
public:
    using IProcessingPipelineStatPropertyContainer::GetStatProperty;

    std::vector<std::shared_ptr<IProcessingPipelineStatProperty<>>> AllStatProperties()
        const override;
    std::shared_ptr<IProcessingPipelineStatProperty<>> GetStatProperty(
        std::string_view statId) const override;

protected:
    ProcessingPipelineStatPropertyContainer() = default;

    // Stores `statProperty` under its id and returns it, so that a derived class keeps the typed
    // property in one step. An id already in the container is refused with ArgumentException
    // "An item with the same key has already been added. Key: <id>"; the first property stays. A
    // null property is refused with ArgumentNullException "statProperty".
    template <class P>
    std::shared_ptr<P> AddStatProperty(std::shared_ptr<P> statProperty) {
        Insert(statProperty);
        return statProperty;
    }

private:
    void Insert(std::shared_ptr<IProcessingPipelineStatProperty<>> statProperty);

    std::map<std::string, std::shared_ptr<IProcessingPipelineStatProperty<>>, std::less<>>
        allStatProperties;
    std::vector<std::shared_ptr<IProcessingPipelineStatProperty<>>> inOrder;
};

}  // namespace Qor::ProcessingPipelines
