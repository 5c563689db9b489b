#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::RemoteConfigs {

// A provider of remotely configured values, each an observable value under a text key. The game
// has no provider of its own; a provider decides where the values come from.
class IReactiveRemoteConfigProvider {
public:
    virtual ~IReactiveRemoteConfigProvider() = default;
    virtual std::shared_ptr<const Platform::Rx::IReadOnlyReactiveProperty<bool>> GetBool(
        const std::string& key) = 0;
    virtual std::shared_ptr<const Platform::Rx::IReadOnlyReactiveProperty<float>> GetFloat(
        const std::string& key) = 0;
    virtual std::shared_ptr<const Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>> GetInt(
        const std::string& key) = 0;
    virtual std::shared_ptr<const Platform::Rx::IReadOnlyReactiveProperty<std::string>> GetString(
        const std::string& key) = 0;
};

}  // namespace Qor::RemoteConfigs
