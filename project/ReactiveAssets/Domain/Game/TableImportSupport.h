#pragma once
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace Qor::Falvenor::ConfigurationImport {

// The first non-null entry of `list` (which may be null) whose key `keyOf` gives is `key`, or
// null: the config an import reuses for a record.
template <class C, class KeyOf>
std::shared_ptr<C> FindReusable(const std::shared_ptr<std::vector<std::shared_ptr<C>>>& list,
                                std::string_view key, KeyOf keyOf) {
    if (!list) return nullptr;
    for (const std::shared_ptr<C>& config : *list)
        if (config && keyOf(*config) == key) return config;
    return nullptr;
}

// Entry `index` of a reused config's nested list when that list has it, else a new entry.
template <class C>
std::shared_ptr<C> ReusableEntry(const std::vector<std::shared_ptr<C>>* list, std::size_t index) {
    if (list && index < list->size() && (*list)[index]) return (*list)[index];
    return std::make_shared<C>();
}

// The configs an import has read, each with the object that takes it once every record has
// converted: Commit assigns them in order, which cannot fail, so a failed import changes none.
template <class C>
class PendingConfigs {
public:
    void Add(std::shared_ptr<C> target, C value) {
        entries.emplace_back(std::move(target), std::move(value));
    }
    void Reserve(std::size_t count) { entries.reserve(count); }
    void Commit() noexcept {
        for (auto& [target, value] : entries) *target = std::move(value);
    }

private:
    std::vector<std::pair<std::shared_ptr<C>, C>> entries;
};

}  // namespace Qor::Falvenor::ConfigurationImport
