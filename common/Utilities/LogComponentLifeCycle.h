#pragma once
#include "platform/engine/Component.h"

namespace Qor::Utilities {

// Writes one information line at each of five moments of its life, the node's name as the log
// context: "<node name> OnCreate", "<node name> OnEnable", "<node name> OnStart" (its first
// frame), "<node name> OnDisable" and "<node name> OnDestroy".
class LogComponentLifeCycle final : public Platform::Engine::Component {
protected:
    void OnCreate() override { Write("OnCreate"); }
    void OnEnable() override { Write("OnEnable"); }
    void OnStart() override { Write("OnStart"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }

private:
    void Write(const char* moment) const;
};

}  // namespace Qor::Utilities
