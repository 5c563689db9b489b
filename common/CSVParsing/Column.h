#pragma once
#include <string>
#include <utility>
#include <vector>

namespace Qor::Pellucine::Parsing {

// The converted values of one table column (Table::GetColumn), with the column's lower-cased
// name. A plain value: its lists are its own.
template <class T>
class Column final {
public:
    Column(std::string key, std::vector<T> values)
        : key(std::move(key)), values(std::move(values)) {}

    const std::string& Key() const noexcept { return key; }
    const std::vector<T>& Values() const noexcept { return values; }

    // A new list: `value`, then Values().
    std::vector<T> GetValuesWithFirst(T value) const {
        std::vector<T> list;
        list.reserve(values.size() + 1);
        list.push_back(std::move(value));
        list.insert(list.end(), values.begin(), values.end());
        return list;
    }
    // A new list: T's default value (0, false, the empty text), then Values().
    std::vector<T> GetValuesWithFirstDefault() const { return GetValuesWithFirst(T{}); }

private:
    std::string key;
    std::vector<T> values;
};

}  // namespace Qor::Pellucine::Parsing
