#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "common/Bootstrap/BootstrappingContainer.h"
#include "common/ProcessingPipelines/IProcessingPipelineStat.h"
#include "platform/services/IRandom.h"
#include "project/Domain/Gear/GearConfig.h"
#include "project/Domain/Gear/GearControllerFactory.h"
#include "project/Domain/Gear/GearSlot.h"
#include "project/Domain/Gear/GearSlotConfig.h"

namespace Qor::Falvenor::Gear::Testing {

using Mode = ProcessingPipelines::IProcessingPipelineStat<>::Mode;

inline std::shared_ptr<GearSlotConfig> Slot(GearSlot slot) {
    auto config = std::make_shared<GearSlotConfig>();
    config->Slot = slot;
    return config;
}

// A stat change that rolls between valueMax - valueMin and valueMax.
inline GearConfig::StatChange Change(std::string statId, double valueMin, double valueMax,
                                     Mode mode = Mode::Add) {
    return {std::move(statId), BigDouble(valueMin), BigDouble(valueMax), mode};
}

// A stat change that always rolls `value`: no spread below its maximum.
inline GearConfig::StatChange Fixed(std::string statId, double value, Mode mode = Mode::Add) {
    return Change(std::move(statId), 0, value, mode);
}

inline std::shared_ptr<GearConfig> Gear(std::string typeId, GearSlot slot,
                                        std::vector<GearConfig::StatChange> changes) {
    auto config = std::make_shared<GearConfig>();
    config->TypeId = std::move(typeId);
    config->Name = config->TypeId;
    config->SlotConfig = Slot(slot);
    config->StatChanges = std::move(changes);
    return config;
}

// A container with a random source and a gear factory, as the install step binds them; gear
// types are bound by the test.
struct GearWorkshop {
    explicit GearWorkshop(std::shared_ptr<Platform::Services::IRandom> randomSource)
        : random(std::move(randomSource)) {
        container->Bind<Platform::Services::IRandom>(random);
        container->Bind<GearControllerFactory>(factory);
    }

    std::shared_ptr<GearConfig> Bind(std::shared_ptr<GearConfig> config) {
        container->Bind<GearConfig>(config, config->TypeId);
        return config;
    }

    std::shared_ptr<Platform::Services::IRandom> random;
    std::shared_ptr<Bootstrapping::BootstrappingContainer> container =
        std::make_shared<Bootstrapping::BootstrappingContainer>();
    std::shared_ptr<GearControllerFactory> factory = std::make_shared<GearControllerFactory>();
};

}  // namespace Qor::Falvenor::Gear::Testing
