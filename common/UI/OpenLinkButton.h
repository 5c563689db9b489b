#pragma once
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/Disposable.h"
#include "platform/services/ILinkOpener.h"
#include "platform/ui/Button.h"

namespace Qor::UI {

// While enabled, each click of the button opens `url` through the link opener.
class OpenLinkButton final : public Platform::Engine::Component {
public:
    // --- scene data ---
    Platform::Engine::WeakRef<Platform::UI::Button> button;
    std::string url;
    std::shared_ptr<Platform::Services::ILinkOpener> linkOpener;

    // The editor's reset: the button on the same node.
    void ResetInEditor();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Rx::Disposable subscription;
};

}  // namespace Qor::UI
