#pragma once
#include <memory>

#include "common/UI/TextView.h"
#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"
#include "platform/services/ApplicationInfo.h"

namespace Qor::UI {

// Shows the application's version in slot 0 of its label when it is created (the TextView on
// the same node unless another is set).
class VersionText final : public Platform::Engine::Component {
public:
    // --- scene data ---
    Platform::Engine::WeakRef<TextView> textView;
    std::shared_ptr<const Platform::Services::ApplicationInfo> applicationInfo;

    void ResetInEditor();

protected:
    void OnCreate() override;
};

}  // namespace Qor::UI
