/*
 * Keeps the same shared properties in two forms: a map that answers lookups by id and a vector
 * that preserves insertion order. Insert is the only writer here and makes its checks before it
 * touches either, so a refused property leaves both unchanged.
 */
#include "common/ProcessingPipelines/ProcessingPipelineStatPropertyContainer.h"

#include <utility>

namespace Qor::ProcessingPipelines {

std::vector<std::shared_ptr<IProcessingPipelineStatProperty<>>>
ProcessingPipelineStatPropertyContainer::AllStatProperties() const {
    return inOrder;
}

std::shared_ptr<IProcessingPipelineStatProperty<>>
ProcessingPipelineStatPropertyContainer::GetStatProperty(std::string_view statId) const {
    // The map's transparent comparator takes the string_view as it is, so a successful lookup
    // builds no temporary string.
    const auto at = allStatProperties.find(statId);
    if (at == allStatProperties.end())
        throw Platform::KeyNotFoundException("Stat with id '" + std::string(statId) +
                                             "' not found.");
    return at->second;
}

void ProcessingPipelineStatPropertyContainer::Insert(
    std::shared_ptr<IProcessingPipelineStatProperty<>> statProperty) {
    if (!statProperty) throw Platform::ArgumentNullException("statProperty");
    const std::string& id = statProperty->Id();
    if (allStatProperties.contains(id))
        throw Platform::ArgumentException(
            "An item with the same key has already been added. Key: " + id);
    allStatProperties.emplace(id, statProperty);
    inOrder.push_back(std::move(statProperty));
}

}  // namespace Qor::ProcessingPipelines
